// The program's own options, and Qt's passed through, before any display is opened.
#include "platform/CommandLine.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

using Action = CommandLine::Action;

struct Case {
    std::vector<std::string> args;
    Action action;
    const char* textHas; // in the text printed (stdout) or refused with (stderr)
};

TEST(CommandLine, OwnOptionsQtOptionsAndRefusals) {
    const Case cases[] = {
        {{}, Action::Run, ""},
        {{"--version"}, Action::ShowVersion, "tessaro 2.15\n"},
        {{"-v"}, Action::ShowVersion, "tessaro 2.15\n"},
        {{"--help"}, Action::ShowHelp, "Usage: tessaro [OPTION]..."},
        {{"-h"}, Action::ShowHelp, "--version"},
        // Qt's options, with one dash or two, with their values.
        {{"-platform", "offscreen"}, Action::Run, ""},
        {{"--platform", "offscreen:configfile=a.json", "-reverse"}, Action::Run, ""},
        {{"-display", ":1", "-style=Fusion", "--style", "Fusion", "-sync"}, Action::Run, ""},
        // The first of ours wins, wherever it stands.
        {{"-platform", "xcb", "--help", "--bogus"}, Action::ShowHelp, "Usage:"},
        {{"--bogus"}, Action::Refuse, "tessaro: unknown option '--bogus'\nTry 'tessaro --help'.\n"},
        {{"--versions"}, Action::Refuse, "unknown option '--versions'"},
        {{"-"}, Action::Refuse, "unexpected argument '-'"},
        {{"file.txt"}, Action::Refuse, "unexpected argument 'file.txt'"},
        {{"-platform"}, Action::Refuse, "option '-platform' needs a value"},
        {{"-display=:1"}, Action::Refuse, "unknown option '-display=:1'"},
        {{"-reverse=1"}, Action::Refuse, "unknown option '-reverse=1'"},
        // A value that looks like one of ours is a value.
        {{"-qwindowtitle", "--help"}, Action::Run, ""},
        {{"--bogus", "--version"}, Action::Refuse, "'--bogus'"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args)
            shown += a + " ";
        const CommandLine line = readCommandLine(c.args, "tessaro", "2.15");
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_NE(line.text.find(c.textHas), std::string::npos) << shown << "-> " << line.text;
        if (c.action == Action::Run) {
            EXPECT_EQ(line.text, "") << shown;
        }
    }
}

} // namespace
} // namespace tessaro
