#pragma once
// The picture controls of the main window: a key face, the LCD and the base switch.
#include "engine/CalcState.h"
#include "engine/KeyTable.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

namespace tessaro {

class Calculator;
class Pictures;
class WindowDrag;

// What the picture controls ask of the window they sit on.
class ControlsHost {
public:
    // The one way every key is pressed and released, from the mouse or the keyboard.
    virtual void pressKey(KeyId id, MouseButton button, QPoint pos) = 0;
    virtual void releaseKey(KeyId id, MouseButton button) = 0;
    virtual const Calculator& calculator() const = 0;
    virtual Pictures& pictures() = 0;
    // At the pointer; without a position on the LCD.
    virtual void showPopupMenu(std::optional<QPoint> globalPos) = 0;
    virtual void hideSettingsPanel() = 0;
    // Dragging by the body or the LCD.
    virtual WindowDrag& drag() = 0;
    // Compact or whole, the keys going where they then belong; true when now compact.
    virtual bool toggleCompactMode() = 0;
    // Whether the user has moved with Tab: only then is the LCD's focus frame shown.
    virtual bool keysTabbed() const = 0;

protected:
    ~ControlsHost() = default;
};

// One key of the key table over the skin: empty until its first press, then the face last copied.
class KeyWidget : public QWidget {
    Q_OBJECT
public:
    KeyWidget(QWidget* parent, ControlsHost& host, const KeyDef& key);
    KeyId id() const { return m_id; }
    void setFace(const QImage& face);
    // The same face in another density, shown with the next paint.
    void showFace(const QImage& face) {
        m_face = face;
        update();
    }
    const QImage& face() const { return m_face; }
    static bool isPressKey(const QKeyEvent* e);

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    ControlsHost& m_host;
    KeyId m_id;
    QImage m_face;
};

// The LCD `screen_font`: glyphs right-aligned in 14 cells and the indicators above them, drawn
// into a back buffer and shown in one step.
class LcdWidget : public QWidget {
    Q_OBJECT
public:
    LcdWidget(QWidget* parent, ControlsHost& host);
    void redraw();
    // Drawn again at `scale` device pixels a logical pixel, shown with the next paint.
    void setDensity(qreal scale);
    const QImage& picture() const { return m_back; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    void drawBack(const Screen& screen);
    // A double click, or Space while the LCD has the keys.
    void switchCompactMode();

    ControlsHost& m_host;
    QImage m_back;
    // What the picture shows: a redraw of the same is skipped.
    std::string m_drawnText;
    Indicators m_drawnIndicators;
    bool m_drawn = false;
};

// The hand `input_hand` on the LCD: a click (pressed and let go on it) grabs the selection of
// the window beneath. Its picture is drawn with the LCD; this control only takes the click.
class HandControl : public QWidget {
    Q_OBJECT
public:
    HandControl(QWidget* lcd, std::function<void()> pressed, std::function<void()> clicked);
    // A click from the keyboard (Space) or a screen reader.
    void activate();

protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }

private:
    std::function<void()> m_pressedAction, m_clickedAction;
    bool m_down = false;
};

// The base switch `Image5`.
class SwitchWidget : public QWidget {
    Q_OBJECT
public:
    SwitchWidget(QWidget* parent, ControlsHost& host);
    // To the next base round the dial, or the one before.
    void turn(bool forward);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }

private:
    ControlsHost& m_host;
};

MouseButton toMouseButton(Qt::MouseButton b);

} // namespace tessaro
