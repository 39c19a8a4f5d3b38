#pragma once
// The calculator without its window: the engine, the display refresh and the unit table, wired
// together. CalculatorHost fills in the ports and owns one of these.
#include "engine/Calculator.h"
#include "presentation/DisplayRefresh.h"
#include "tools/UnitTable.h"

namespace tessaro {

class CalculatorCore {
public:
    CalculatorCore(Settings& settings, const OutputForm& form, EnginePorts& enginePorts,
                   DisplayPorts& displayPorts, Scheduler& scheduler);

    Calculator& calculator() { return m_calc; }
    UnitTable& units() { return m_units; }

private:
    UnitTable m_units;
    Calculator m_calc;
    DisplayRefresh m_display;
};

} // namespace tessaro
