/*
 * Builds the income tax form and ties its boxes to a TaxPanel, which does the arithmetic. Each
 * edit of an input box goes straight into that object as text, so the compute button only has to
 * ask it for the result and write the two output boxes. The stored values are put into the boxes
 * before the signals are connected. Closing hides the panel, so its entries are still there when
 * it is opened again.
 */
#include "desktop/panels/TaxPanelView.h"

#include "desktop/panels/PanelLook.h"
#include "desktop/pictures/PictureDensity.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tessaro {
namespace {

struct EditDef {
    const char* name;
    const char* label;
    QPoint at; // in the group box
};

// Boxes are 20 pixels high and 40 apart in the left column: one at y 40 ends at row 59, which
// leaves 20 rows for the caption of the box at 80.
const EditDef kSalary{"LabeledEdit1", "请输入您的工资金额", {16, 40}};
const EditDef kBase{"LabeledEdit2", "请输入个人所得税基数", {16, 80}};
const EditDef kOther{"LabeledEdit5", "其它可扣项目(如社保等)", {16, 120}};
const EditDef kAfterTax{"LabeledEdit3", "您的税后工资", {248, 40}};
const EditDef kTax{"LabeledEdit4", "您所交纳的税额", {248, 112}};

QLineEdit* edit(QWidget* box, const EditDef& d) {
    return labelledEdit(box, d.name, d.label, QRect(d.at, QSize(121, 20)));
}

QPushButton* button(QWidget* box, const char* name, const char* caption, const char* picture,
                    QPoint at) {
    auto* b = panelButton<QPushButton>(box, name, caption, QRect(at, QSize(75, 25)));
    b->setIcon(densityIcon(picture));
    return b;
}

} // namespace

TaxPanelView::TaxPanelView(QWidget* window, LiveSettings& settings)
    : QFrame(window), m_tax(settings) {
    setUpPanel(this, "grsds_panel", {8, 150, 417, 177}, palette().color(QPalette::Button), 11);

    auto* group = new QGroupBox(u8("个人所得税计算"), this);
    group->setObjectName("GroupBox7");
    group->setGeometry(6, 4, 405, 166);
    // Must come before the boxes are made, since labelledEdit sizes each caption by the font it
    // inherits.
    group->setFont(songti(12));
    // The children inherit this red through the palette, so the loop that sets them black has to
    // run after the last of them is made.
    setTextColour(group, Qt::red);

    QLineEdit* salary = edit(group, kSalary);
    m_salary = salary;
    QLineEdit* base = edit(group, kBase);
    QLineEdit* other = edit(group, kOther);
    QLineEdit* afterTax = edit(group, kAfterTax);
    QLineEdit* tax = edit(group, kTax);
    for (QLineEdit* out : {afterTax, tax})
        out->setReadOnly(true);
    QPushButton* compute = button(group, "BitBtn1", "计  算", "tax-calc", {152, 40});
    QPushButton* close = button(group, "BitBtn2", "关  闭", "tax-close", {152, 112});
    // Only the group's caption is red.
    for (QWidget* w : group->findChildren<QWidget*>())
        setTextColour(w, Qt::black);

    // Filling the boxes before textChanged is connected keeps the first display from calling
    // setBase and setOther as if the user had typed.
    const Settings& stored = settings.values();
    base->setText(
        QString::fromStdString(stored.Device_gs1600.empty() ? "1600" : stored.Device_gs1600));
    other->setText(QString::fromStdString(stored.Device_gs_0));
    connect(salary, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_tax.salary = t.toStdString(); });
    connect(base, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_tax.setBase(t.toStdString()); });
    connect(other, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_tax.setOther(t.toStdString()); });
    connect(compute, &QPushButton::clicked, this, [this, afterTax, tax] {
        // The outputs change only here: after an edit they show the previous result until the next
        // computation.
        const TaxResult r = m_tax.compute();
        afterTax->setText(QString::fromStdString(r.afterTax));
        tax->setText(QString::fromStdString(r.tax));
    });
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    // Enter in a box computes, as the panel's main button.
    for (QLineEdit* in : {salary, base, other})
        connect(in, &QLineEdit::returnPressed, compute, &QPushButton::click);
}

void TaxPanelView::open() {
    show();
    raise();
}

} // namespace tessaro
