// Desktop entries: which calculator entry is redirected, what the redirected copy keeps, how
// the program's path is written, and the launcher on the desktop.
#include "platform/DesktopEntries.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace tessaro::entries {
namespace {

namespace fs = std::filesystem;

struct TempFolder {
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "tessaro-entries-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path); }
    std::string path;
};

void write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_EQ(replaceFile(path, text), 0) << path;
}

std::string read(const std::string& path) { return readRegularFile(path, 1 << 20).bytes; }

std::string calculator(const std::string& exec, const std::string& more = "") {
    return "[Desktop Entry]\nType=Application\nName=Calculator\nExec=" + exec +
           "\nCategories=GNOME;GTK;Utility;Calculator;\n" + more;
}

TEST(DesktopEntries, FoldersTheUsersOwnFirst) {
    EXPECT_EQ(
        applicationFolders("/home/u", nullptr, nullptr),
        (std::vector<std::string>{"/home/u/.local/share/applications",
                                  "/usr/local/share/applications", "/usr/share/applications"}));
    EXPECT_EQ(
        applicationFolders("/home/u", "/data", "/a::/b"),
        (std::vector<std::string>{"/data/applications", "/a/applications", "/b/applications"}));
}

TEST(DesktopEntries, FindsTheCalculatorTheDesktopWouldShow) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files; // folder (user, sys1, sys2), text
        std::optional<std::string> found;
    };
    const std::string plain = calculator("gnome-calculator");
    const Case cases[] = {
        {"a system calculator",
         {{"sys1/org.gnome.Calculator.desktop", plain}},
         "sys1/org.gnome.Calculator.desktop"},
        {"the user's own before the system's",
         {{"sys1/a.desktop", plain}, {"user/z.desktop", plain}},
         "user/z.desktop"},
        {"the first system folder before the second",
         {{"sys2/a.desktop", plain}, {"sys1/b.desktop", plain}},
         "sys1/b.desktop"},
        {"by file name within a folder",
         {{"sys1/kcalc.desktop", plain}, {"sys1/galculator.desktop", plain}},
         "sys1/galculator.desktop"},
        {"ours is passed over",
         {{"user/Tessaro.desktop", plain}, {"sys1/tessaro.desktop", plain}},
         std::nullopt},
        {"a category that only contains the word",
         {{"sys1/a.desktop", "[Desktop Entry]\nType=Application\nCategories=Calculators;\n"}},
         std::nullopt},
        {"Calculator in another group",
         {{"sys1/a.desktop",
           "[Desktop Entry]\nName=x\n[Desktop Action y]\nCategories=Calculator\n"}},
         std::nullopt},
        {"a hidden entry", {{"sys1/a.desktop", calculator("a", "Hidden=true\n")}}, std::nullopt},
        {"hidden by the user: the system's entry of that name is gone too",
         {{"user/a.desktop", "[Desktop Entry]\nHidden=true\n"}, {"sys1/a.desktop", plain}},
         std::nullopt},
        {"a link, not an application",
         {{"sys1/a.desktop", "[Desktop Entry]\nType=Link\nURL=x\nCategories=Calculator;\n"}},
         std::nullopt},
        {"a file that does not end in .desktop", {{"sys1/a.desktop.bak", plain}}, std::nullopt},
        {"no entries at all", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        TempFolder root;
        for (const auto& [file, text] : c.files)
            write(root.path + "/" + file, text);
        const std::vector<std::string> folders{root.path + "/user", root.path + "/sys1",
                                               root.path + "/sys2", root.path + "/missing"};
        const auto found = findCalculatorEntry(folders);
        EXPECT_EQ(found, c.found ? std::optional(root.path + "/" + *c.found) : std::nullopt)
            << c.name;
    }
}

TEST(DesktopEntries, ExecValuesQuotedAndEscaped) {
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/tessaro/bin/tessaro", "/opt/tessaro/bin/tessaro"},
        {"/home/a b/tessaro", "\"/home/a b/tessaro\""},
        {"/x/100%/tessaro", "/x/100%%/tessaro"},
        // Quoted, then the backslash doubled once more as every string value's is.
        {"/x/$HOME/t", "\"/x/\\\\$HOME/t\""},
        {"/x/a\\b", "\"/x/a\\\\\\\\b\""},
        {"/x/say \"hi\"", "\"/x/say \\\\\"hi\\\\\"\""},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(execValue(path), expected) << path;
}

