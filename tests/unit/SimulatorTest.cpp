// The command-line contract of tessaro-sim, checked on the built binary.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct SimRun {
    // The exit code, or -1 if the command did not end by exiting.
    int status;
    std::string out;
    std::string err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The arguments go through the shell, which splits them at spaces. The input goes through a file
// instead, so its tabs and line breaks arrive unchanged.
SimRun runSim(const std::string& args, const std::string& input = "") {
    char dir[] = "/tmp/tessaro-sim-XXXXXX";
    EXPECT_NE(mkdtemp(dir), nullptr);
    std::string d = dir;
    // The file is created even for empty input, so a program that reads standard input meets its
    // end at once and does not wait for the terminal.
    std::ofstream(d + "/in") << input;
    std::string cmd = std::string(TESSARO_SIM_BINARY) + " " + args + " <" + d + "/in >" + d +
                      "/out 2>" + d + "/err";
    int raw = std::system(cmd.c_str());
    // Both outputs are read into the result before the folder is removed.
    SimRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(d + "/out"), slurp(d + "/err")};
    std::system(("rm -rf " + d).c_str());
    return r;
}

// Counts line breaks, so a last line without one is not included.
int lineCount(const std::string& s) {
    int n = 0;
    for (char c : s)
        n += c == '\n';
    return n;
}

TEST(SimCommand, PrintsOneLineAfterTheLastToken) {
    SimRun r = runSim("k1 k2 kadd k3 kdy");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(lineCount(r.out), 1);
    EXPECT_NE(r.out.find("\"lcd\":\"15\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"tape\":\"输入:12+3 \""), std::string::npos) << r.out;
}

TEST(SimCommand, ReadsTokensFromStandardInput) {
    // The tokens are separated by spaces, a line break and a tab, and all five digits have to
    // arrive as one number. Device_1000=1 adds the comma.
    SimRun r = runSim("--set Device_1000=1", "k1 k2 k3\nk4\tk5\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\"lcd\":\"12,345\""), std::string::npos) << r.out;
}

TEST(SimCommand, TracePrintsALinePerToken) {
    SimRun r = runSim("--trace k1 kadd k2");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(lineCount(r.out), 3);
}

TEST(SimCommand, RefusesUnknownInputWithStatusTwoAndNoOutput) {
    // In "k1 kx k2" the first token is valid, and still nothing may be printed. An error has to be
    // found before any result is put out.
    for (const char* args : {"k1 kx k2", "--set Device_nonsense=1 k1", "--set Device_1000 k1",
                             "--bogus k1", "Image5 k1", "Image5@a,b", "k7:X", "--form N9 k1"}) {
        SimRun r = runSim(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_NE(r.err, "") << args;
    }
}

TEST(SimCommand, FormAndSettingsApply) {
    SimRun r = runSim("--set Device_AutoCopyTo=1 --form N5 k7 kadd k1 kdy");
    EXPECT_EQ(r.status, 0);
    // 7 + 1 comes out as ￥8.00, so both the form and the automatic output were in effect.
    EXPECT_NE(r.out.find("\"output\":[\"￥8.00\"]"), std::string::npos) << r.out;
}

// A selection of up to 128 KiB is taken, one byte more is refused whole, as in the window; the
// file is read no further than that.
TEST(SimCommand, GrabFromAFileHoldsToTheSelectionLimit) {
    char dir[] = "/tmp/tessaro-grab-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string d = dir;
    // 131,072 bytes. The cases are this size, one byte more, and four times as much.
    const std::size_t limit = 128 * 1024;
    struct Case {
        std::size_t bytes;
        const char* tape;
    } cases[] = {{limit, "输入:1+1+"},
                 {limit + 1, "错误! 抓取的数据或公式无效!!!"},
                 {4 * limit, "错误! 抓取的数据或公式无效!!!"}};
    for (const Case& c : cases) {
        std::string text;
        while (text.size() < c.bytes)
            text += "1 ";
        // The loop adds two bytes at a time and can go one too far: for 131,073 it stops at
        // 131,074, and the last space is cut off here.
        text.resize(c.bytes, ' ');
        std::ofstream(d + "/selection", std::ios::binary) << text;
        // The 7 is entered first so that the display holds something a refused grab must leave
        // alone.
        SimRun r = runSim("k7 grab@" + d + "/selection");
        // A refused selection is no error of the command line: it is reported on the tape, and the
        // status stays 0.
        EXPECT_EQ(r.status, 0) << c.bytes;
        EXPECT_NE(r.out.find(std::string("\"tape\":\"") + c.tape), std::string::npos)
            << c.bytes << ": " << r.out.substr(0, 200);
        // Refused, the display keeps what it had.
        if (c.bytes > limit) {
            EXPECT_NE(r.out.find("\"lcd\":\"7\""), std::string::npos) << r.out.substr(0, 200);
        }
    }
    std::system(("rm -rf " + d).c_str());
}

} // namespace
