#pragma once
// What the panels and the unit window share: their colours, the face that stands in for 宋体,
// edit boxes labelled above, and grid headers drawn flat in one colour.
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QRect>
#include <QString>

class QFrame;
class QLineEdit;
class QWidget;

namespace tessaro {

inline const QColor kMoneyGreen{192, 220, 192};
inline const QColor kInfoBk{255, 255, 225}; // the tool-tip background
inline const QColor kSkyBlue{166, 202, 240};
inline const QColor kMaroon{128, 0, 0};
inline const QColor kPurple{128, 0, 128};

inline QString u8(const char* s) { return QString::fromUtf8(s); }

// The CJK face the tape line already uses, so no other font is loaded.
QFont songti(int pixels);

// A raised panel of the main window: its name, place, colour and font.
void setUpPanel(QFrame* panel, const char* name, QRect at, const QColor& background, int pixels);

// An edit box at `box` with its label standing above it; the label is its buddy, so screen
// readers call the box by the label's text.
QLineEdit* labelledEdit(QWidget* parent, const char* name, const char* label, QRect box);

// A button of a panel with its name, caption and place.
template <class Button>
Button* panelButton(QWidget* parent, const char* name, const char* caption, QRect at) {
    auto* b = new Button(parent);
    b->setObjectName(name);
    b->setText(u8(caption));
    b->setGeometry(at);
    return b;
}

// Sets one colour for a widget's text, or its background, across all its colour roles.
void setTextColour(QWidget* w, const QColor& c);
void setBackground(QWidget* w, const QColor& c);

// A grid's fixed row: flat cells in one colour, the text at (4, `textTop`) inside each.
class FlatHeader : public QHeaderView {
public:
    FlatHeader(QWidget* parent, QColor background, QColor text, int textTop);

protected:
    void paintSection(QPainter* p, const QRect& rect, int logicalIndex) const override;

private:
    QColor m_background;
    QColor m_text;
    int m_textTop;
};

} // namespace tessaro
