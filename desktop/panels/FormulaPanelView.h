#pragma once
// The formula panel `bds_js`: a formula typed or pasted, computed step by step by the engine,
// every step shown in the result box; the number it comes to goes onto the display.
#include <QFrame>
#include <string>

class QCheckBox;
class QLineEdit;

namespace tessaro {

class Calculator;

class FormulaPanelView : public QFrame {
    Q_OBJECT
public:
    FormulaPanelView(QWidget* window, Calculator& calc);

    // Shows the panel with the clipboard pasted over the input box's selection, all selected
    // (the focus rule then gives it the keys).
    void open();
    // The engine's result box shows a new text.
    void showStep(const std::string& text);
    // Where the keys go when the panel opens.
    QWidget* firstBox() const;

signals:
    void calculated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void calculate();

    Calculator& m_calc;
    QLineEdit* m_input;
    QLineEdit* m_output;
    QCheckBox* m_singleStep;
    // The input box's selection as the focus left it: leaving the box clears it, but the next
    // opening pastes over it.
    int m_selectionStart = -1;
    int m_selectionLength = 0;
};

} // namespace tessaro
