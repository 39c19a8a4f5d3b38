#include "platform/SafeFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaro {
namespace {

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // Closes now, for the caller to check: on some file systems close reports a failed write.
    int close() {
        const int r = ::close(m_fd);
        m_fd = -1;
        return r;
    }

private:
    int m_fd;
};

FileRead failed(FileState state) { return {state, {}, false}; }

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A short write is how a full disk or a file size limit begins: try the rest, which
        // then reports the error.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that a write must replace: the path itself, or the end of its chain of links.
int resolveTarget(const std::string& path, std::string& target, struct stat& st, bool& exists) {
    target = path;
    exists = false;
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISLNK(st.st_mode)) {
        // A dangling link fails here: writing a new file in its place would lose the link.
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real) return errno;
        target = real;
        std::free(real);
        if (::stat(target.c_str(), &st) != 0) return errno;
    }
    if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    exists = true;
    return 0;
}

int createTemporary(const std::string& target, std::string& name) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = folderOf(target);
    const std::string base = target.substr(target.rfind('/') + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/." + base + "." + std::to_string(::getpid()) + "." +
               std::to_string(counter++);
        // 0666 lets the umask decide a new file's permissions, as for any other new file.
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

FileRead readRegularFile(const std::string& path, size_t limit) {
    struct stat st {};
    // Looked at before opening: opening a device may have effects of its own.
    if (::stat(path.c_str(), &st) != 0)
        return failed(errno == ENOENT ? FileState::Missing : FileState::Unreadable);
    if (!S_ISREG(st.st_mode)) return failed(FileState::Unreadable);
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return failed(errno == ENOENT ? FileState::Missing : FileState::Unreadable);
    // The path may have been replaced since stat.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return failed(FileState::Unreadable);
    FileRead r{FileState::Read, {}, false};
    char buf[16384];
    for (;;) {
        const size_t want = std::min(sizeof buf, limit + 1 - r.bytes.size());
        const ssize_t n = ::read(fd.get(), buf, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(FileState::Unreadable);
        if (n == 0) break;
        r.bytes.append(buf, static_cast<size_t>(n));
        if (r.bytes.size() > limit) {
            r.bytes.resize(limit);
            r.cut = true;
            break;
        }
    }
    return r;
}

int replaceFile(const std::string& path, std::string_view bytes) {
    std::string target, temporary;
    struct stat old {};
    bool exists = false;
    if (int err = resolveTarget(path, target, old, exists)) return err;
    Fd fd(createTemporary(target, temporary));
    if (fd.get() < 0) return errno;
    int err = 0;
    if (exists && ::fchmod(fd.get(), old.st_mode & 07777) != 0) err = errno;
    if (!err) err = writeAll(fd.get(), bytes);
    if (!err && ::fsync(fd.get()) != 0) err = errno;
    if (!err && fd.close() != 0) err = errno;
    if (!err && ::rename(temporary.c_str(), target.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(temporary.c_str());
        return err;
    }
    // The rename is done and cannot be taken back; syncing the folder only makes it durable
    // sooner, so its failure is no failed write.
    Fd folder(::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) ::fsync(folder.get());
    return 0;
}

} // namespace tessaro
