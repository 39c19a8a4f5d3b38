/*
 * Maps mouse and keyboard input on the skin's controls to ControlsHost calls, and shows the
 * calculator's Screen as pictures. Key faces are handed in through setFace(), while the LCD pulls
 * its content: redraw() compares the Screen with what was last drawn, drawBack() fills a buffer,
 * and paintEvent() copies that buffer and adds the focus frame. The hand is a child of the LCD
 * that only takes input, its picture being part of the LCD's buffer. The calculator is only read
 * here, so the host must outlive the widgets.
 */
#include "desktop/window/Controls.h"

#include "desktop/pictures/PictureDensity.h"
#include "desktop/pictures/Pictures.h"
#include "desktop/window/Accessibility.h"
#include "desktop/window/WindowDrag.h"
#include "engine/Calculator.h"
#include "presentation/DisplayRefresh.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tessaro {
namespace {

// In window pixels, like the places below; inside the LCD its top left is taken off, so (38, 43)
// becomes (4, 0).
constexpr QRect kLcdRect{34, 43, 361, 59};
const QColor kLcdBackground{198, 234, 244};

// The hand, always shown: the grab's button.
constexpr QRect kHandRect{281, 43, 20, 11};

// Indicator places in window pixels, in the order of the indicator pictures.
struct IndicatorPlace {
    // Null marks a picture without a flag, which is drawn every time.
    bool Indicators::*shown;
    QPoint at;
};
// A row's index is the number passed to Pictures::indicator(), so rows and pictures must keep the
// same order.
constexpr IndicatorPlace kIndicatorPlaces[] = {
    {&Indicators::sound_on, {38, 43}},  {&Indicators::mem_on, {68, 43}},
    {&Indicators::error_on, {100, 43}}, {&Indicators::angle_jd, {209, 43}},
    {&Indicators::angle_hd, {209, 43}}, {nullptr, kHandRect.topLeft()},
    {&Indicators::add_on, {346, 45}},   {&Indicators::sub_on, {358, 45}},
    {&Indicators::sum_on, {370, 45}},   {&Indicators::div_on, {382, 45}},
};

} // namespace

MouseButton toMouseButton(Qt::MouseButton b) {
    if (b == Qt::LeftButton) return MouseButton::Left;
    if (b == Qt::RightButton) return MouseButton::Right;
    return MouseButton::Middle;
}

KeyWidget::KeyWidget(QWidget* parent, ControlsHost& host, const KeyDef& key)
    : QWidget(parent), m_host(host), m_id(key.id) {
    setObjectName(key.name);
    setGeometry(key.rect.x, key.rect.y, key.rect.w, key.rect.h);
    const QString hint = QString::fromUtf8(key.hint).replace('\r', '\n');
    if (!hint.isEmpty()) setToolTip(hint);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab only: a click leaves the keyboard with the calculator's own map.
    setFocusPolicy(Qt::TabFocus);
}

// repaint() paints before it returns, whereas showFace() leaves the painting to the event loop.
void KeyWidget::setFace(const QImage& face) {
    m_face = face;
    repaint();
}

void KeyWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Transparent until the first press: the skin shows through.
    if (!m_face.isNull()) drawOnPixels(p, m_face);
    if (hasFocus()) {
        // A 2-pixel pen reaches one pixel to each side of its path; drawing the path 1 pixel in
        // keeps the frame from being cut off.
        p.setPen(QPen(QColor(255, 170, 40), 2, Qt::DotLine));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
}

// Space presses the key that has the focus, as a left click does; Shift+Space as the right
// button. Enter stays Equals wherever the focus is.
bool KeyWidget::isPressKey(const QKeyEvent* e) { return e->key() == Qt::Key_Space; }

static MouseButton keyboardButton(const QKeyEvent* e, KeyId id) {
    // Shift counts only if the key answers the right button; otherwise Shift+Space is a left
    // press.
    const bool right =
        (e->modifiers() & Qt::ShiftModifier) && answers(keyDef(id), MouseButton::Right);
    return right ? MouseButton::Right : MouseButton::Left;
}

void KeyWidget::keyPressEvent(QKeyEvent* e) {
    if (!isPressKey(e)) return QWidget::keyPressEvent(e);
    // Repeats of a held Space are swallowed, so one hold is one press. The host gets (0, 0), there
    // being no pointer position.
    if (!e->isAutoRepeat()) m_host.pressKey(m_id, keyboardButton(e, m_id), {});
}

void KeyWidget::keyReleaseEvent(QKeyEvent* e) {
    if (!isPressKey(e)) return QWidget::keyReleaseEvent(e);
    if (!e->isAutoRepeat()) m_host.releaseKey(m_id, keyboardButton(e, m_id));
}

