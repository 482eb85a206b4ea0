/*
 * Stores texts as Base64 files in one data folder and reads them back. WriteFile encodes the text
 * and hands it to Files::Replace; TryReadFile reads the bytes, decodes them and reports a status,
 * which ReadFile turns into a plain text plus a log entry. The operations that touch the disk
 * first check the name with IsPlainName, as PathOf itself does not. The folder and the replace
 * hook are shared by the whole program and are not locked.
 */
#include "framework/FileManager.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace tessaly {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A saved file holds a few hundred keys; anything this big is not one of ours.
constexpr size_t kMaxSavedFileBytes = size_t{64} << 20;

// The value 0 to 63 of a Base64 letter, the inverse of indexing kAlphabet; -1 for any other
// character, '=' included, so padding has to be dealt with before calling this.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::filesystem::path& Folder() {
    // A static inside the function is built on first use, so the folder can be asked for even
    // while other globals are being set up.
    static std::filesystem::path folder = "./data";
    return folder;
}

FileManager::ReplaceHook& BeforeReplace() {
    static FileManager::ReplaceHook hook;
    return hook;
}

// Saved files are plain names inside the data folder; nothing may point elsewhere.
bool IsPlainName(std::string_view name) {
    // A separator in the name would let the joined path leave the folder. The length 3 is given
    // because the last character of the set is a NUL, at which a view made from the bare literal
    // would end.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace

// --- Base64 ---

std::string Base64::Encode(std::string_view bytes) {
    std::string out;
    // Four characters for every three bytes begun: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes form one 24-bit number, which is cut into four 6-bit indexes: "Man" becomes
        // "TWFu". The casts to uint8_t keep a byte of 0x80 or more from being sign-extended over
        // its neighbours.
        uint32_t v = static_cast<uint8_t>(bytes[i]) << 16 |
                     static_cast<uint8_t>(bytes[i + 1]) << 8 | static_cast<uint8_t>(bytes[i + 2]);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes are left, and the missing ones count as zero bits: "M" becomes "TQ=="
        // and "Ma" becomes "TWE=".
        uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean += c;
    // Checked after the blanks are gone, so line breaks do not count. Unpadded text fails here,
    // while an empty text passes and decodes to an empty string.
    if (clean.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    if (!clean.empty() && clean.back() == '=') ++padding;
    if (clean.size() >= 2 && clean[clean.size() - 2] == '=') ++padding;
    std::string out;
    out.reserve(clean.size() / 4 * 3);
    for (size_t i = 0; i < clean.size(); i += 4) {
        bool last = i + 4 == clean.size();
        uint32_t v = 0;
        for (size_t j = 0; j < 4; ++j) {
            char c = clean[i + j];
            int s;
            // '=' counts as zero bits only in the closing places of the last group. In "T=Q=" the
            // padding is 1, so the '=' at place 1 goes to Sextet and the text is refused.
            if (c == '=' && last && j >= 4 - padding) {
                s = 0;
            } else {
                s = Sextet(c);
                if (s < 0) return std::nullopt;
            }
            v = v << 6 | static_cast<uint32_t>(s);
        }
        out += static_cast<char>(v >> 16 & 0xFF);
        // Padding tells how many of the last three bytes are real: "TWE=" has one '=', so 'M' and
        // 'a' are kept and the third byte is dropped.
        if (!last || padding < 2) out += static_cast<char>(v >> 8 & 0xFF);
        if (!last || padding < 1) out += static_cast<char>(v & 0xFF);
    }
    return out;
}

// --- FileManager ---

void FileManager::SetDataFolder(std::filesystem::path folder) {
    Folder() = std::move(folder);
}

const std::filesystem::path& FileManager::DataFolder() {
    return Folder();
}

std::filesystem::path FileManager::PathOf(std::string_view fileName) {
    return Folder() / std::string(fileName);
}

std::string FileManager::Encode(std::string_view text) {
    return std::string(kByteOrderMark) + Base64::Encode(text);
}

std::optional<std::string> FileManager::Decode(std::string_view bytes) {
    // The mark is optional when reading, but it must go before decoding, since its bytes are not
    // Base64 letters.
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    return Base64::Decode(bytes);
}

bool FileManager::WriteFile(const std::string& fileName, const std::string& text) {
    auto fail = [&](const std::string& why) {
        Log::Error("FileManager: cannot write " + fileName + ": " + why);
        return false;
    };
    if (!IsPlainName(fileName)) return fail("not a plain file name");
    std::error_code ec;
    std::filesystem::create_directories(Folder(), ec);
    if (ec) return fail(ec.message());

    // An empty text from Files::Replace means success.
    if (std::string error = Files::Replace(PathOf(fileName), Encode(text), BeforeReplace());
        !error.empty())
        return fail(error);
    return true;
}

FileManager::ReadResult FileManager::TryReadFile(const std::string& fileName) {
    ReadResult result;
    if (!IsPlainName(fileName)) {
        result.status = ReadStatus::Failed;
        result.error = "not a plain file name";
        return result;
    }
    Files::ReadResult file = Files::ReadRegular(PathOf(fileName), kMaxSavedFileBytes);
    // The result still has its default status, Missing.
    if (file.status == Files::ReadStatus::Missing) return result;
    if (file.status == Files::ReadStatus::Failed) {
        result.status = ReadStatus::Failed;
        result.error = file.error;
        return result;
    }
    std::optional<std::string> text = Decode(file.bytes);
    if (!text) {
        result.status = ReadStatus::Failed;
        result.error = "the file is not Base64";
        return result;
    }
    result.status = ReadStatus::Ok;
    result.text = std::move(*text);
    return result;
}

std::string FileManager::ReadFile(const std::string& fileName) {
    ReadResult r = TryReadFile(fileName);
    // A missing file is no error: it falls through and returns the empty text without a log entry.
    if (r.status == ReadStatus::Failed) {
        Log::Error("FileManager: cannot read " + fileName + ": " + r.error);
        return {};
    }
    return r.text;
}

void FileManager::DeleteFile(const std::string& fileName) {
    if (!IsPlainName(fileName)) {
        Log::Error("FileManager: cannot delete " + fileName + ": not a plain file name");
        return;
    }
    std::error_code ec;
    std::filesystem::remove(PathOf(fileName), ec);
    // remove does not set ec when the file is not there, so deleting a missing file stays silent.
    if (ec) Log::Error("FileManager: cannot delete " + fileName + ": " + ec.message());
}

std::optional<std::filesystem::path> FileManager::KeepAside(const std::string& fileName) {
    if (!IsPlainName(fileName)) return std::nullopt;
    std::filesystem::path from = PathOf(fileName);
    std::error_code ec;
    if (!std::filesystem::exists(from, ec)) return std::nullopt;
    for (int n = 0; n < 1000; ++n) {
        std::filesystem::path to = PathOf(fileName + ".bad" + (n ? std::to_string(n) : ""));
        // rename can replace an existing file, so names already taken are skipped; this keeps
        // earlier copies. The names tried run from ".bad" and ".bad1" up to ".bad999".
        if (std::filesystem::exists(to, ec)) continue;
        std::filesystem::rename(from, to, ec);
        if (ec) break;
        Log::Error("FileManager: kept the unusable " + fileName + " aside as " + to.string());
        return to;
    }
    Log::Error("FileManager: could not keep the unusable " + fileName +
               " aside; the next change will replace it");
    return std::nullopt;
}

void FileManager::SetBeforeReplaceHook(ReplaceHook hook) {
    BeforeReplace() = std::move(hook);
}

}  // namespace tessaly
