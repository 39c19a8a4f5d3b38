#include "platform/SafeFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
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

// What lies at the path itself, a link not followed. `exists` is false when nothing does, or
// when a link is there that the write may replace.
int inspect(const std::string& path, AtLink atLink, struct stat& st, bool& exists) {
    exists = false;
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISLNK(st.st_mode)) return atLink == AtLink::Replace ? 0 : ELOOP;
    if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    // Root may write anything: the permission bits alone say what the user wants.
    if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) return EACCES;
    exists = true;
    return 0;
}

int createTemporary(const std::string& path, std::string& name) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = folderOf(path);
    const std::string base = path.substr(path.rfind('/') + 1);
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

void syncFolder(const std::string& path) {
    // The rename is done and cannot be taken back; syncing the folder only makes it durable
    // sooner, so its failure is no failed write.
    Fd folder(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) ::fsync(folder.get());
}

} // namespace

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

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
    r.bytes.reserve(std::min(static_cast<size_t>(st.st_size), limit) + 1);
    char buf[65536];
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

int replaceFile(const std::string& path, std::string_view bytes, WriteOptions options) {
    struct stat old {};
    bool exists = false;
    if (int err = inspect(path, options.atLink, old, exists)) return err;
    std::string temporary;
    Fd fd(createTemporary(path, temporary));
    if (fd.get() < 0) return errno;
    int err = 0;
    struct stat fresh {};
    if (::fstat(fd.get(), &fresh) != 0) err = errno;
    mode_t mode = (exists ? old.st_mode : fresh.st_mode) & 07777;
    if (options.runnable) mode |= (mode & 0444) >> 2;
    if (!err && mode != (fresh.st_mode & 07777) && ::fchmod(fd.get(), mode) != 0) err = errno;
    // Root changing a user's file leaves it the user's.
    if (!err && exists && ::geteuid() == 0 &&
        (old.st_uid != fresh.st_uid || old.st_gid != fresh.st_gid) &&
        ::fchown(fd.get(), old.st_uid, old.st_gid) != 0)
        err = errno;
    if (!err) err = writeAll(fd.get(), bytes);
    if (!err && ::fsync(fd.get()) != 0) err = errno;
    if (!err && fd.close() != 0) err = errno;
    // rename never follows a link at its destination: a link there is replaced, not written to.
    if (!err && ::rename(temporary.c_str(), path.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(temporary.c_str());
        return err;
    }
    syncFolder(path);
    return 0;
}

int replaceWithLink(const std::string& path, const std::string& target) {
    static std::atomic<unsigned> counter{0};
    const std::string base = path.substr(path.rfind('/') + 1);
    std::string temporary;
    for (int attempt = 0;; ++attempt) {
        temporary = folderOf(path) + "/." + base + "." + std::to_string(::getpid()) + ".l" +
                    std::to_string(counter++);
        if (::symlink(target.c_str(), temporary.c_str()) == 0) break;
        if (errno != EEXIST || attempt == 100) return errno;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        return err;
    }
    syncFolder(path);
    return 0;
}

int removeFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errno;
    syncFolder(path);
    return 0;
}

int makeFolders(const std::string& folder) {
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

FolderLock::FolderLock(const std::string& folder) {
    m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
        m_error = errno;
        return;
    }
    // Another writer holds it for one read-modify-rename, a few milliseconds; a holder that
    // never lets go must not hang the window.
    const timespec pause{0, 2'000'000};
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) return;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            // A file system without locks (some network ones) leaves the writers as they were.
            if (errno != ENOLCK && errno != EINVAL && errno != EOPNOTSUPP && errno != EBADF)
                m_error = errno;
            return;
        }
        ::nanosleep(&pause, nullptr);
    }
    m_error = EWOULDBLOCK;
}

FolderLock::~FolderLock() {
    if (m_fd >= 0) ::close(m_fd); // closing lets go of the lock
}

} // namespace tessaro
