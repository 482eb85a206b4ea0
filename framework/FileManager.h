#pragma once
// Saved files in the player's data folder, and the encoding they use.
//
// A saved file is the UTF-8 byte-order mark, then the standard Base64 (padded, one line, no line
// end) of the UTF-8 text. A write never touches the old file until the new one is complete on
// disk: the bytes go to a temporary file beside it, which is synced and renamed over it.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

class Base64 {
public:
    // Standard alphabet (A-Z a-z 0-9 + /), padded with '='.
    static std::string Encode(std::string_view bytes);
    // nullopt when the text is not padded standard Base64; blanks and line breaks are skipped.
    static std::optional<std::string> Decode(std::string_view text);
};

class FileManager {
public:
    // The folder of saved files; "./data" until the player sets it (--data-dir).
    static void SetDataFolder(std::filesystem::path folder);
    static const std::filesystem::path& DataFolder();
    // The path of a saved file: the data folder and the plain file name.
    static std::filesystem::path PathOf(std::string_view fileName);

    // Encodes and writes the text, replacing the old file only once the new one is on disk.
    // False, with an error entry, on any failure (the old file then stays as it was).
    static bool WriteFile(const std::string& fileName, const std::string& text);
    // The decoded text; "" when the file does not exist, and "" with an error entry when it
    // cannot be read or decoded.
    static std::string ReadFile(const std::string& fileName);
    // Deletes the file when it exists; a failure gives an error entry.
    static void DeleteFile(const std::string& fileName);

    enum class ReadStatus { Missing, Ok, Failed };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::string text;   // the decoded text when Ok
        std::string error;  // what went wrong when Failed
    };
    // ReadFile that tells a missing file from a broken one; logs nothing.
    static ReadResult TryReadFile(const std::string& fileName);

    // Moves a file that could not be used out of the way, to fileName + ".bad" (or ".bad1",
    // ".bad2", ... when taken), so that a later write does not destroy it. Logs what it did.
    // The new path, or nullopt when there was no file or it could not be moved.
    static std::optional<std::filesystem::path> KeepAside(const std::string& fileName);

    // Test seam: runs once the temporary file is complete and synced, just before it replaces
    // the old file; returning false abandons the write there, as a crash would.
    using ReplaceHook = std::function<bool(const std::filesystem::path& tempFile)>;
    static void SetBeforeReplaceHook(ReplaceHook hook);

    // The settings file encoding itself.
    static std::string Encode(std::string_view text);
    // nullopt when the bytes are not (an optional byte-order mark and) Base64.
    static std::optional<std::string> Decode(std::string_view bytes);
};

}  // namespace tessaly
