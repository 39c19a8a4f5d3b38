// Desktop entries: which calculator entry is redirected, what the redirected copy keeps and
// runs, taking it back, how the program's path is written, the launcher on the desktop and the
// folders they go to.
#include "platform/DesktopEntries.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "platform/UserFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaro::entries {
namespace {

using tessaro::folderOf;

namespace fs = std::filesystem;

// Gives a test, or one case of a table, its own new folder, and removes it with all it holds when
// the scope ends. What one case wrote can't be found by the next.
struct TempFolder {
    TempFolder() {
        // mkdtemp writes the chosen name over the six X's in place, so it needs a writable buffer:
        // the string's own data, not a literal.
        std::string pattern = (fs::temp_directory_path() / "tessaro-entries-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path); }
    std::string path;
};

// Makes the parent folders first, so tests can name deep paths straight away. The ASSERT leaves
// this helper alone when it fails: the test is marked as failed but goes on with its next line.
void write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_EQ(replaceFile(path, text), 0) << path;
}

// The limit of 1 << 20 is 1048576 bytes, far above any entry written here. Just the bytes of the
// result are handed on, so where a file must be gone the tests ask fs::exists instead.
std::string read(const std::string& path) { return readRegularFile(path, 1 << 20).bytes; }

// `more` lands after the Categories line, still inside [Desktop Entry], so it must be whole lines
// with their own line ends, as "Hidden=true\n".
std::string calculator(const std::string& exec, const std::string& more = "") {
    return "[Desktop Entry]\nType=Application\nName=Calculator\nExec=" + exec +
           "\nCategories=GNOME;GTK;Utility;Calculator;\n" + more;
}

// As Debian's galculator entry: a calculator only by its name.
std::string utility(const std::string& exec) {
    // Without Calculator among the categories, an entry made here can be found through its file
    // name or the program in Exec, as the cases with galculator, qalculate-gtk and kcalc below do.
    return "[Desktop Entry]\nType=Application\nName=Calculator\nExec=" + exec +
           "\nCategories=GTK;Utility;\n";
}

// The second argument of both functions stands for an environment value, null when unset. The
// user's folder comes first, then the system's in their given order; the empty part in "/a::/b"
// gives no folder, and a relative data folder counts as none.
TEST(DesktopEntries, FoldersTheUsersOwnFirst) {
    EXPECT_EQ(
        applicationFolders(userApplicationsFolder("/home/u", nullptr), nullptr),
        (std::vector<std::string>{"/home/u/.local/share/applications",
                                  "/usr/local/share/applications", "/usr/share/applications"}));
    EXPECT_EQ(
        applicationFolders(userApplicationsFolder("/home/u", "/data"), "/a::/b"),
        (std::vector<std::string>{"/data/applications", "/a/applications", "/b/applications"}));
    // Without a home folder there is no folder of the user's: never "/.local".
    EXPECT_EQ(userApplicationsFolder("", nullptr), "");
    EXPECT_EQ(userApplicationsFolder("", "relative"), "");
    EXPECT_EQ(applicationFolders("", "/a"), std::vector<std::string>{"/a/applications"});
}

TEST(DesktopEntries, FindsTheCalculatorTheDesktopWouldShow) {
    // Paths in `files` and `found` are relative to the case's temporary root, and their first part
    // picks the folder searched. An empty `found` means that no entry may be reported at all.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files; // folder (user, sys1, sys2), text
        std::optional<std::string> found;
    };
    const std::string plain = calculator("gnome-calculator");
    const std::string galculator = utility("galculator");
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
        {"galculator, a Utility without the Calculator category",
         {{"sys2/galculator.desktop", galculator}},
         "sys2/galculator.desktop"},
        {"a known calculator by its program's name",
         {{"sys1/io.example.Calc.desktop", utility("qalculate-gtk %f")}},
         "sys1/io.example.Calc.desktop"},
        {"a known calculator by a reversed-domain name",
         {{"sys1/org.kde.kcalc.desktop", utility("/usr/bin/x")}},
         "sys1/org.kde.kcalc.desktop"},
        {"the Calculator category before a known name in an earlier folder",
         {{"user/galculator.desktop", galculator}, {"sys2/z.desktop", plain}},
         "sys2/z.desktop"},
        {"a known name outside Utility",
         {{"sys1/galculator.desktop", "[Desktop Entry]\nExec=galculator\nCategories=GTK;\n"}},
         std::nullopt},
        {"a name that only begins like a known one",
         {{"sys1/kcalcx.desktop", utility("kcalcx")}},
         std::nullopt},
        {"not shown in menus",
         {{"sys1/a.desktop", calculator("a", "NoDisplay=true\n")}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        // Made anew inside the loop: a file left from an earlier case, such as a user entry that
        // hides a system one, would change the result of the next.
        TempFolder root;
        for (const auto& [file, text] : c.files)
            write(root.path + "/" + file, text);
        // The order here is the order of precedence. Nothing creates "missing", so each case also
        // checks that a folder that does not exist is passed over without spoiling the search.
        const std::vector<std::string> folders{root.path + "/user", root.path + "/sys1",
                                               root.path + "/sys2", root.path + "/missing"};
        const auto found = findCalculatorEntry(folders, "/opt/tessaro");
        // Both sides become an optional full path, so "nothing found" compares equal to "nothing
        // expected", and a wrong hit shows its path in the failure.
        EXPECT_EQ(found ? std::optional(found->path) : std::nullopt,
                  c.found ? std::optional(root.path + "/" + *c.found) : std::nullopt)
            << c.name;
        // No case holds a redirection to /opt/tessaro, so whatever is found must count as a
        // foreign entry. The test on `found` comes first because an empty result has no `ours` to
        // read.
        EXPECT_FALSE(found && found->ours) << c.name;
    }
}

TEST(DesktopEntries, ExecValuesQuotedAndEscaped) {
    // Two layers of escaping, seen in /x/$HOME/t: quoting puts one backslash before the $, and the
    // string layer doubles it, so the file holds two. A backslash in the path becomes two by
    // quoting and then four. A percent sign is doubled without needing quotes, since a single one
    // would begin a field code.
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
    // Holds what a careless rewrite would lose or change: a comment, a translated name, a blank
    // line between groups, and a second group with an Exec of its own that must stay as it is.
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
    // The blank in the path forces quotes around it. Once both escape layers are undone, sh gets [
    // -x "$0" ] && exec "$0"; exec "$@" with the program's path as $0 and the original command as
    // $@. DBusActivatable turns false because a launcher would otherwise start the calculator over
    // D-Bus and pass Exec by.
    const auto redirected = redirectedEntry(original, "/opt/my apps/tessaro");
    ASSERT_TRUE(redirected);
    // Tessaro while it is installed, else the entry's own command with its field codes; the
    // entry is shown exactly while the calculator's program is there, as the original is.
    const std::string expected =
        "# the desktop's calculator\n"
        "[Desktop Entry]\n"
        "Name=Calculator\n"
        "Name[zh_CN]=计算器\n"
        R"(Exec=sh -c "[ -x \\"\\$0\\" ] && exec \\"\\$0\\"; exec \\"\\$@\\"" )"
        "\"/opt/my apps/tessaro\" gnome-calculator %U\n"
        "TryExec=gnome-calculator\n"
        "Icon=org.gnome.Calculator\n"
        "Categories=GNOME;GTK;Utility;Calculator;\n"
        "DBusActivatable=false\n"
        "X-Tessaro-Redirect=true\n"
        "\n"
        "[Desktop Action new]\n"
        "Exec=gnome-calculator --new\n";
    EXPECT_EQ(*redirected, expected);
    // An entry without Exec gets one; no TryExec or DBusActivatable is added.
    const auto bare = redirectedEntry("[Desktop Entry]\nName=Calc\n", "/t");
    ASSERT_TRUE(bare);
    // An absent key reads as nullopt, which differs from a key with an empty value; the comparison
    // would fail on "TryExec=" too.
    EXPECT_EQ(IniText(*bare).value("Desktop Entry", "TryExec"), std::nullopt);
    EXPECT_EQ(IniText(*bare).value("Desktop Entry", "DBusActivatable"), std::nullopt);
}

// What a shell command prints on its standard output.
std::string outputOf(const std::string& command) {
    // Runs the command through /bin/sh and collects its standard output. The exit status is
    // dropped, so a command that fails shows up in the tests as missing or different text.
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return "popen failed";
    std::string text;
    char buf[256];
    // fread gives 0 at the end of the output and ends the loop; longer output arrives in pieces of
    // up to 256 bytes. Line ends are kept, which is why callers compare with "tessaro\n".
    while (size_t n = std::fread(buf, 1, sizeof buf, out))
        text.append(buf, n);
    ::pclose(out);
    return text;
}

// Runs a desktop entry's Exec line as a launcher does (string escapes, then the shell's
// quoting, then the field codes dropped) and returns what the started program printed.
std::string runExec(const std::string& exec, const std::string& path) {
    std::string command;
    for (size_t i = 0; i < exec.size(); ++i) {
        // Undoes the string layer alone: \s is a blank, \n a line end, and any other escaped
        // character stands for itself. Two backslashes and a $ in the file become \$ here, and the
        // shell that popen starts takes off the remaining backslash. A lone backslash at the very
        // end is copied as it is.
        if (exec[i] == '\\' && i + 1 < exec.size()) {
            const char c = exec[++i];
            command += c == 's' ? ' ' : c == 'n' ? '\n' : c;
        } else if (exec[i] == '%' && i + 1 < exec.size()) {
            // A doubled percent sign gives one; any other code vanishes with its letter, as when a
            // launcher has no file to pass. "galculator %f" thus runs with no argument.
            if (exec[++i] == '%') command += '%';
        } else {
            command += exec[i];
        }
    }
    // The assignment before the command puts `path` first in the search path of the started
    // program, so a bare name such as galculator finds the test's script before one installed on
    // the machine.
    return outputOf("PATH='" + path + ":/usr/bin:/bin' " + command);
}

void writeScript(const std::string& path, const std::string& says) {
    // The script prints its name and then its arguments, so an argument passed by mistake changes
    // the output and fails the comparison. The execute bit set afterwards matters because the
    // redirection tests the program with -x.
    write(path, "#!/bin/sh\necho " + says + " \"$@\"\n");
    ::chmod(path.c_str(), 0755);
}

TEST(DesktopEntries, TheRedirectionRunsTessaroWhileItIsThereAndTheCalculatorAfter) {
    TempFolder root;
    // The blank and the $1 are there to be misread: a shell layer that saw them unquoted would
    // split the path at the blank or put something else in place of $1, and the script would not
    // be found.
    const std::string tessaro = root.path + "/my apps/tessaro $1";
    const std::string bin = root.path + "/bin";
    writeScript(tessaro, "tessaro");
    writeScript(bin + "/galculator", "galculator");
    const auto entry = redirectedEntry(utility("galculator %f"), tessaro);
    ASSERT_TRUE(entry);
    const std::string exec = IniText(*entry).value("Desktop Entry", "Exec").value_or("");
    // Exactly "tessaro" and nothing after it: the program is started without the calculator's
    // command, although that command follows it on the Exec line.
    EXPECT_EQ(runExec(exec, bin), "tessaro\n");
    // The entry is not rewritten after this. The same Exec value must now choose the calculator,
    // which shows that the choice is made at each start and not when the entry is written.
    fs::remove(tessaro);
    EXPECT_EQ(runExec(exec, bin), "galculator\n");
}

TEST(DesktopEntries, WritesTheOverrideAndTakesItBack) {
    TempFolder root;
    const std::string systemFolder = root.path + "/usr/share/applications";
    const std::string system = systemFolder + "/org.gnome.Calculator.desktop";
    write(system, calculator("gnome-calculator"));
    const std::string user = root.path + "/home/.local/share/applications";
    const std::vector<std::string> folders{user, systemFolder};
    // The same file name as the system's entry, in a folder searched earlier: that is what makes
    // this file take the other's place.
    const std::string override = user + "/org.gnome.Calculator.desktop";
    ASSERT_EQ(writeRedirect(system, user, "/opt/tessaro"), 0);
    const IniText written(read(override));
    // The path has no blank, so it stands unquoted, with the original command right behind it as
    // the arguments that sh falls back on.
    EXPECT_NE(written.value("Desktop Entry", "Exec")->find("/opt/tessaro gnome-calculator"),
              std::string::npos);
    EXPECT_EQ(written.value("Desktop Entry", "Name"), "Calculator");
    EXPECT_EQ(read(system), calculator("gnome-calculator")); // the system's file is untouched
    // Asked again, the calculator in force is the redirection, to be taken back.
    auto found = findCalculatorEntry(folders, "/opt/tessaro");
    ASSERT_TRUE(found);
    // The override hides the system's entry of the same name, so the search stops here, and `ours`
    // tells the caller to offer taking back instead of redirecting again.
    EXPECT_EQ(found->path, override);
    EXPECT_TRUE(found->ours);
    ASSERT_EQ(restoreRedirect(override), 0);
    // There was no user file before the redirection, so taking it back leaves none, and the next
    // search falls through to the system's entry.
    EXPECT_FALSE(fs::exists(override));
    found = findCalculatorEntry(folders, "/opt/tessaro");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path, system);
    EXPECT_FALSE(found->ours);

