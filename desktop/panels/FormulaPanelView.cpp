/*
 * Builds the formula panel and hands its edits to the calculator engine. Changes in both boxes and
 * clicks on the step option are passed on as they happen; Enter or the button runs calculate,
 * which calls the engine and then emits calculated. The input box's selection is noted when it
 * loses the focus, so that open can paste at the same place later.
 */
#include "desktop/panels/FormulaPanelView.h"

#include "desktop/panels/PanelLook.h"
#include "engine/Calculator.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QValidator>

namespace tessaro {
namespace {

// A line copied from an editor or a terminal brings its line break along: line breaks, tabs and
// blanks around a pasted formula go, so it calculates as it reads. Typed text holds no line
// break, and blanks alone at its ends stay while the user types.
class TrimPasted : public QValidator {
public:
    using QValidator::QValidator;
    // Rejects nothing: it changes the text in place and returns Acceptable. "\t1+2\n" gives lead 1
    // and end 4 and becomes "1+2"; a cursor at 5 moves to 5 - 1 = 4, clamped to 3.
    State validate(QString& text, int& pos) const override {
        qsizetype lead = 0, end = text.size();
        while (lead < end && text[lead].isSpace())
            ++lead;
        // Stopping at lead keeps the range valid when the text is nothing but white space.
        while (end > lead && text[end - 1].isSpace())
            --end;
        // Narrower than isSpace() on purpose of the check below: a tab or line break at either end
        // marks a paste, plain blanks may be typed.
        const auto onlyBlanks = [](QStringView s) {
            return std::all_of(s.begin(), s.end(), [](QChar c) { return c == ' '; });
        };
        if (onlyBlanks(QStringView(text).left(lead)) && onlyBlanks(QStringView(text).mid(end)))
            return Acceptable;
        text = text.mid(lead, end - lead);
        pos = static_cast<int>(std::clamp<qsizetype>(pos - lead, 0, text.size()));
        return Acceptable;
    }
};

const char* const kHelpLines[] = {
    "例: 2+(18-10)/7^2+sin(1)+sqrt(sqrt(5),3)*2",
    "运算符：加(+)、减(-)、乘(*)、除(/)、左括号（、右括号）、乘方(^)",
    "函  数：正弦SIN( )、余弦COS( )、正切TAN( )、余切COT( )",
    "正割SEC( )、余割CSC( )、反正弦SINA( )、反余弦COSA( )",
    "反正切TANA( )、反余切COTA( )、反正割SECA( )、反余割CSCA( )",
    "x次方根SQRT(A，x)去x为开平方、自然对数LN( )、绝对值ABS( )",
    "以10为底的常用对数LG( )",
};

constexpr int kBoxWidth = 398;
constexpr int kHelpTop = 124;
// Seven lines of 16 from 124 end at 236, within the panel's height of 239; an eighth would not
// fit.
constexpr int kHelpLine = 16;

QToolButton* flatButton(QWidget* parent, const char* name, const char* caption, QRect at) {
    auto* b = panelButton<QToolButton>(parent, name, caption, at);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

FormulaPanelView::FormulaPanelView(QWidget* window, Calculator& calc)
    : QFrame(window), m_calc(calc) {
    setUpPanel(this, "bds_js", {8, 138, 414, 239}, kMoneyGreen, 12);

    QFont big = songti(16);
    m_input = labelledEdit(this, "input_gs", "输入公式:", {8, 21, kBoxWidth, 26});
    m_input->setFont(big);
    m_output = labelledEdit(this, "out_gs", "计算结果：", {8, 67, kBoxWidth, 26});
    m_output->setFont(big);
    for (QLineEdit* box : {m_input, m_output})
        setBackground(box, Qt::white);
    m_singleStep = new QCheckBox(u8("单步求解"), this);
    m_singleStep->setObjectName("setp_gs");
    m_singleStep->setGeometry(8, 98, 120, 22);
    QToolButton* calculate = flatButton(this, "SpeedButton3", "计 算", {238, 97, 80, 24});
    QToolButton* close = flatButton(this, "SpeedButton5", "关 闭", {326, 97, 80, 24});

    int top = kHelpTop;
    int line = 1;
    for (const char* text : kHelpLines) {
        auto* help = new QLabel(u8(text), this);
        help->setObjectName(QString("Help%1").arg(line++));
        help->setGeometry(8, top, kBoxWidth, kHelpLine);
        top += kHelpLine;
    }

    connect(m_input, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_calc.formulaInputChanged(t.toStdString()); });
    connect(m_output, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_calc.formulaOutputChanged(t.toStdString()); });
    // clicked, not toggled: a check mark set by code is not reported to the engine.
    connect(m_singleStep, &QCheckBox::clicked, this,
            [this](bool on) { m_calc.formulaStepToggled(on); });
    connect(calculate, &QToolButton::clicked, this, &FormulaPanelView::calculate);
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    // The box is made the validator's parent because setValidator takes no ownership.
    m_input->setValidator(new TrimPasted(m_input));
    m_input->installEventFilter(this);
}

void FormulaPanelView::open() {
    show();
    raise();
    // A negative start restores nothing; a length of 0 only places the cursor. The paste replaces
    // what is selected: with "1+sin", start 2 and length 3, pasting "7" gives "1+7".
    if (m_selectionStart >= 0) m_input->setSelection(m_selectionStart, m_selectionLength);
    m_input->paste();
    m_input->selectAll();
}

QWidget* FormulaPanelView::firstBox() const { return m_input; }

void FormulaPanelView::showStep(const std::string& text) {
    // Text that differs from the box's also fires textChanged, so the engine gets it back through
    // formulaOutputChanged.
    m_output->setText(QString::fromStdString(text));
}

void FormulaPanelView::calculate() {
    m_calc.formulaCalculate();
    emit calculated();
}

// Enter calculates, whatever the modifiers.
bool FormulaPanelView::eventFilter(QObject* watched, QEvent* event) {
    // The filter runs before the box's own focus handling, which may drop the selection. With
    // nothing selected selectionStart() is -1, so the cursor position stands in, with length 0.
    // The event still goes on to the box.
    if (watched == m_input && event->type() == QEvent::FocusOut) {
        m_selectionStart =
            m_input->hasSelectedText() ? m_input->selectionStart() : m_input->cursorPosition();
        m_selectionLength = static_cast<int>(m_input->selectedText().size());
    }
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            calculate();
            // True keeps the key from the line edit, so its own Enter handling does not run.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace tessaro