void KeyWidget::focusInEvent(QFocusEvent*) { update(); }
void KeyWidget::focusOutEvent(QFocusEvent*) { update(); }

void KeyWidget::mousePressEvent(QMouseEvent* e) {
    m_host.pressKey(m_id, toMouseButton(e->button()), e->position().toPoint());
}

void KeyWidget::mouseReleaseEvent(QMouseEvent* e) {
    m_host.releaseKey(m_id, toMouseButton(e->button()));
}

LcdWidget::LcdWidget(QWidget* parent, ControlsHost& host)
    : QWidget(parent), m_host(host), m_back(kLcdRect.size(), QImage::Format_RGB32) {
    setObjectName("screen_font");
    setGeometry(kLcdRect);
    // Qt clears nothing before a paint, so the buffer, which has no transparency, must cover the
    // whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The calculator's place for the keys: first in the Tab ring, a screen reader reads the
    // number here. Tab only: a click or a drag on it moves no keys.
    setFocusPolicy(Qt::TabFocus);
    m_back.fill(kLcdBackground);
}

void LcdWidget::redraw() {
    const Screen& screen = m_host.calculator().screen();
    // Set before the early return, since the hint can change while text and indicators stay the
    // same.
    setToolTip(QString::fromStdString(screen.hint));
    if (m_drawn && screen.lcd == m_drawnText && screen.indicators == m_drawnIndicators) return;
    const bool indicatorsChanged = !m_drawn || screen.indicators != m_drawnIndicators;
    m_drawn = true;
    m_drawnText = screen.lcd;
    m_drawnIndicators = screen.indicators;
    drawBack(screen);
    repaint();
    announceLcdChange(this, indicatorsChanged);
}

// At scale 1.5 the 361 x 59 LCD gets a buffer of 542 x 89. The pixel ratio set on it lets
// drawBack() go on in logical pixels. The m_drawn fields stay as they were, so redraw() still
// notices and announces a change it has not yet seen.
void LcdWidget::setDensity(qreal scale) {
    m_back = QImage((QSizeF(kLcdRect.size()) * scale).toSize(), QImage::Format_RGB32);
    m_back.setDevicePixelRatio(scale);
    drawBack(m_host.calculator().screen());
    update();
}

void LcdWidget::drawBack(const Screen& screen) {
    m_back.fill(kLcdBackground);
    QPainter p(&m_back);
    const std::string& text = screen.lcd;
    const int count = static_cast<int>(std::min(text.size(), kLcdCells));
    // Goes leftwards from the last kept character, 25 pixels a cell: "12.5" puts 5 at x = 334, the
    // point at 309, 2 at 284 and 1 at 259. Text too long for the cells loses its tail, and a
    // character without a picture leaves its cell blank.
    for (int k = 0; k < count; ++k) {
        const char c = text[static_cast<size_t>(count - 1 - k)];
        const QImage& g = m_host.pictures().glyph(c);
        if (!g.isNull()) p.drawImage(334 - 25 * k, 11, g);
    }
    for (size_t i = 0; i < std::size(kIndicatorPlaces); ++i) {
        const auto& place = kIndicatorPlaces[i];
        if (place.shown && !(screen.indicators.*place.shown)) continue;
        p.drawImage(place.at - kLcdRect.topLeft(),
                    m_host.pictures().indicator(static_cast<int>(i)));
    }
}

void LcdWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    drawOnPixels(p, m_back);
    // Shown once the user has moved with Tab: at start the LCD has the keys without a frame.
    if (hasFocus() && m_host.keysTabbed()) {
        p.setPen(QPen(QColor(255, 170, 40), 2, Qt::DotLine));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void LcdWidget::focusInEvent(QFocusEvent*) { update(); }
void LcdWidget::focusOutEvent(QFocusEvent*) { update(); }

void LcdWidget::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) m_host.showPopupMenu(e->globalPosition().toPoint());
    m_host.hideSettingsPanel();
    // Global, because the LCD moves with the dragged window and local positions would shift under
    // the pointer.
    if (e->button() == Qt::LeftButton) m_host.drag().begin(e->globalPosition().toPoint());
}

void LcdWidget::mouseMoveEvent(QMouseEvent* e) {
    m_host.drag().moveTo(e->globalPosition().toPoint());
}

void LcdWidget::mouseReleaseEvent(QMouseEvent*) { m_host.drag().end(); }