    // The earlier form of the redirection (Exec on the program itself) is taken back too.
    write(override, "[Desktop Entry]\nExec=/opt/tessaro\nTryExec=/opt/tessaro\n");
    // This text has no X-Tessaro-Redirect line and no Categories. What it runs has to give it
    // away, so the program path passed to the search must be the one the entry was written with.
    found = findCalculatorEntry(folders, "/opt/tessaro");
    ASSERT_TRUE(found && found->ours);
    ASSERT_EQ(restoreRedirect(found->path), 0);
    EXPECT_FALSE(fs::exists(override));

    // The user's own entry of that name comes back as it was.
    const std::string mine = calculator("gnome-calculator", "Icon=mine\n");
    write(override, mine);
    found = findCalculatorEntry(folders, "/opt/tessaro");
    ASSERT_TRUE(found && !found->ours);
    // Source and destination are the same file here: the user's own entry is both what is read and
    // what is replaced. Its text must be kept before the new one is written, or the restore below
    // would have nothing to bring back.
    ASSERT_EQ(writeRedirect(found->path, user, "/opt/tessaro"), 0);
    EXPECT_NE(read(override), mine);
    ASSERT_EQ(restoreRedirect(override), 0);
    // Compared byte for byte, Icon=mine included, so neither a rebuilt entry nor the system's
    // version would pass.
    EXPECT_EQ(read(override), mine);

