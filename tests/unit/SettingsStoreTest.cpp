// The settings file and the welcome file on disk: a full disk, unreadable and special files,
// links, values and where the folder is. Each test has its own HOME and XDG_CONFIG_HOME.
#include "platform/SettingsStore.h"

#include "engine/CalcState.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tessaro {
namespace {

namespace fs = std::filesystem;

// Runs `body` in a forked child and returns its exit code, so that a file size limit or another
// user stays out of the test process. A child that hangs is ended by an alarm (code 128 + 14).
int inChild(const std::function<int()>& body) {
    // fork copies stdio buffers that have not been written yet. Emptying them first leaves the
    // child no copy of the parent's text that it could print a second time.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(60);
        // _exit skips the exit handlers, the static destructors and the fixture's TearDown, so the
        // child cannot remove the folder the parent still has to look at. Only the low 8 bits of
        // the body's result reach the parent, so bodies return small codes.
        _exit(body());
    }
    int status = 0;
    // A failed fork or wait gives -1, which no exit code (0 to 255) and no signal code (128 and
    // up) can equal.
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void put(const std::string& path, const std::string& bytes) {
    // The stream is a temporary: it is flushed and closed when the statement ends, so the next
    // line can already read the file. Older content is cut off first, and a link at the path is
    // followed.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that is missing or cannot be opened gives an empty string, just as an empty file does.
// Tests that must tell these apart also look at names() or identity().
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// What lies at a path, without following a link: its kind and its inode.
std::pair<mode_t, ino_t> identity(const std::string& path) {
    struct stat st {};
    // Nothing at the path gives {0, 0}, which no existing file has as its kind. Comparing the
    // inode as well shows a file that was replaced by a rename, even where the new one has the
    // same content and mode.
    if (lstat(path.c_str(), &st) != 0) return {0, 0};
    return {st.st_mode & S_IFMT, st.st_ino};
}

// A file as the program writes it, every key with its default, plus a note of the user's.
std::string fullSettingsFile() {
    // The result is well over 64 bytes long, which the case of a write that stops half way depends
    // on. The user's note stands before the section, so a byte comparison also shows a lost
    // comment.
    const Settings defaults;
    size_t n = 0;
    const SettingKey* keys = settingKeys(&n);
    std::string text = "; mine\n[Setup]\n";
    for (size_t i = 0; i < n; ++i)
        text += std::string(keys[i].name) + "=" + storedSettingValue(defaults, keys[i]) + "\n";
    return text;
}

// SetUp builds a folder tree below a fresh temporary root and points the environment at it;
// TearDown removes the tree and puts the environment back. The helpers work on m_folder, so they
// may be used only after SetUp has filled it.
class SettingsStoreTest : public testing::Test {
protected:
    void SetUp() override {
        std::string dir = testing::TempDir() + "tessaro-settings-XXXXXX";
        // mkdtemp writes the final name over the X characters in the string's own buffer. m_root
        // is set only after it succeeds: TearDown also runs after a failed SetUp and then finds an
        // empty path, for which remove_all does nothing.
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        m_root = dir;
        // The old values are noted before setenv replaces them. A variable that was not set is
        // kept as nullopt, since an empty value is something else and would have to be restored as
        // such.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* v = std::getenv(name);
            m_environment.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
        setenv("HOME", m_root.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
        // configFolder reads the environment, so this has to follow both setenv calls. The check
        // after it stops the test before anything is written if the path lies outside the
        // temporary root.
        m_folder = configFolder();
        ASSERT_EQ(m_folder, m_root + "/config/Tessaro");
        fs::create_directories(m_folder);
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code, a folder that cannot be removed raises no exception, and the
        // environment below is restored in any case.
        fs::remove_all(m_root, ec);
        for (const auto& [name, value] : m_environment) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    // A new store for each call: what a test reads after a save comes from the disk and not from
    // an object that remembers it.
    SettingsStore store() const { return SettingsStore(m_folder); }
    std::string settingsPath() const { return m_folder + "/Lumeric.ini"; }
    std::string welcomePath() const { return m_folder + "/Ramblet.ini"; }
    // Lists every entry, hidden ones too, so a temporary or lock file that was left behind shows
    // up under any name. The order of a directory_iterator is unspecified, hence the sort before
    // lists are compared.
    std::vector<std::string> names() const {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(m_folder))
            v.push_back(e.path().filename().string());
        std::sort(v.begin(), v.end());
        return v;
    }
    // remove_all also takes the folders that some cases put in a file's place, and it removes a
    // link itself, never what the link leads to.
    void clearFolder() const {
        for (const auto& e : fs::directory_iterator(m_folder))
            fs::remove_all(e.path());
    }

    // The temporary root. Link targets are put here, outside m_folder, so that clearFolder and
    // names() do not touch or list them.
    std::string m_root;
    std::string m_folder;
    // Names with their values from before SetUp; nullopt means the variable was not set and has to
    // be unset again.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_environment;
};

// Each case runs its write in a child with a limit on file size, which stands in for the full
// disk. The parent then looks at the folder and repeats the write without the limit.
TEST_F(SettingsStoreTest, AFullDiskLeavesTheOldFileAndNoTemporaryFile) {
    const std::string original = fullSettingsFile();
    const struct {
        const char* what;
        bool welcome; // Ramblet.ini created at start, else a value stored in Lumeric.ini
        bool existing;
        // The largest size in bytes that a file may reach in the child. With 0 the first byte
        // fails; with 64 or 10 a part is written before the failure, so an incomplete temporary
        // file has to be cleaned up as well.
        rlim_t limit;
    } cases[] = {
        {"no byte can be written", false, true, 0},
        {"the write stops half way", false, true, 64},
        {"a first start on a full disk", false, false, 0},
        {"the welcome file cannot be created", true, false, 0},
        {"the welcome line stops half way", true, false, 10},
    };
    for (const auto& c : cases) {
        clearFolder();
        if (c.existing) put(settingsPath(), original);
        const int code = inChild([&] {
            // By default, going over the limit kills the process with SIGXFSZ. Ignored, the signal
            // leaves a write that fails with EFBIG, an error the store can report.
            std::signal(SIGXFSZ, SIG_IGN);
            // The hard limit is lowered too, and an ordinary user cannot raise it again. The limit
            // therefore has to be set in the child and not in the test process.
            const rlimit limit{c.limit, c.limit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
            if (c.welcome) {
                const SettingsStore::Welcome w = store().welcome();
                // The welcome line is still delivered when it cannot be stored. The codes tell the
                // failures apart: 1 for the welcome, 2 for the save, 3 for a limit that could not
                // be set.
                return !w.stored && w.line == kDefaultWelcome ? 0 : 1;
            }
            return store().save("Device_sound", "0") == SaveResult::WriteFailed ? 0 : 2;
        });
        EXPECT_EQ(code, 0) << c.what;
        EXPECT_EQ(names(),
                  c.existing ? std::vector<std::string>{"Lumeric.ini"} : std::vector<std::string>{})
            << c.what;
        if (c.existing) {
            EXPECT_EQ(slurp(settingsPath()), original) << c.what;
        }
        // Without the limit the same write succeeds: the limit was what failed it.
        if (c.welcome) {
            EXPECT_TRUE(store().welcome().stored) << c.what;
            EXPECT_EQ(slurp(welcomePath()), std::string(kDefaultWelcome) + "\n") << c.what;
        } else {
            EXPECT_EQ(store().save("Device_sound", "0"), SaveResult::Saved) << c.what;
        }
    }
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsNeverOverwritten) {
    const std::string original = "[Setup]\nDevice_sound=0\n";
    put(settingsPath(), original);
    // Root may read a file whatever its mode says, so mode 0200 would prove nothing there. An
    // ordinary user needs no change of account, and nobody stays null.
    const passwd* nobody = geteuid() == 0 ? getpwnam("nobody") : nullptr;
    if (geteuid() == 0 && !nobody)
        GTEST_SKIP() << "permissions do not hold for root, and there is no user nobody to run as";
    // As root, the check runs as nobody in a folder that nobody owns.
    if (nobody) {
        // The folders above the file change owner as well: mkdtemp creates the root with mode
        // 0700, and nobody could not even pass through it otherwise.
        for (const std::string& p : {m_root, m_root + "/config", m_folder, settingsPath()})
            ASSERT_EQ(chown(p.c_str(), nobody->pw_uid, nobody->pw_gid), 0) << p;
    }
    // The file can be written but not read. A store that only tried to write would succeed and
    // lose the lines it could not see.
    ASSERT_EQ(chmod(settingsPath().c_str(), 0200), 0);
    const int code = inChild([&] {
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups. Code 10 keeps this failure apart from those of the store, and the test is then
        // skipped.
        if (nobody && (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
                       setuid(nobody->pw_uid) != 0))
            return 10;
        Settings s;
        // The file says 0 and the default is 1, so a true Device_sound shows that nothing was
        // taken from the file.
        if (store().load(s) || !s.Device_sound) return 1;
        if (store().save("Device_sound", "1") != SaveResult::Unreadable) return 2;
        return 0;
    });
    if (code == 10) GTEST_SKIP() << "could not change to the user nobody";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(slurp(settingsPath()), original);
    struct stat st {};
    ASSERT_EQ(stat(settingsPath().c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions with the setuid, setgid and
    // sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0200u);
    EXPECT_EQ(names(), std::vector<std::string>{"Lumeric.ini"});
}

TEST_F(SettingsStoreTest, SpecialFilesCountAsUnreadableAndStayAsTheyAre) {
    const struct {
        const char* what;
        // Creates the special file at the given path. The ASSERT macros return without a value, so
        // these functions must return void; a failure leaves only the function and not the test.
        std::function<void(const std::string&)> make;
        bool welcomeToo; // a huge regular file is a fine welcome file: only its start is read
    } cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, true},
        {"a link to /dev/zero",
         [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }, true},
        {"a folder", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0755), 0); }, true},
        {"a file beyond the size cap",
         [](const std::string& p) {
             // The two lines before the padding take 8 + 15 = 23 bytes, so the file is 23 bytes
             // over the cap. The setting stands at its start: a store that read just the first
             // part would turn the sound off and be caught by the load check.
             put(p, "[Setup]\nDevice_sound=0\n" + std::string(kSettingsFileCap, ';'));
         },
         false},
    };
    for (const auto& c : cases) {
        clearFolder();
        c.make(settingsPath());
        if (c.welcomeToo) c.make(welcomePath());
        const auto settingsBefore = identity(settingsPath());
        const auto welcomeBefore = identity(welcomePath());
        // Opening a FIFO that has no writer can block, and /dev/zero never ends. In a child, the
        // alarm turns such a hang into code 142 and the remaining cases still run.
        const int code = inChild([&] {
            Settings s;
            if (store().load(s) || !s.Device_sound) return 1;
            if (store().save("Device_sound", "0") != SaveResult::Unreadable) return 2;
            const SettingsStore::Welcome w = store().welcome();
            // stored is expected to be true although the line is the default, so it does not say
            // that the line came from the file.
            if (c.welcomeToo && (w.line != kDefaultWelcome || !w.stored)) return 3;
            return 0;
        });
        EXPECT_EQ(code, 0) << c.what;
        EXPECT_EQ(identity(settingsPath()), settingsBefore) << c.what;
        if (c.welcomeToo) {
            EXPECT_EQ(identity(welcomePath()), welcomeBefore) << c.what;
        }
    }
}

TEST_F(SettingsStoreTest, ALinkIsNeverWrittenThrough) {
    // The link may lead anywhere: to a user's notes, or to a system file when run as root.
    const std::string target = m_root + "/notes.txt";
    put(target, "[Setup]\nDevice_sound=1\n");
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    ASSERT_EQ(symlink(target.c_str(), settingsPath().c_str()), 0);
    Settings s;
    store().load(s);
    EXPECT_TRUE(s.Device_sound);
    EXPECT_EQ(store().save("Device_sound", "0"), SaveResult::WriteFailed);
    // A save that renames a new file over the path would leave a regular file here, even with the
    // target untouched.
    EXPECT_EQ(identity(settingsPath()).first, static_cast<mode_t>(S_IFLNK));
    EXPECT_EQ(slurp(target), "[Setup]\nDevice_sound=1\n");
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // A link to nowhere is no file to create either.
    clearFolder();
    // The folder unmounted is never created, so both links lead nowhere. A store that made missing
    // folders on its way would create it, which the last check would show.
    const std::string nowhere = m_root + "/unmounted/Lumeric.ini";
    ASSERT_EQ(symlink(nowhere.c_str(), settingsPath().c_str()), 0);
    ASSERT_EQ(symlink(nowhere.c_str(), welcomePath().c_str()), 0);
    EXPECT_EQ(store().save("Device_sound", "0"), SaveResult::WriteFailed);
    EXPECT_FALSE(store().welcome().stored);
    EXPECT_EQ(identity(settingsPath()).first, static_cast<mode_t>(S_IFLNK));
    EXPECT_EQ(identity(welcomePath()).first, static_cast<mode_t>(S_IFLNK));
    EXPECT_FALSE(fs::exists(m_root + "/unmounted"));
}

TEST_F(SettingsStoreTest, AReadOnlyFileStaysAsTheUserMadeIt) {
    // Mode 444 in a folder that can be written: root could replace it too, and must not.
    const std::string original = "[Setup]\nDevice_sound=1\n";
    put(settingsPath(), original);
    ASSERT_EQ(chmod(settingsPath().c_str(), 0444), 0);
    // Replacing a file by a rename needs write permission on the folder, not on the file, so mode
    // 444 alone would not prevent it. The inode shows whether that happened.
    const auto before = identity(settingsPath());
    EXPECT_EQ(store().save("Device_sound", "0"), SaveResult::WriteFailed);
    EXPECT_EQ(identity(settingsPath()), before);
    EXPECT_EQ(slurp(settingsPath()), original);
    struct stat st {};
    ASSERT_EQ(stat(settingsPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(names(), std::vector<std::string>{"Lumeric.ini"});
    Settings s;
    store().load(s);
    EXPECT_TRUE(s.Device_sound);
}

TEST_F(SettingsStoreTest, TwoProcessesSavingAtOnceLoseNoChange) {
    // Each saves keys of its own, so every lost read-modify-rename leaves a key missing.
    constexpr int kSaves = 300;
    put(settingsPath(), "[Setup]\n");
    // The same precaution as in inChild, which cannot be used here: it waits for its child, and
    // these two have to run at the same time.
    std::fflush(nullptr);
    std::vector<pid_t> children;
    for (const char* prefix : {"A", "B"}) {
        const pid_t pid = fork();
        if (pid == 0) {
            // A child stuck waiting for the other is ended by the alarm. It has then not exited
            // normally, and the check on its status fails.
            alarm(120);
            int failed = 0;
            for (int i = 0; i < kSaves; ++i)
                if (store().save(prefix + std::to_string(i), std::to_string(i)) !=
                    SaveResult::Saved)
                    ++failed;
            // The count itself is not the exit code: only 8 bits survive, so 256 failures out of
            // 300 would look like none.
            _exit(failed == 0 ? 0 : 1);
        }
        ASSERT_GT(pid, 0);
        children.push_back(pid);
    }
    // Both children must have ended before the file is read, or keys still to be written would
    // count as missing.
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The final file should hold A0 to A299 and B0 to B299, 600 keys, each with its own index as
    // the value.
    const IniText file(slurp(settingsPath()));
    int missing = 0;
    for (const char* prefix : {"A", "B"})
        for (int i = 0; i < kSaves; ++i)
            if (file.value("Setup", prefix + std::to_string(i)) != std::to_string(i)) ++missing;
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(names(), std::vector<std::string>{"Lumeric.ini"});
}

TEST_F(SettingsStoreTest, AnOverlongLineLosesOnlyItsOwnKey) {
    // The value is 10 << 20 = 10,485,760 nines. The file as a whole has to stay below
    // kSettingsFileCap, since a larger one counts as unreadable and no save would succeed.
    const std::string huge = "Device_gs_0=" + std::string(10 << 20, '9');
    const std::string head = "[Setup]\nDevice_sound=0\n";
    // The leading line break ends the long line, so head, huge and tail can be joined again for
    // the comparisons below.
    const std::string tail = "\nDevice_angle=0\nDevice_gs1600=2000\n";
    put(settingsPath(), head + huge + tail);
    Settings s;
    store().load(s);
    EXPECT_FALSE(s.Device_sound);
    EXPECT_FALSE(s.Device_angle);
    EXPECT_EQ(s.Device_gs1600, "2000");
    // The value is dropped as a whole and not cut short: the key has its empty default, while the
    // keys after it are read.
    EXPECT_EQ(s.Device_gs_0, "");
    // Another key changes and the long line stays as it was; its own key replaces it.
    EXPECT_EQ(store().save("Device_sound", "1"), SaveResult::Saved);
    EXPECT_EQ(slurp(settingsPath()), "[Setup]\nDevice_sound=1\n" + huge + tail);
    EXPECT_EQ(store().save("Device_gs_0", "300"), SaveResult::Saved);
    EXPECT_EQ(slurp(settingsPath()), "[Setup]\nDevice_sound=1\nDevice_gs_0=300" + tail);
}

TEST_F(SettingsStoreTest, AStrayByteGarblesNoUtf8Value) {
    // One byte that is no UTF-8 (a GBK line the user pasted, half a character...).
    put(settingsPath(), "[Setup]\n; \xB0\nDevice_gs_0=社保500\nDevice_gs1600=\xC4\xE3\n");
    Settings s;
    store().load(s);
    EXPECT_EQ(s.Device_gs_0, "社保500");
    EXPECT_EQ(s.Device_gs1600, "你");
    // A changed UTF-8 value stays UTF-8, a GBK one GBK.
    EXPECT_EQ(store().save("Device_gs_0", "社保600"), SaveResult::Saved);
    EXPECT_EQ(store().save("Device_gs1600", "你好"), SaveResult::Saved);
    EXPECT_EQ(slurp(settingsPath()),
              "[Setup]\n; \xB0\nDevice_gs_0=社保600\nDevice_gs1600=\xC4\xE3\xBA\xC3\n");
    store().load(s);
    EXPECT_EQ(s.Device_gs_0, "社保600");
    EXPECT_EQ(s.Device_gs1600, "你好");
}

TEST_F(SettingsStoreTest, AChangedFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
    put(settingsPath(), "[Setup]\n");
    // An unusual mode: a new file under the common umask 022 would get 0644, so 0604 afterwards
    // means it was carried over from the old file.
    ASSERT_EQ(chmod(settingsPath().c_str(), 0604), 0);
    EXPECT_EQ(store().save("Device_sound", "0"), SaveResult::Saved);
    struct stat st {};
    ASSERT_EQ(stat(settingsPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);

    // The umask belongs to the whole process, so it is put back before any ASSERT can leave the
    // test. A new file gets 0666 without the bits of 027, which is 0640.
    const mode_t old = umask(027);
    EXPECT_TRUE(store().welcome().stored);
    umask(old);
    ASSERT_EQ(stat(welcomePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(SettingsStoreTest, TheFirstOccurrenceIsReadAndWrittenAndNumbersCountByTheirSign) {
    // The numbers have 20 digits or more, beyond 64 bits. Device_1000 is off by default and
    // Device_ESC_exit on, so both results below must come from the file. The second section keeps
    // Device_sound=1, which would win if the last occurrence counted.
    put(settingsPath(), "[Setup]\nDevice_sound=1\nDevice_1000=99999999999999999999\nDevice_angle=-"
                        "99999999999999999999\n"
                        "Device_ESC_exit=0000000000000000000000\n[Setup]\nDevice_sound=1\n");
    EXPECT_EQ(store().save("Device_sound", "0"), SaveResult::Saved);
    Settings s;
    // load fills in the values it finds and still returns false while this one key is absent.
    // Saving the key is enough to make it return true.
    EXPECT_FALSE(store().load(s)); // no Device_AutoCopyTo
    EXPECT_FALSE(s.Device_sound);
    EXPECT_TRUE(s.Device_1000);
    EXPECT_TRUE(s.Device_angle);
    EXPECT_FALSE(s.Device_ESC_exit);
    EXPECT_EQ(store().save("Device_AutoCopyTo", "0"), SaveResult::Saved);
    EXPECT_TRUE(store().load(s));
}

TEST_F(SettingsStoreTest, TheWelcomeLineIsTheFirstLineOfTheUsersOwn) {
    const std::string fallback = kDefaultWelcome;
    // Each file is given with the line expected from it. C4 E3 BA C3 with CRLF is read as GBK,
    // loses its line end and comes out as the UTF-8 bytes E4 BD A0 E5 A5 BD. A line of
    // kWelcomeLineCap bytes is taken whole; one byte more gives the default and not a shortened
    // line.
    const struct {
        const char* what;
        std::string file;
        std::string line;
    } cases[] = {
        {"a line of the user's", "\xE4\xBD\xA0\xE5\xA5\xBD\nsecond\n", "\xE4\xBD\xA0\xE5\xA5\xBD"},
        {"another version's welcome",
         "\xE6\xAC\xA2\xE8\xBF\x8E\xE4\xBD\xBF\xE7\x94\xA8Tessaro V1.0\n", fallback},
        {"a GBK line", "\xC4\xE3\xBA\xC3\r\n", "\xE4\xBD\xA0\xE5\xA5\xBD"},
        {"a byte order mark and CRLF", "\xEF\xBB\xBFhello\r\nx", "hello"},
        {"a UTF-8 line before a GBK one", "hello \xE4\xBD\xA0\n\xC4\xE3\n", "hello \xE4\xBD\xA0"},
        {"an empty first line", "\nsecond\n", fallback},
        {"a line as long as a welcome line can be", std::string(kWelcomeLineCap, 'w'),
         std::string(kWelcomeLineCap, 'w')},
        {"a line one byte longer", std::string(kWelcomeLineCap + 1, 'w') + "\n", fallback},
        {"a 10 MB line", std::string(10 << 20, 'w'), fallback},
    };
    for (const auto& c : cases) {
        put(welcomePath(), c.file);
        const SettingsStore::Welcome w = store().welcome();
        EXPECT_EQ(w.line, c.line) << c.what;
        EXPECT_TRUE(w.stored) << c.what;
        // Even where the default is shown instead, the user's file keeps its bytes. Only a missing
        // file is created, as the last lines check.
        EXPECT_EQ(slurp(welcomePath()), c.file) << c.what;
    }
    fs::remove(welcomePath());
    EXPECT_EQ(store().welcome().line, fallback);
    EXPECT_EQ(slurp(welcomePath()), fallback + "\n");
}

TEST_F(SettingsStoreTest, TheFolderComesFromTheEnvironmentOrTheAccount) {
    // An absolute xdg wins and takes no .config; a relative or empty one is passed over. Next
    // comes home with .config, and the account only where home is null or empty. Slashes at the
    // end are dropped: "/x//" gives "/x/Tessaro". An empty result means there is no folder.
    const struct {
        const char* xdg;
        const char* home;
        const char* account;
        std::string folder;
    } cases[] = {
        {"/x", "/h", "/a", "/x/Tessaro"},
        {"/x//", nullptr, nullptr, "/x/Tessaro"},
        {"relative", "/h/", "/a", "/h/.config/Tessaro"},
        {"", "/h", "/a", "/h/.config/Tessaro"},
        {nullptr, nullptr, "/a", "/a/.config/Tessaro"},
        {nullptr, "", "/a", "/a/.config/Tessaro"},
        {nullptr, "/", "/a", "/.config/Tessaro"},
        {nullptr, nullptr, nullptr, ""},
        {nullptr, "h", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(configFolderFrom(c.xdg, c.home, c.account), c.folder)
            << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-") << " "
            << (c.account ? c.account : "-");

    // With neither variable, the account's home folder: never the file-system root.
    unsetenv("HOME");
    // TearDown sets both variables again, so removing them here does not reach other tests.
    unsetenv("XDG_CONFIG_HOME");
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(configFolder(), configFolderFrom(nullptr, nullptr, account->pw_dir));

    // No folder at all: the defaults, and every write fails.
    const SettingsStore none("");
    Settings s;
    EXPECT_FALSE(none.load(s));
    EXPECT_EQ(none.save("Device_sound", "0"), SaveResult::WriteFailed);
    EXPECT_FALSE(none.welcome().stored);
    EXPECT_EQ(none.welcome().line, kDefaultWelcome);
}

} // namespace
} // namespace tessaro