// Both actions must be callable, as they run without a check for an empty function. The geometry
// is relative to the LCD: (281, 43) in the window is (247, 0) here.
HandControl::HandControl(QWidget* lcd, std::function<void()> pressed, std::function<void()> clicked)
    : QWidget(lcd), m_pressedAction(std::move(pressed)), m_clickedAction(std::move(clicked)) {
    setObjectName("input_hand");
    setGeometry(kHandRect.translated(-kLcdRect.topLeft()));
    const QString hint = QString::fromUtf8("抓取下层窗口选中的公式或数字");
    setToolTip(hint);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    show();
}

void HandControl::activate() {
    m_pressedAction();
    m_clickedAction();
}

void HandControl::keyPressEvent(QKeyEvent* e) {
    if (e->key() != Qt::Key_Space || e->isAutoRepeat()) return QWidget::keyPressEvent(e);
    // The event ends here; passed on to the LCD, a plain Space would switch compact mode too.
    activate();
}

// The hand is drawn with the LCD; with the keys it gets the LCD's focus frame.
void HandControl::paintEvent(QPaintEvent*) {
    if (!hasFocus()) return;
    QPainter p(this);
    p.setPen(QPen(QColor(255, 170, 40), 2, Qt::DotLine));
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void HandControl::mousePressEvent(QMouseEvent* e) {
    // Runs for whichever button goes down, but only the left one arms the click. The base class is
    // not called, as it would let the press through to the LCD and start a window drag.
    m_pressedAction();
    m_down = e->button() == Qt::LeftButton;
}

void HandControl::mouseReleaseEvent(QMouseEvent* e) {
    // Qt sends the release here even when the pointer has left the hand; letting go outside
    // cancels the click.
    if (m_down && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        m_clickedAction();
    m_down = false;
}

// The second press of a double click is a press too; the left button's also switches compact
// mode.
void LcdWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    mousePressEvent(e);
    if (e->button() != Qt::LeftButton) return;
    switchCompactMode();
}

void LcdWidget::keyPressEvent(QKeyEvent* e) {
    if (e->key() != Qt::Key_Space || e->modifiers() != Qt::NoModifier || e->isAutoRepeat())
        return QWidget::keyPressEvent(e);
    switchCompactMode();
}

void LcdWidget::switchCompactMode() {
    const bool compact = m_host.toggleCompactMode();
    announce(this, QString::fromUtf8(compact ? "紧凑模式" : "完整计算器"));
}

SwitchWidget::SwitchWidget(QWidget* parent, ControlsHost& host) : QWidget(parent), m_host(host) {
    const KeyDef& k = keyDef(KeyId::Image5);
    setObjectName(k.name);
    setGeometry(k.rect.x, k.rect.y, k.rect.w, k.rect.h);
    setToolTip(QString::fromUtf8(k.hint));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::TabFocus);
}

void SwitchWidget::turn(bool forward) {
    // Dec, Oct, Bin, Hex round the dial.
    static constexpr NumberBase kOrder[] = {NumberBase::Dec, NumberBase::Oct, NumberBase::Bin,
                                            NumberBase::Hex};
    const NumberBase now = m_host.calculator().state().numberBase;
    int at = 0;
    // The search has no bound: a base the calculator can be in must be in kOrder.
    while (kOrder[at] != now)
        ++at;
    // Adding 3 is one step back modulo 4 without going negative: back from Dec (0) gives 3, Hex;
    // forward from Hex (3) gives 0, Dec. Both numbers depend on the length of kOrder.
    const KeyPoint p = baseSwitchPoint(kOrder[(at + (forward ? 1 : 3)) % 4]);
    // Pressed at the new base's point on the dial, so the host handles it like a mouse press
    // there.
    m_host.pressKey(KeyId::Image5, MouseButton::Left, QPoint(p.x, p.y));
    m_host.releaseKey(KeyId::Image5, MouseButton::Left);
}

// Space or the arrows turn the switch, as a click on the next base does.
void SwitchWidget::keyPressEvent(QKeyEvent* e) {
    // Repeats are not filtered, so a held key keeps turning the dial.
    switch (e->key()) {
    case Qt::Key_Space:
    case Qt::Key_Right:
    case Qt::Key_Down: return turn(true);
    case Qt::Key_Left:
    case Qt::Key_Up: return turn(false);
    default: return QWidget::keyPressEvent(e);
    }
}

void SwitchWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is looked up at each paint and not kept, so update() is enough to show a new
    // base.
    drawOnPixels(p, m_host.pictures().switchPicture(m_host.calculator().screen().switchPicture));
    if (hasFocus()) {
        p.setPen(QPen(QColor(255, 170, 40), 2, Qt::DotLine));
        p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    }
}

void SwitchWidget::mousePressEvent(QMouseEvent* e) {
    m_host.pressKey(KeyId::Image5, toMouseButton(e->button()), e->position().toPoint());
}

} // namespace tessaro
