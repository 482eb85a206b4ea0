#pragma once
// Whole files of outside bytes: reads that never block on a pipe or device and never take a
// folder for a file, and writes that replace a file only once the new bytes are on disk.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tessaly::Files {

enum class ReadStatus { Missing, Ok, Failed };

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;  // the whole file when Ok
    std::string error;  // what went wrong when Failed
};

// Reads a regular file whole. Missing when nothing is at path; Failed for a folder, a pipe, a
// device or any other non-regular file, for a file over maxBytes, and on a read error.
ReadResult ReadRegular(const std::filesystem::path& path, size_t maxBytes = size_t{1} << 30);

// Writes bytes to a new file (mode 0600) and syncs it; "" on success, else the failure.
std::string WriteSynced(const std::filesystem::path& path, std::string_view bytes);

// Runs once the temporary file is complete and synced, just before it replaces the old file;
// returning false abandons the write there.
using BeforeReplace = std::function<bool(const std::filesystem::path& tempFile)>;

// Writes bytes to path + ".tmp", syncs it and renames it over path, so path holds either the
// old or the new bytes, never a part. "" on success, else the failure (the temporary file is
// then removed and the old file left as it was).
std::string Replace(const std::filesystem::path& path, std::string_view bytes,
                    const BeforeReplace& beforeReplace = {});

}  // namespace tessaly::Files
