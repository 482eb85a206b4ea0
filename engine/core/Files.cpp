/*
 * Reads and writes whole files through POSIX descriptors, reporting failures as text rather than
 * exceptions for the system calls made here. ReadRegular opens first and then judges the open
 * descriptor, before copying its bytes in blocks. Replace builds on WriteSynced: the new bytes are
 * written and synced under a temporary name, the optional callback may still refuse them, and only
 * then does a rename put them in place, followed by a sync of the folder.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tessaly::Files {
namespace {

std::string Errno() {
    return std::strerror(errno);
}

// Makes a finished rename durable; a folder that cannot be synced is not worth failing for.
void SyncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

ReadResult ReadRegular(const std::filesystem::path& path, size_t maxBytes) {
    ReadResult result;
    auto fail = [&](std::string why) {
        result.status = ReadStatus::Failed;
        result.error = std::move(why);
        result.bytes.clear();
        return result;
    };
    // Non-blocking, so a named pipe in the file's place cannot stall the open; the type is
    // checked on the opened descriptor, so nothing can be swapped in between.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // The status is still its default, Missing, so an absent file is told apart from one that
        // failed.
        if (errno == ENOENT) return result;
        return fail("cannot open the file: " + Errno());
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // The text is taken before close, which may overwrite errno.
        std::string why = "cannot examine the file: " + Errno();
        ::close(fd);
        return fail(why);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file");
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail("the file is larger than " + std::to_string(maxBytes) + " bytes");
    }
    result.bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            std::string why = "cannot read the file: " + Errno();
            ::close(fd);
            return fail(why);
        }
        if (n == 0) break;
        // The file may grow after fstat, so the limit is checked again against the bytes actually
        // read.
        if (result.bytes.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            return fail("the file is larger than " + std::to_string(maxBytes) + " bytes");
        }
        result.bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    result.status = ReadStatus::Ok;
    return result;
}

std::string WriteSynced(const std::filesystem::path& path, std::string_view bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return Errno();
    std::string error;
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Errno();
            break;
        }
        // A write may take fewer bytes than asked: if 60 of 100 are taken, the next pass starts at
        // byte 60 with 40 left.
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Skipped after a failed write, so the first error is the one reported; close below still runs
    // either way.
    if (error.empty() && ::fsync(fd) != 0) error = Errno();
    if (::close(fd) != 0 && error.empty()) error = Errno();
    return error;
}

std::string Replace(const std::filesystem::path& path, std::string_view bytes,
                    const BeforeReplace& beforeReplace) {
    std::filesystem::path temp = path;
    // The temporary file sits in the target's own folder, because rename cannot move a file across
    // file systems.
    temp += ".tmp";
    std::error_code ec;
    if (std::string error = WriteSynced(temp, bytes); !error.empty()) {
        std::filesystem::remove(temp, ec);
        return error;
    }
    if (beforeReplace && !beforeReplace(temp)) {
        std::filesystem::remove(temp, ec);
        return "the write was abandoned before replacing the old file";
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        std::string error = Errno();
        std::filesystem::remove(temp, ec);
        return error;
    }
    SyncFolder(path.parent_path());
    return {};
}

}  // namespace tessaly::Files
