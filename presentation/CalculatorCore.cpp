/*
 * Builds the engine before the display refresh, which is given the engine's state and screen, then
 * hands the refresh to the engine.
 */
#include "presentation/CalculatorCore.h"

namespace tessaro {

CalculatorCore::CalculatorCore(Settings& settings, const OutputForm& form, EnginePorts& enginePorts,
                               DisplayPorts& displayPorts, Scheduler& scheduler)
    : m_calc(settings, enginePorts, scheduler),
      m_display(m_calc.state(), m_calc.screen(), settings, form, displayPorts) {
    m_calc.setDisplay(&m_display);
}

} // namespace tessaro