    // A folder where the override should go: the write fails and says so.
    fs::create_directories(user + "/broken.desktop");
    write(systemFolder + "/broken.desktop", calculator("x"));
    // The source entry can be read and is valid; just the destination can't be replaced by a file,
    // because a folder has its name. The failure must reach the caller as a value other than 0.
    EXPECT_NE(writeRedirect(systemFolder + "/broken.desktop", user, "/t"), 0);
    // No user folder at all: nothing is written anywhere.
    EXPECT_EQ(writeRedirect(system, "", "/t"), ENOENT);
}

TEST(DesktopEntries, TheUsersLinkToTheSystemEntryIsReplacedNotWrittenThrough) {
    // As root the system's file could be written; the user's link is what gives way.
    TempFolder root;
    const std::string system = root.path + "/usr/share/applications/galculator.desktop";
    const std::string original = utility("galculator");
    write(system, original);
    ::chmod(system.c_str(), 0644);
    const std::string user = root.path + "/home/.local/share/applications";
    fs::create_directories(user);
    const std::string link = user + "/galculator.desktop";
    // The link lies in the user's folder and leads to the system's file, so a write that followed
    // it would change the entry for all users.
    ASSERT_EQ(::symlink(system.c_str(), link.c_str()), 0);
    const auto found = findCalculatorEntry({user, folderOf(system)}, "/opt/tessaro");
    ASSERT_TRUE(found);
    // The search reports the link's own path, not the file behind it. The redirection therefore
    // treats it as an entry of the user's.
    EXPECT_EQ(found->path, link);
    ASSERT_EQ(writeRedirect(found->path, user, "/opt/tessaro"), 0);
    EXPECT_EQ(read(system), original);
    // symlink_status looks at the link itself. The plain is_regular_file(path) follows links and
    // would be true even if the link were still there.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link)));
    ASSERT_EQ(restoreRedirect(link), 0);
    // What comes back is a link with its old target, not a copy of the text behind it, so later
    // updates of the system's entry still reach the user.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(fs::read_symlink(link), system);
}

TEST(DesktopEntries, ARunnableLauncherThatReplacesTheOldOne) {
    TempFolder root;
    const std::string desktop = root.path + "/home/Schreibtisch";
    // The desktop folder does not exist yet at this point, so the launcher can be written only if
    // the missing folders are made on the way.
    ASSERT_EQ(writeLauncher(desktop, "/opt/tessaro/bin/tessaro"), 0);
    const std::string launcher = desktop + "/Tessaro.desktop";
    const IniText entry(read(launcher));
    EXPECT_EQ(entry.value("Desktop Entry", "Type"), "Application");
    EXPECT_EQ(entry.value("Desktop Entry", "Exec"), "/opt/tessaro/bin/tessaro");
    EXPECT_EQ(entry.value("Desktop Entry", "Path"), "/opt/tessaro/bin/");
    EXPECT_EQ(entry.value("Desktop Entry", "Icon"), std::string(kLauncherIcon));
    struct stat st {};
    ASSERT_EQ(::stat(launcher.c_str(), &st), 0);
    // 0100 is the owner's execute bit. The other bits are left open here, since for a new file
    // they may depend on the umask.
    EXPECT_EQ(st.st_mode & 0100, 0100);
    // A second one replaces the first, and stays runnable.
    write(launcher, "old");
    ::chmod(launcher.c_str(), 0600);
    ASSERT_EQ(writeLauncher(desktop, "/other/tessaro"), 0);
    EXPECT_EQ(IniText(read(launcher)).value("Desktop Entry", "Exec"), "/other/tessaro");
    ASSERT_EQ(::stat(launcher.c_str(), &st), 0);
    // All nine permission bits are compared: the old file's 0600 with the owner's execute bit
    // added gives 0700. Nothing may be opened to the group or to others by replacing the file.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // No desktop folder: nothing is made at the root.
    EXPECT_EQ(writeLauncher("", "/t"), ENOENT);
}

TEST(DesktopEntries, ALinkAtAWrittenPathGivesWayAndItsTargetStaysAsItWas) {
    // `at` begins with a slash and is joined to the root as text; it must name the very file that
    // `write` produces, or the link would be laid in the wrong place and the case would prove
    // nothing.
    const struct {
        const char* what;
        std::string at; // below the root
        std::function<int(const std::string& root)> write;
    } cases[] = {
        {"the launcher", "/desk/Tessaro.desktop",
         [](const std::string& root) { return writeLauncher(root + "/desk", "/opt/tessaro"); }},
        {"the redirection", "/user/galculator.desktop",
         [](const std::string& root) {
             return writeRedirect(root + "/sys/galculator.desktop", root + "/user", "/opt/t");
         }},
    };
    for (const auto& c : cases) {
        TempFolder root;
        // The redirection reads this entry as its source; the launcher case has no use for it.
        write(root.path + "/sys/galculator.desktop", utility("galculator"));
        const std::string notes = root.path + "/notes.txt";
        write(notes, "my notes\n");
        // 0600 is set on purpose: making the written file runnable through the link would turn it
        // into 0700, which the mode check below would show.
        ASSERT_EQ(::chmod(notes.c_str(), 0600), 0);
        fs::create_directories(fs::path(root.path + c.at).parent_path());
        ASSERT_EQ(::symlink(notes.c_str(), (root.path + c.at).c_str()), 0);
        EXPECT_EQ(c.write(root.path), 0) << c.what;
        EXPECT_EQ(read(notes), "my notes\n") << c.what;
        struct stat st {};
        ASSERT_EQ(::stat(notes.c_str(), &st), 0);
        // The mask 07777 takes in the set-user, set-group and sticky bits besides the permissions,
        // so no change of mode on the target goes unseen.
        EXPECT_EQ(st.st_mode & 07777, 0600u) << c.what;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root.path + c.at))) << c.what;
        // The notes hold no such key, so this shows that the new file carries the entry itself and
        // is not a copy of the link's target.
        EXPECT_EQ(IniText(read(root.path + c.at)).value("Desktop Entry", "Type"), "Application")
            << c.what;
    }
}

