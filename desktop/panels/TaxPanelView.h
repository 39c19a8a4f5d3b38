#pragma once
// The income tax panel `grsds_panel`: salary, tax-free base and other deductions in, salary
// after tax and the tax out. The base and the deductions are stored at every change.
#include "tools/IncomeTax.h"

#include <QFrame>

class QLineEdit;

namespace tessaro {

class TaxPanelView : public QFrame {
    Q_OBJECT
public:
    TaxPanelView(QWidget* window, LiveSettings& settings);
    // Shows the panel (the focus rule then gives the salary box the keys).
    void open();
    // Where the keys go when the panel opens: the salary box.
    QWidget* firstBox() const { return m_salary; }

private:
    TaxPanel m_tax;
    QWidget* m_salary = nullptr;
};

} // namespace tessaro