TEST(DesktopEntries, TheRedirectedEntryKeepsEveryOtherKey) {
    const std::string original = "# the desktop's calculator\n"
                                 "[Desktop Entry]\n"
                                 "Name=Calculator\n"
                                 "Name[zh_CN]=计算器\n"
                                 "Exec=gnome-calculator %U\n"
                                 "TryExec=gnome-calculator\n"
                                 "Icon=org.gnome.Calculator\n"
                                 "Categories=GNOME;GTK;Utility;Calculator;\n"
                                 "DBusActivatable=true\n"
                                 "\n"
                                 "[Desktop Action new]\n"
                                 "Exec=gnome-calculator --new\n";
    const auto redirected = redirectedEntry(original, "/opt/my apps/tessaro");
    ASSERT_TRUE(redirected);
    const std::string expected = "# the desktop's calculator\n"
                                 "[Desktop Entry]\n"
                                 "Name=Calculator\n"
                                 "Name[zh_CN]=计算器\n"
                                 "Exec=\"/opt/my apps/tessaro\"\n"
                                 "TryExec=/opt/my apps/tessaro\n"
                                 "Icon=org.gnome.Calculator\n"
                                 "Categories=GNOME;GTK;Utility;Calculator;\n"
                                 "DBusActivatable=false\n"
                                 "\n"
                                 "[Desktop Action new]\n"
                                 "Exec=gnome-calculator --new\n";
    EXPECT_EQ(*redirected, expected);
    // An entry without Exec gets one; no TryExec or DBusActivatable is added.
    EXPECT_EQ(redirectedEntry("[Desktop Entry]\nName=Calc\n", "/t"),
              "[Desktop Entry]\nName=Calc\nExec=/t\n");
}

TEST(DesktopEntries, WritesTheOverrideAndARunnableLauncher) {
    TempFolder root;
    const std::string system = root.path + "/usr/share/applications/org.gnome.Calculator.desktop";
    write(system, calculator("gnome-calculator"));
    const std::string user = root.path + "/home/.local/share/applications";
    ASSERT_EQ(writeRedirect(system, user, "/opt/tessaro"), 0);
    const IniText override(read(user + "/org.gnome.Calculator.desktop"));
    EXPECT_EQ(override.value("Desktop Entry", "Exec"), "/opt/tessaro");
    EXPECT_EQ(override.value("Desktop Entry", "Name"), "Calculator");
    EXPECT_EQ(read(system), calculator("gnome-calculator")); // the system's file is untouched
    // A folder where the override should go: the write fails and says so.
    fs::create_directories(user + "/broken.desktop");
    write(root.path + "/usr/share/applications/broken.desktop", calculator("x"));
    EXPECT_NE(writeRedirect(root.path + "/usr/share/applications/broken.desktop", user, "/t"), 0);

    const std::string desktop = root.path + "/home/Schreibtisch";
    ASSERT_EQ(writeLauncher(desktop, "/opt/tessaro/bin/tessaro"), 0);
    const std::string launcher = desktop + "/Tessaro.desktop";
    const IniText entry(read(launcher));
    EXPECT_EQ(entry.value("Desktop Entry", "Type"), "Application");
    EXPECT_EQ(entry.value("Desktop Entry", "Exec"), "/opt/tessaro/bin/tessaro");
    EXPECT_EQ(entry.value("Desktop Entry", "Path"), "/opt/tessaro/bin/");
    struct stat st {};
    ASSERT_EQ(::stat(launcher.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0100, 0100);
    // A second one replaces the first, and stays runnable.
    write(launcher, "old");
    ::chmod(launcher.c_str(), 0600);
    ASSERT_EQ(writeLauncher(desktop, "/other/tessaro"), 0);
    EXPECT_EQ(IniText(read(launcher)).value("Desktop Entry", "Exec"), "/other/tessaro");
    ASSERT_EQ(::stat(launcher.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// The launcher shows the icon the install puts into the icon theme, at every size there.
TEST(DesktopEntries, TheLaunchersIconIsInstalled) {
    const auto icon = IniText(launcherEntry("/usr/bin/tessaro")).value("Desktop Entry", "Icon");
    ASSERT_TRUE(icon);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_TRUE(fs::is_regular_file(std::string(TESSARO_RESOURCES_DIR) + "/hicolor/" + folder +
                                        "/apps/" + *icon + ".png"))
            << *icon << " at " << folder;
    }
}

} // namespace
} // namespace tessaro::entries
