#pragma once
// Reading and replacing small files without ever losing the old content: plain C++ and POSIX.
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

// Replaces the file with `bytes` through a temporary file in the same folder that is written,
// synced and renamed into place; a link is kept and its target replaced. The old file keeps
// its permissions. On any error the old file stays as it was, no temporary file is left, and
// the errno of the failed step is returned; 0 on success.
int replaceFile(const std::string& path, std::string_view bytes);

} // namespace tessaro
