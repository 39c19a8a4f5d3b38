#pragma once
// The picture controls of the main window: a key face, the LCD and the base switch.
#include "engine/CalcState.h"
#include "engine/KeyTable.h"

#include <QImage>
#include <QWidget>
#include <functional>

namespace tessaro {

class MainWindow;

// One key of the key table over the skin: empty until its first press, then the face last copied.
class KeyWidget : public QWidget {
    Q_OBJECT
public:
    KeyWidget(MainWindow* window, const KeyDef& key);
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
    MainWindow* m_window;
    KeyId m_id;
    QImage m_face;
};

// The LCD `screen_font`: glyphs right-aligned in 14 cells and the indicators above them, drawn
// into a back buffer and shown in one step.
class LcdWidget : public QWidget {
    Q_OBJECT
public:
    explicit LcdWidget(MainWindow* window);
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

    MainWindow* m_window;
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
    explicit SwitchWidget(MainWindow* window);
    // To the next base round the dial, or the one before.
    void turn(bool forward);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }

private:
    MainWindow* m_window;
};

MouseButton toMouseButton(Qt::MouseButton b);

} // namespace tessaro
