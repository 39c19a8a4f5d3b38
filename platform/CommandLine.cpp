/*
 * Sorts the arguments into help, version, a complaint or a normal run, and returns the text to
 * print with the choice. Arguments are read left to right, and the first one that decides ends the
 * reading. Qt's options are recognised here so that they are not refused, but they are neither
 * stored nor acted on.
 */
#include "platform/CommandLine.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tessaro {
namespace {

// QGuiApplication, QApplication and the xcb platform take these themselves, each with one dash or
// two; -style also as -style=NAME.
constexpr std::array kQtOptionsWithValue = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "name",          "title",   "visual",
};
constexpr std::array kQtFlags = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

template <std::size_t N>
bool listed(const std::array<const char*, N>& names, std::string_view name) {
    // Compares contents, not pointers, since name is a string_view. Case counts.
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string helpText(const std::string& program) {
    return "Usage: " + program +
           " [OPTION]...\n"
           "A desktop calculator in the shape of a handheld one, with Chinese voice clips.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "  -v, --version  show the version and exit\n"
           "\n"
           "Qt's own options (-platform, -display, -style, ...) are passed on to Qt.\n"
           "Settings: $XDG_CONFIG_HOME/Tessaro/Lumeric.ini (default ~/.config/Tessaro).\n"
           "See tessaro(1).\n";
}

} // namespace

CommandLine readCommandLine(const std::vector<std::string>& args, const std::string& program,
                            const std::string& version) {
    auto refuse = [&](const std::string& what) {
        return CommandLine{CommandLine::Action::Refuse,
                           program + ": " + what + "\nTry '" + program + " --help'.\n"};
    };
    // "--help --bogus" shows the help, while "--bogus --help" is refused.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h")
            return {CommandLine::Action::ShowHelp, helpText(program)};
        if (arg == "--version" || arg == "-v")
            return {CommandLine::Action::ShowVersion, "tessaro " + version + "\n"};
        // A lone "-" is too short to be an option and is refused here too.
        if (arg.size() < 2 || arg[0] != '-') return refuse("unexpected argument '" + arg + "'");
        std::string_view name(arg);
        name.remove_prefix(name.starts_with("--") ? 2 : 1);
        const auto equals = name.find('=');
        const std::string_view bare = name.substr(0, equals);
        // Must come before the general refusal of '=': "-style=NAME" passes, "-platform=xcb" does
        // not.
        if (bare == "style" && equals != std::string_view::npos) continue;
        if (equals != std::string_view::npos) return refuse("unknown option '" + arg + "'");
        if (listed(kQtFlags, name)) continue;
        if (!listed(kQtOptionsWithValue, name)) return refuse("unknown option '" + arg + "'");
        // Steps over the value without looking at it, so "-title --help" shows no help. arg still
        // refers to the option after the step.
        if (++i == args.size()) return refuse("option '" + arg + "' needs a value");
    }
    return {};
}

} // namespace tessaro