// What GLib's application list, which menus and launchers read, makes of an entry id in the
// folders below `root`: "absent", "listed FILE", and with `launch` also "ran PROGRAM".
std::string gioSays(const std::string& root, const std::string& id, bool launch) {
    const std::string script = std::string(TESSARO_CASES_DIR) + "/../scripts/gio_app.py";
    const std::string marker = root + "/ran";
    // A marker left by an earlier launch would otherwise be taken for the result of this one; the
    // test below asks twice with `launch` in the same root.
    fs::remove(marker);
    // env -i clears the environment, so the folders and settings of whoever runs the test can't
    // add entries of their own. The single quotes keep blanks in the paths together. With 2>&1 an
    // error of the script ends up in the returned text, where the failed comparison shows it.
    const std::string command = "cd '" + root + "' && env -i HOME='" + root + "/home' PATH='" +
                                root + "/bin:/usr/bin:/bin' XDG_DATA_HOME='" + root +
                                "/home/data' XDG_DATA_DIRS='" + root +
                                "/system' /usr/bin/python3 '" + script + "' '" + id + "'" +
                                (launch ? " '" + marker + "'" : "") + " 2>&1";
    std::string text = outputOf(command);
    // Line ends are stripped from the end alone; the one between "listed" and "ran" stays, and the
    // callers expect it.
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

TEST(DesktopEntries, GlibListsTheCalculatorWithOrWithoutTessaro) {
    // Asks the same interpreter that gioSays starts, with nothing printed. Without the bindings
    // the test is skipped, not failed.
    if (std::system("/usr/bin/python3 -c 'import gi; gi.require_version(\"Gio\", \"2.0\")' "
                    ">/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-gi is not installed";
    TempFolder root;
    const std::string r = root.path;
    // A system with galculator only, whose entry names no Calculator category.
    const std::string system = r + "/system/applications/galculator.desktop";
    // TryExec matters for the last steps: the redirected entry keeps it, and through it GLib
    // leaves the entry out once no galculator can be found.
    write(system, "[Desktop Entry]\nType=Application\nName=Galculator\nExec=galculator\n"
                  "TryExec=galculator\nCategories=GNOME;GTK;Utility;\n");
    const std::string tessaro = r + "/opt/tessaro";
    // Writes to the file named by $MARK, not to standard output, so a program that is started on
    // its own can still be told apart by what it leaves behind.
    write(tessaro, "#!/bin/sh\necho tessaro > \"$MARK\"\n");
    ::chmod(tessaro.c_str(), 0755);
    write(r + "/bin/galculator", "#!/bin/sh\necho galculator > \"$MARK\"\n");
    ::chmod((r + "/bin/galculator").c_str(), 0755);
    // Must agree with the XDG_DATA_HOME and XDG_DATA_DIRS that gioSays sets: GLib adds
    // "/applications" to both, and the search here is given the same two folders.
    const std::string user = r + "/home/data/applications";
    const std::vector<std::string> folders{user, r + "/system/applications"};
    const std::string override = user + "/galculator.desktop";

    const auto found = findCalculatorEntry(folders, tessaro);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path, system);
    ASSERT_EQ(writeRedirect(found->path, user, tessaro), 0);
    EXPECT_EQ(gioSays(r, "galculator.desktop", true), "listed " + override + "\nran tessaro");

    // Tessaro removed: the calculator stays in the menus and starts itself.
    fs::remove(tessaro);
    EXPECT_EQ(gioSays(r, "galculator.desktop", true), "listed " + override + "\nran galculator");
    // The calculator removed as well: its entry goes, as the original's would.
    fs::remove(r + "/bin/galculator");
    // Nothing is left to start, so no launch is asked for.
    EXPECT_EQ(gioSays(r, "galculator.desktop", false), "absent");
    // Put back so that TryExec is met again; without it the system's entry would be absent below
    // for a reason that has nothing to do with the restore. It is just listed from here on, so a
    // script that knows no $MARK will do.
    writeScript(r + "/bin/galculator", "galculator");

    // Taken back: the system's entry again.
    ASSERT_EQ(restoreRedirect(override), 0);
    EXPECT_EQ(gioSays(r, "galculator.desktop", false), "listed " + system);
}

TEST(UserFolders, TheDesktopFolderAsUserDirsNamesIt) {
    const std::string home = "/home/a  b"; // two blanks, kept as they are
    // `dirs` is the text of a user-dirs.dirs file and `folder` what must come out of it. Values
    // that can't be used, being relative, unquoted or begun with $HOMEx, lead to Desktop below
    // home, the same as when no folder is named.
    const struct {
        const char* what;
        std::string dirs;
        std::string folder;
    } cases[] = {
        {"below home", "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n", home + "/桌面"},
        {"comments and other folders around it",
         "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/下载\"\n"
         "XDG_DESKTOP_DIR=\"$HOME/桌面\"\r\n",
         home + "/桌面"},
        {"an absolute folder", "XDG_DESKTOP_DIR=\"/srv/my desk\"\n", "/srv/my desk"},
        {"escapes of the shell", "XDG_DESKTOP_DIR=\"$HOME/a \\\"b\\\" \\$c\"\n",
         home + "/a \"b\" $c"},
        {"the home folder itself", "XDG_DESKTOP_DIR=\"$HOME/\"\n", home},
        {"the last of two", "XDG_DESKTOP_DIR=\"$HOME/x\"\nXDG_DESKTOP_DIR=\"$HOME/y\"\n",
         home + "/y"},
        {"$HOME only at the front", "XDG_DESKTOP_DIR=\"$HOMEx\"\n", home + "/Desktop"},
        {"a relative folder", "XDG_DESKTOP_DIR=\"desk\"\n", home + "/Desktop"},
        {"unquoted", "XDG_DESKTOP_DIR=$HOME/x\n", home + "/Desktop"},
        {"none named", "", home + "/Desktop"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktopFolderFrom(c.dirs, home), c.folder) << c.what;
    // Without a home folder only an absolute folder is one.
    EXPECT_EQ(desktopFolderFrom("XDG_DESKTOP_DIR=\"$HOME/x\"\n", ""), "");
    // An absolute folder needs no home to be complete. Putting an empty home in place of $HOME
    // would have made "/x", a folder at the root, which is why the line before expects nothing.
    EXPECT_EQ(desktopFolderFrom("XDG_DESKTOP_DIR=\"/d\"\n", ""), "/d");
}

// The environment of one test, put back afterwards.
class Environment {
public:
    // Sets each variable to its value, or unsets it where the value is null, after noting what was
    // there. A name should be given once: values go back in the same order, so a second mention
    // would put back the first one's test value. The environment belongs to the whole process, so
    // no other thread should be using it meanwhile.
    Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            // Copied into a string before the change, because setenv may make the pointer from
            // getenv invalid. nullopt records "not set", which is not the same as set to an empty
            // text.
            m_old.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            if (value)
                ::setenv(name, value, 1);
            else
                ::unsetenv(name);
        }
    }
    // Runs also when a failed ASSERT returns early from the test. A variable that was not set
    // before is removed again, not left empty.
    ~Environment() {
        for (const auto& [name, value] : m_old) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_old;
};

TEST(UserFolders, TheLauncherLandsInTheDesktopFolderWithBlanksInEveryPath) {
    TempFolder root;
    const std::string home = root.path + "/home/a  b";
    const std::string config = root.path + "/my config";
    fs::create_directories(home);
    write(config + "/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n");
    // Declared after `root`, so it is destroyed first: the variables are put back before the
    // folders they point to are removed.
    const Environment env{{"HOME", home.c_str()}, {"XDG_CONFIG_HOME", config.c_str()}};
    // The file is read from the config folder, while $HOME inside it is replaced by the HOME set
    // here, with both of its blanks kept.
    EXPECT_EQ(desktopFolder(), home + "/桌面");
    ASSERT_EQ(writeLauncher(desktopFolder(), "/opt/tessaro"), 0);
    EXPECT_TRUE(fs::is_regular_file(home + "/桌面/Tessaro.desktop"));
    // Nothing went anywhere else.
    std::vector<std::string> made;
    // Walks the whole root and gathers files alone, since the folders on the way to the launcher
    // are expected. A path split at a blank would leave a file in some other place and lengthen
    // the list.
    for (const auto& e : fs::recursive_directory_iterator(root.path))
        if (e.is_regular_file()) made.push_back(e.path().string());
    // The iterator's order is unspecified. Sorted, "home" comes before "my config", as in the
    // expected list.
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{home + "/桌面/Tessaro.desktop",
                                              config + "/user-dirs.dirs"}));
}

