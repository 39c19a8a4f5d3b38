#include "presentation/CalculatorCore.h"

#include "engine/Wording.h"

namespace tessaro {

CalculatorCore::CalculatorCore(Settings& settings, const OutputForm& form, EnginePorts& enginePorts,
                               DisplayPorts& displayPorts, Scheduler& scheduler)
    : m_calc(settings, enginePorts, scheduler),
      m_display(m_calc.state(), m_calc.screen(), settings, form, displayPorts) {
    displayPorts.geths = [this](int column) {
        m_units.geths(column, m_calc.state().resultText, m_calc.state().numberBase);
    };
    displayPorts.numeralWords = [](const std::string& t) { return numeralWords(t); };
    displayPorts.amountWords = [](const std::string& t) { return amountWords(t); };
    m_calc.setDisplay(&m_display);
}

} // namespace tessaro
