/*
 * Gives panels their shared look through fonts, palettes and geometry. A caller sets the panel up
 * with its font and colours first and adds labelled boxes afterwards, because each caption is
 * measured in the font it inherits at that moment. The colour helpers replace a few palette roles
 * and keep the rest. The header class paints its sections itself instead of leaving them to the
 * style.
 */
#include "desktop/panels/PanelLook.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace tessaro {

QFont songti(int pixels) {
    QFont f(QStringLiteral("WenQuanYi Zen Hei"));
    f.setPixelSize(pixels);
    return f;
}

void setUpPanel(QFrame* panel, const char* name, QRect at, const QColor& background, int pixels) {
    panel->setObjectName(name);
    panel->setGeometry(at);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    setBackground(panel, background);
    panel->setFont(songti(pixels));
}

QLineEdit* labelledEdit(QWidget* parent, const char* name, const char* label, QRect box) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(box);
    auto* caption = new QLabel(u8(label), parent);
    caption->setObjectName(QString::fromUtf8(name) + "Label");
    const int height = caption->sizeHint().height();
    // With a hint 14 pixels high and a box at y 40 the label covers rows 25 to 38 and row 39 stays
    // free. A caption wider than its box widens the label.
    caption->setGeometry(box.x(), box.y() - height - 1,
                         std::max(box.width(), caption->sizeHint().width()), height);
    caption->setBuddy(edit);
    return edit;
}

void setTextColour(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, c);
    w->setPalette(p);
}

void setBackground(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        p.setColor(role, c);
    w->setPalette(p);
    // A plain child widget otherwise lets its parent show through, and the new background colour
    // would not be seen.
    w->setAutoFillBackground(true);
}

FlatHeader::FlatHeader(QWidget* parent, QColor background, QColor text, int textTop)
    : QHeaderView(Qt::Horizontal, parent), m_background(background), m_text(text),
      m_textTop(textTop) {}

void FlatHeader::paintSection(QPainter* p, const QRect& rect, int logicalIndex) const {
    p->save();
    p->fillRect(rect, m_background);
    p->setPen(QColor(160, 160, 160));
    p->drawLine(rect.topRight(), rect.bottomRight());
    p->drawLine(rect.bottomLeft(), rect.bottomRight());
    p->setPen(m_text);
    p->drawText(rect.adjusted(4, m_textTop, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                model()->headerData(logicalIndex, Qt::Horizontal).toString());
    p->restore();
}

} // namespace tessaro