TEST(UserFolders, WithoutHomeTheAccountsFolderAndNeverTheRoot) {
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    // Sent through the same function that homeFolder is compared with, so that a trailing slash in
    // the account's record does not make the two differ.
    const std::string accountHome = homeFolderFrom(account->pw_dir, nullptr);
    // Unset, empty and relative must all count as no home at all. The cast gives the list one
    // element type, which a bare nullptr beside the literals would not.
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative"}) {
        // Both XDG variables are unset as well, or the config and data folders would come from
        // them and say nothing about the home folder.
        const Environment env{
            {"HOME", home}, {"XDG_CONFIG_HOME", nullptr}, {"XDG_DATA_HOME", nullptr}};
        const std::string what = home ? std::string("HOME=") + home : "HOME unset";
        EXPECT_EQ(homeFolder(), accountHome) << what;
        EXPECT_EQ(configHome(), accountHome + "/.config") << what;
        EXPECT_EQ(dataHome(), accountHome + "/.local/share") << what;
        // rfind from position 0 is a test for a prefix. The last part can't be fixed here, because
        // the account's own user-dirs file may name its desktop folder.
        EXPECT_EQ(desktopFolder().rfind(accountHome + "/", 0), 0u)
            << what << ": " << desktopFolder();
    }
    // HOME wins when it is absolute, else the account's folder is taken, else nothing. Trailing
    // slashes go, so "/h//" gives "/h", but a home that is just "/" stays "/".
    const struct {
        const char* home;
        const char* account;
        std::string folder;
    } cases[] = {
        {"/h//", "/a", "/h"}, {nullptr, "/a/", "/a"}, {"", "", ""},
        {"x", nullptr, ""},   {"/", "/a", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(homeFolderFrom(c.home, c.account), c.folder);
    EXPECT_EQ(userFolderFrom(nullptr, "", ".config"), "");
    // A relative value is passed over and the default below home is used, giving "/h/.config".
    // With neither an absolute value nor a home the result is empty, not "/.config".
    EXPECT_EQ(userFolderFrom("rel", "/h", ".config"), "/h/.config");
    EXPECT_EQ(userFolderFrom("/x/", "", ".config"), "/x");
}

// The launcher shows the icon the install puts into the icon theme, at every size there.
TEST(DesktopEntries, TheLaunchersIconIsInstalled) {
    // Read back from the entry itself and not from kLauncherIcon, so the files are checked against
    // the name that a menu or desktop will really look up.
    const auto icon = IniText(launcherEntry("/usr/bin/tessaro")).value("Desktop Entry", "Icon");
    ASSERT_TRUE(icon);
    // For 16 the folder is "16x16", below hicolor. A missing size fails by itself and the loop
    // goes on, so one run names all the sizes that lack the icon.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_TRUE(fs::is_regular_file(std::string(TESSARO_RESOURCES_DIR) + "/hicolor/" + folder +
                                        "/apps/" + *icon + ".png"))
            << *icon << " at " << folder;
    }
}

} // namespace
} // namespace tessaro::entries
