#pragma once
// The calculator without its window: the engine, the display refresh and the unit table, wired
// together. The window and the headless driver each fill in the ports and own one of these.
#include "engine/Calculator.h"
#include "presentation/DisplayRefresh.h"
#include "tools/UnitTable.h"

namespace tessaro {

class CalculatorCore {
public:
    // The refresh's unit table and wording ports are filled in here; the others stay the caller's.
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
