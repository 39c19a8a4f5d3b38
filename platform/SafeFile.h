#pragma once
// Reading and replacing small files without ever losing the old content or writing through a
// link: plain C++ and POSIX.
#include <cstddef>
#include <string>
#include <string_view>

namespace tessaro {

enum class FileState { Read, Missing, Unreadable };

struct FileRead {
    FileState state = FileState::Missing;
    std::string bytes;
    bool cut = false; // the file holds more than the limit
};

// Reads at most `limit` bytes of a regular file. Anything else (a folder, a FIFO, a device, a
// file without read permission) is Unreadable and never read from, so a FIFO cannot block the
// caller and /dev/zero cannot fill the memory.
FileRead readRegularFile(const std::string& path, size_t limit);

// What a write does with a symbolic link found at the path. The link is never followed: its
// target may be any file of the user's, or a system file when the program runs as root.
enum class AtLink {
    Refuse,  // the write fails with ELOOP and the link stays
    Replace, // the link itself gives way to the new file; its target is not touched
};

struct WriteOptions {
    AtLink atLink = AtLink::Refuse;
    bool runnable = false; // execute permission wherever there is read permission
};

// Replaces the file with `bytes` through a temporary file in the same folder that is written,
// synced and renamed into place. The old file keeps its permissions (and its owner, for root);
// a file without write permission is the user's choice and is not replaced (EACCES). On any
// error the old file stays as it was, no temporary file is left, and the errno of the failed
// step is returned; 0 on success.
int replaceFile(const std::string& path, std::string_view bytes, WriteOptions options = {});

// Replaces whatever is at `path` with a symbolic link to `target`, by rename. 0 or an errno.
int replaceWithLink(const std::string& path, const std::string& target);

// Removes the file or link at `path` (never what a link points to). 0 or an errno; a missing
// file is no error.
int removeFile(const std::string& path);

// Creates `folder` and the folders above it that are missing (mode 0700 for the ones it makes,
// as they lie in the user's own folders). 0, or the errno of the failed step (ENOTDIR when a
// part is no folder).
int makeFolders(const std::string& folder);

// Serialises the writers of the files in one folder, across processes: an advisory lock on the
// folder, held for a read-modify-rename. Waits at most about two seconds for another holder.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // 0 when held (or when the file system has no locks to offer), else an errno.
    int error() const { return m_error; }

private:
    int m_fd = -1;
    int m_error = 0;
};

// The folder part of a path ("." for a bare name).
std::string folderOf(const std::string& path);

} // namespace tessaro
