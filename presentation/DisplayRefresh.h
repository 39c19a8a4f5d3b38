#pragma once
// The display refresh `qel_play`: every text the LCD shows passes through here. It rounds the
// text, keeps `resultText`, rebuilds the tape line, adds separators, decides the indicators,
// the characters drawn and the tool tip, and hands results on to the clipboard, the window
// beneath and the unit table.
#include "engine/CalcState.h"
#include "engine/Ports.h"
#include "engine/Settings.h"

#include <functional>
#include <string>

namespace tessaro {

inline constexpr size_t kLcdCells = 14;

struct DisplayPorts {
    std::function<void(const std::string&)> setClipboard;
    // Types the output text into the window beneath.
    std::function<void(const std::string&)> findwindows;
    // The LCD picture changed (Screen::lcd and the indicators hold what to draw).
    std::function<void()> drawn;
    // Refills the unit table column by column; called with 0 .. 10.
    std::function<void(int column)> geths;
    // The Chinese wordings of a decimal text; empty when a form is not available.
    std::function<std::string(const std::string&)> numeralWords;
    std::function<std::string(const std::string&)> amountWords;
};

class DisplayRefresh : public Display {
public:
    DisplayRefresh(CalcState& state, Screen& screen, const Settings& settings,
                   const OutputForm& form, DisplayPorts& ports)
        : m_state(state), m_screen(screen), m_settings(settings), m_form(form), m_ports(ports) {}

    void qel_play(std::string text) override;

    // The text of a result as it goes to the window beneath, without the formula.
    std::string outputForm(const std::string& text, const std::string& shown) const;

private:
    std::string roundToDecimalPlaces(const std::string& shown) const;
    void rebuildTape();
    void draw(const std::string& shown, size_t count);

    CalcState& m_state;
    Screen& m_screen;
    const Settings& m_settings;
    const OutputForm& m_form;
    DisplayPorts& m_ports;
};

} // namespace tessaro
