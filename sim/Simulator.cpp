/*
 * Turns command-line or stdin tokens into calls on the calculator's host and prints the resulting
 * state as JSON lines. runMain parses the options, builds one Simulator, feeds it the tokens in
 * order through run and collects what stateLine returns. The host calls back into the Simulator,
 * which records voices, key faces, output and errors in lists that stateLine writes and then
 * empties. Delayed work sits in the VirtualClock, so no real time passes: without the manual clock
 * it is drained after key presses, grabs and calculations, otherwise it waits for `wait:` tokens.
 */
#include "sim/Simulator.h"

#include "engine/NumberText.h"
#include "presentation/VoiceClips.h"
#include "sim/Json.h"
#include "tools/ConstantsTable.h"
#include "tools/IncomeTax.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

namespace tessaro::sim {
namespace {

// 21 significant digits are enough to tell neighbouring values of the 80-bit x87 long double
// apart; %g drops trailing zeros, so 0.5 stays "0.5".
std::string extended(long double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.21Lg", v);
    return buf;
}

// "\x20"-style escapes (and \n, \t, \\) let a token carry spaces and line breaks.
std::optional<std::string> unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // A backslash at the very end has nothing to escape, so the whole text is refused.
        if (++i >= s.size()) return std::nullopt;
        switch (s[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        case 'x': {
            unsigned v = 0;
            // Both hex digits must exist: for "\x20" i is 1 at the x, the digits are at 2 and 3,
            // and the size is 4.
            if (i + 2 >= s.size()) return std::nullopt;
            auto [end, ec] = std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16);
            // from_chars stops quietly at the first non-hex character, so "\x2g" is caught by end
            // falling short of two digits.
            if (ec != std::errc() || end != s.data() + i + 3) return std::nullopt;
            out += static_cast<char>(v);
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return out;
}

// Accepts a whole decimal number and nothing around it: "12a", "+5", an empty text and a value too
// large for int all fail. A minus sign passes, so callers that need a non-negative number check
// that themselves. After a failure out may already have been changed, as with "12a".
bool parseInt(std::string_view s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

} // namespace

void VirtualClock::after(int ms, std::function<void()> step) {
    // The key is the due time, then a running number: steps due at the same moment run in the
    // order they were scheduled, and no entry is lost to an equal key.
    m_pending.emplace(std::make_pair(m_now + ms, m_seq++), std::move(step));
}

// Steps scheduled by a running step join the same pass if they fall due in time: in advance(100)
// from 0, a step at 30 that asks for 50 ms more gets its follow-up at 80.
void VirtualClock::advance(long long ms) {
    const long long until = m_now + ms;
    while (!m_pending.empty() && m_pending.begin()->first.first <= until) {
        auto it = m_pending.begin();
        // Set before the step runs, so that a delay the step asks for counts from its own due
        // time, not from the end of the advance.
        m_now = it->first.first;
        auto step = std::move(it->second);
        // Taken out of the map before it runs, because the step may itself change the map through
        // after().
        m_pending.erase(it);
        step();
    }
    m_now = until;
}

void VirtualClock::drain() {
    // Jumps to the earliest due time on each pass, so the clock ends at the last step's time.
    // Steps added on the way are run too; one that keeps rescheduling itself would never let this
    // return.
    while (!m_pending.empty())
        advance(m_pending.begin()->first.first - m_now);
}

std::optional<std::string> parseArguments(const std::vector<std::string>& args, Options& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Reads both `--flag=value` and `--flag value`. The second form moves i past the value, so
        // the loop does not see it again; a stays bound to the flag itself.
        auto value = [&](std::string_view flag) -> std::optional<std::string> {
            if (a.rfind(std::string(flag) + "=", 0) == 0) return a.substr(flag.size() + 1);
            if (a == flag && i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        if (a == "--trace") {
            out.trace = true;
        } else if (a == "--manual-clock") {
            out.manualClock = true;
        } else if (a.rfind("--set", 0) == 0) {
            auto kv = value("--set");
            if (!kv) return "--set needs KEY=VALUE";
            // The first '=' splits key from value, so the value may hold more of them;
            // "Device_1000=1" splits at index 11.
            size_t eq = kv->find('=');
            const SettingKey* key =
                eq == std::string::npos ? nullptr : findSettingKey(kv->substr(0, eq));
            if (!key) return "unknown setting: " + *kv;
            applyStoredSetting(out.settings, *key, kv->substr(eq + 1));
        } else if (a.rfind("--form", 0) == 0) {
            auto f = value("--form");
            // A missing value leaves f empty, which equals none of the names and so ends in the
            // error below.
            if (f == "N8")
                out.form = OutputForm::AsShown;
            else if (f == "N15")
                out.form = OutputForm::ChineseNumerals;
            else if (f == "N4")
                out.form = OutputForm::RmbInWords;
            else if (f == "N5")
                out.form = OutputForm::RmbInDigits;
            else
                return "--form takes N8, N15, N4 or N5";
        } else if (a.rfind("--eval", 0) == 0) {
            out.eval = value("--eval");
            if (!out.eval) return "--eval needs a formula";
        } else if (a == "--single-step") {
            out.singleStep = true;
        } else if (a == "--units") {
            out.units = true;
        } else if (a.rfind("--tax", 0) == 0) {
            out.tax = value("--tax");
            // runMain cuts the text at these two commas without checking again, so exactly two
            // must be present.
            if (!out.tax || std::count(out.tax->begin(), out.tax->end(), ',') != 2)
                return "--tax takes SALARY,BASE,OTHER";
        } else if (a.rfind("--", 0) == 0) {
            return "unknown option: " + a;
        } else {
            out.tokens.push_back(a);
        }
    }
    return std::nullopt;
}

Simulator::Simulator(const Options& options)
    : m_settings(options.settings), m_form(options.form), m_manualClock(options.manualClock),
      m_showUnits(options.units) {
    // The hooks on m_beneath are set before the host exists, so they are in place for whatever the
    // start-up does.
    m_beneath.stack = {
        {kCalculatorWindow, {true, false, true, false, std::string(platform::kProgramTitle)}},
        {kEditorWindow, {true, false, false, false, "editor"}}};
    m_beneath.clock = [this] { return m_clock.now(); };
    m_beneath.keysAnswered = [this](platform::WindowId window, std::string_view keys) {
        if (window == kEditorWindow && keys == "ctrl+c") editorCopies();
    };
    // The cast is needed here because CalculatorView is a private base: make_unique could not
    // convert to it from outside the class.
    m_host = std::make_unique<CalculatorHost>(m_settings, m_form, m_clock,
                                              static_cast<CalculatorView&>(*this));
    m_calc = &m_host->calculator();
    m_calc->start(kDefaultWelcome);
    // Drops what the start-up recorded, so that the first state line reports the tokens' effects.
    // Errors and formula steps are left in place.
    m_voice.clear();
    m_faces.clear();
    m_output.clear();
    m_saved.clear();
    m_beneath.calls.clear();
}

void Simulator::face(KeyId id, Face f) {
    m_faces.push_back(std::string(keyDef(id).name) + (f == Face::Pressed ? ":down" : ":up"));
}

void Simulator::splay(std::string_view name) {
    // Names without a clip are dropped, so the voice list holds just those that have one.
    if (clipForKeyName(name)) m_voice.emplace_back(name);
}

void Simulator::settingChanged(const SettingKey& key) {
    // Reads the value back from m_settings and writes it as KEY=VALUE, the shape `--set` takes.
    m_saved.push_back(std::string(key.name) + "=" + storedSettingValue(m_settings, key));
}

// Nothing selected, the editor copies nothing and the clipboard stays as it was. The change
// reaches the calculator as an event of its own, after the keys went out.
void Simulator::editorCopies() {
    if (m_selection.empty()) return;
    // The selection is read when the step runs, and the clipboard is filled before the host hears
    // of the change, so a read made in answer finds the new text.
    m_clock.after(0, [this] {
        m_clipboard = m_selection;
        m_host->clipboardChanged();
    });
}

// The editor never holds the highlighted text (the sequencer asks before it reads that), so
// only the clipboard is read.
void Simulator::readSelection(bool highlight, OutputPorts::SelectionDone done) {
    // As the window's reader: a longer selection is refused whole.
    const bool taken =
        !highlight && m_clipboard && m_clipboard->size() <= OutputSequencer::kGrabLimit;
    // Answers within the call. A highlight request, an unset clipboard and a text over the limit
    // all give nullopt; a text of exactly kGrabLimit bytes is taken.
    done(taken ? m_clipboard : std::nullopt);
}

// Tries the special prefixes and words first and takes whatever remains for a key name. An error
// stops at this token, but the effects of earlier ones stay.
std::optional<std::string> Simulator::run(std::string_view token) {
    if (token.rfind("wait:", 0) == 0) {
        int ms = 0;
        if (!parseInt(token.substr(5), ms) || ms < 0) return "bad wait: " + std::string(token);
        m_clock.advance(ms);
        return std::nullopt;
    }
    // The formula panel: its input box, its result box, its single-step box and "计 算".
    if (token.rfind("formula:", 0) == 0 || token.rfind("out:", 0) == 0) {
        // The first letter tells the two prefixes apart, and with them the length to cut: 8 for
        // "formula:", 4 for "out:".
        const bool input = token[0] == 'f';
        auto text = unescape(token.substr(input ? 8 : 4));
        if (!text) return "bad escape in " + std::string(token);
        if (input)
            m_calc->formulaInputChanged(*text);
        else
            m_calc->formulaOutputChanged(*text);
        return std::nullopt;
    }
    if (token == "step:on" || token == "step:off") {
        m_calc->formulaStepToggled(token == "step:on");
        return std::nullopt;
    }
    if (token == "calc") {
        m_calc->formulaCalculate();
        if (!m_manualClock) m_clock.drain();
        return std::nullopt;
    }
    // A click on a cell of the unit table (column, row) or of the constants table (row, column).
    if (token.rfind("unit@", 0) == 0 || token.rfind("const@", 0) == 0) {
        const bool unit = token[0] == 'u';
        std::string_view pos = token.substr(unit ? 5 : 6);
        size_t comma = pos.find(',');
        int first = 0, second = 0;
        if (comma == std::string_view::npos || !parseInt(pos.substr(0, comma), first) ||
            !parseInt(pos.substr(comma + 1), second))
            return "unknown token: " + std::string(token);
        if (unit) {
            m_host->core().units().gridSelectCell(first, second, m_calc->state().resultText,
                                                  m_calc->state().numberBase);
        } else {
            // The token gives the row first while this call takes the column first, hence the
            // swapped arguments.
            gird_csSelectCell(*m_calc, second, first);
            if (!m_manualClock) m_clock.drain();
        }
        return std::nullopt;
    }
    if (token.rfind("grab:", 0) == 0 || token.rfind("grab@", 0) == 0) {
        std::optional<std::string> text;
        if (token[4] == ':') {
            text = unescape(token.substr(5));
            if (!text) return "bad escape in " + std::string(token);
        } else {
            // Binary, so that line endings reach the calculator as the file has them.
            std::ifstream in{std::string(token.substr(5)), std::ios::binary};
            if (!in) return "cannot read " + std::string(token.substr(5));
            // One byte past the limit is enough to be refused; a huge file is not read whole.
            std::string head(OutputSequencer::kGrabLimit + 1, '\0');
            in.read(head.data(), std::streamsize(head.size()));
            // A file shorter than the buffer sets eof and fail, which is normal here; bad alone
            // means a real read error.
            if (in.bad()) return "cannot read " + std::string(token.substr(5));
            head.resize(size_t(in.gcount()));
            text = std::move(head);
        }
        // As the hand does: the editor beneath is sent Ctrl+C and answers with the selection.
        m_selection = *text;
        // Comes after m_selection is set, since editorCopies answers the Ctrl+C from it. With a
        // manual clock the copy stays pending until a `wait:` token.
        m_host->grab();
        if (!m_manualClock) m_clock.drain();
        return std::nullopt;
    }
    KeyPress press{KeyId::k0, MouseButton::Left};
    std::string_view name = token;
    // Coordinates go with Image5 alone: "Image5@10,20" presses it at x 10, y 20. Any other name
    // with '@' is refused.
    if (size_t at = token.find('@'); at != std::string_view::npos) {
        name = token.substr(0, at);
        std::string_view pos = token.substr(at + 1);
        size_t comma = pos.find(',');
        if (name != "Image5" || comma == std::string_view::npos ||
            !parseInt(pos.substr(0, comma), press.x) || !parseInt(pos.substr(comma + 1), press.y))
            return "unknown token: " + std::string(token);
    } else if (token.size() > 2 && token.substr(token.size() - 2) == ":R") {
        name = token.substr(0, token.size() - 2);
        press.button = MouseButton::Right;
    }
    auto id = keyByName(name);
    // Image5 needs its position, so without '@' it is refused, also as "Image5:R".
    if (!id || (name == "Image5" && token.find('@') == std::string_view::npos))
        return "unknown token: " + std::string(token);
    press.id = *id;
    m_host->press(press);
    // The release comes before the drain, so the steps drained below find the key already up.
    m_host->release(press.id, press.button);
    if (!m_manualClock) m_clock.drain();
    return std::nullopt;
}

// Reading the state changes it: the event lists are emptied, so a second call straight after shows
// them empty. The case tables look fields up by these names, so a renamed field breaks their
// expectations.
std::string Simulator::stateLine() {
    const CalcState& s = m_calc->state();
    const Screen& sc = m_calc->screen();
    const Indicators& ind = sc.indicators;
    json::Object o;
    o.str("lcd", sc.lcd)
        .boolean("error_on", ind.error_on)
        .boolean("add_on", ind.add_on)
        .boolean("sub_on", ind.sub_on)
        .boolean("sum_on", ind.sum_on)
        .boolean("div_on", ind.div_on)
        .boolean("mem_on", ind.mem_on)
        .str("tape", sc.show_gs)
        .str("hint", sc.hint)
        .str("entryText", s.entryText)
        .str("operandText", s.operandText)
        .str("resultText", s.resultText)
        .number("pendingOp", static_cast<int>(s.pendingOp))
        .str("numberBase", baseName(s.numberBase))
        .str("currentValue", extended(s.currentValue))
        .str("memoryValue", extended(s.memoryValue))
        .strings("voice", m_voice)
        .raw("clipboard", m_clipboard ? json::quote(*m_clipboard) : "null")
        .strings("output", m_output)
        .strings("faces", m_faces)
        .boolean("sound_on", ind.sound_on)
        .boolean("angle_jd", ind.angle_jd)
        .boolean("angle_hd", ind.angle_hd)
        .str("switch", baseName(sc.switchPicture))
        .boolean("pointEntered", s.pointEntered)
        .boolean("negativeShown", s.negativeShown)
        .boolean("startNewEntry", s.startNewEntry)
        .strings("saved", m_saved)
        .strings("errors", m_errors)
        .boolean("angleUnit", s.angleUnit)
        .boolean("constantsShown", m_constantsShown)
        .str("out_gs", m_calc->formulaPanel().out_gs)
        .strings("formulaSteps", m_formulaSteps)
        .strings("typed", m_beneath.described());
    if (m_showUnits) {
        // One inner array per column, so `units[0][5]` in a case table is cell 5 of column 0.
        std::string units = "[";
        for (int c = 0; c < kUnitColumns; ++c)
            units += (c ? "," : "") + json::array(m_host->core().units().cells(c));
        o.raw("units", units + "]");
    }
    // Cleared once everything is written. The clipboard and constantsShown are lasting state, not
    // events, and stay.
    m_errors.clear();
    m_formulaSteps.clear();
    m_beneath.calls.clear();
    m_voice.clear();
    m_output.clear();
    m_faces.clear();
    m_saved.clear();
    return o.text();
}

// Sets the step mode and the formula before calculating. With a manual clock it returns just the
// texts shown so far, as nothing is drained.
std::vector<std::string> Simulator::evaluate(const std::string& formula, bool singleStep) {
    m_formulaSteps.clear();
    m_calc->formulaStepToggled(singleStep);
    m_calc->formulaInputChanged(formula);
    m_calc->formulaCalculate();
    if (!m_manualClock) m_clock.drain();
    std::vector<std::string> steps;
    // Swapping empties the member too, so the next state line does not repeat these steps.
    steps.swap(m_formulaSteps);
    return steps;
}

int runMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err) {
    Options options;
    if (auto e = parseArguments(args, options)) {
        err << "tessaro-sim: " << *e << "\n";
        return 2;
    }
    if (options.tax) {
        const std::string& t = *options.tax;
        // For "8000,5000,0" a is 4 and b is 9, which gives "8000", "5000" and "0".
        size_t a = t.find(','), b = t.find(',', a + 1);
        TaxResult r = computeIncomeTax(std::string_view(t).substr(0, a),
                                       std::string_view(t).substr(a + 1, b - a - 1),
                                       std::string_view(t).substr(b + 1));
        out << json::Object().str("after", r.afterTax).str("tax", r.tax).text() << "\n";
        return 0;
    }
    // Stdin is read to its end when the command line has no tokens, also with --eval. Words split
    // at whitespace, so spaces inside a token need an escape.
    if (options.tokens.empty()) {
        std::string t;
        while (in >> t)
            options.tokens.push_back(t);
    }
    // Every token is checked before any runs, so a bad one prints nothing at all.
    Simulator sim(options);
    // Output is held back here until all tokens have run, so a bad token leaves out empty.
    std::vector<std::string> lines;
    for (const auto& t : options.tokens) {
        if (auto e = sim.run(t)) {
            err << "tessaro-sim: " << *e << "\n";
            return 2;
        }
        if (options.trace) lines.push_back(sim.stateLine());
    }
    if (!options.manualClock) sim.clock().drain();
    if (options.eval) {
        for (const auto& step : sim.evaluate(*options.eval, options.singleStep))
            lines.push_back(json::quote(step));
        // Taken after evaluate, so it shows the state the formula left behind.
        lines.push_back(sim.stateLine());
    } else if (!options.trace || options.tokens.empty()) {
        // With --trace the last token already added its line; a final one is needed without it, or
        // when there were no tokens.
        lines.push_back(sim.stateLine());
    }
    for (const auto& l : lines)
        out << l << "\n";
    return 0;
}

} // namespace tessaro::sim
