#pragma once
// The program's own options, read before Qt starts, so that --version and --help need no display.
#include <string>
#include <vector>

namespace tessaro {

struct CommandLine {
    enum class Action { Run, ShowVersion, ShowHelp, Refuse };
    Action action = Action::Run;
    // The version or help text for standard output, or the complaint for standard error.
    std::string text;
};

// args excludes the program's name; program is that name, used in the messages.
CommandLine readCommandLine(const std::vector<std::string>& args, const std::string& program,
                            const std::string& version);

} // namespace tessaro
