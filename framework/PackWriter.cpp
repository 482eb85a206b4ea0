/*
 * Collects assets in memory and turns them into one zip archive with a JSON index. Add and AddText
 * put an entry and its name at the same position of two parallel vectors, SetPictureLayout adjusts
 * entries by name, and Index builds its document from both. Write puts the index first, then the
 * members in the order they were added, into a temporary file that takes the target's name once
 * libzip has closed it.
 */
#include "framework/PackWriter.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <filesystem>

namespace tessaly {
namespace {

// Fixed member times keep a rebuilt pack byte for byte the same when its content is.
constexpr time_t kMemberTime = 1577836800;  // 2020-01-01

// Folder and extension follow from the kind alone, not from the bytes: "logo" as "picture" gives
// "pictures/logo.png", as "manifest" just "logo.json". An unknown kind is filed as a text.
std::string DefaultFile(const std::string& name, const std::string& kind) {
    if (kind == "picture") return "pictures/" + name + ".png";
    if (kind == "clip") return "sounds/" + name + ".wav";
    if (kind == "template") return "prefabs/" + name + ".json";
    if (kind == "manifest") return name + ".json";
    return "texts/" + name + ".txt";
}

// Bytes kept as they are: formats compressed already (PNG, JPEG, WebP, Ogg, MP3, gzip), where
// deflate would win nothing, and WAV clips, where it wins about a third but every start-up
// would inflate every clip. Stored members are read in place.
bool StoredAsIs(const std::vector<uint8_t>& b) {
    // Takes an offset because a RIFF file names its format after four letters and a four-byte
    // size: "WAVE" sits at 8, so at least 12 bytes are needed. Shorter data fails the size test
    // before any byte is read. The cast lets bytes above 127, like \x89, match where char is
    // signed.
    auto starts = [&](std::string_view magic, size_t at = 0) {
        return b.size() >= at + magic.size() &&
               std::equal(magic.begin(), magic.end(), b.begin() + static_cast<long>(at),
                          [](char m, uint8_t c) { return static_cast<uint8_t>(m) == c; });
    };
    return starts("\x89PNG\r\n\x1a\n") || starts("\xff\xd8\xff") || starts("OggS") ||
           (starts("RIFF") && (starts("WEBP", 8) || starts("WAVE", 8))) || starts("ID3") ||
           starts("\x1f\x8b");
}

}  // namespace

void PackWriter::Add(const std::string& name, const std::string& kind, std::vector<uint8_t> bytes,
                     std::string file) {
    PackEntry e;
    e.kind = kind;
    e.file = file.empty() ? DefaultFile(name, kind) : std::move(file);
    e.bytes = std::move(bytes);
    m_Assets.push_back(std::move(e));
    m_Names.push_back(name);
}

void PackWriter::AddText(const std::string& name, const std::string& kind, const std::string& text,
                         std::string file) {
    Add(name, kind, std::vector<uint8_t>(text.begin(), text.end()), std::move(file));
}

void PackWriter::SetPictureLayout(const std::string& name, SpriteBorder border, Vector2 pivot) {
    // Goes on past the first match, so entries sharing the name all get the layout; an unknown
    // name changes nothing.
    for (size_t i = 0; i < m_Names.size(); ++i) {
        if (m_Names[i] != name) continue;
        m_Assets[i].border = border;
        m_Assets[i].pivot = pivot;
    }
}

Json PackWriter::Index() const {
    Json assets = Json::object();
    for (size_t i = 0; i < m_Assets.size(); ++i) {
        const PackEntry& e = m_Assets[i];
        Json item = {{"kind", e.kind}, {"file", e.file}};
        // A reader must take the border in this order: left, bottom, right, top. Other kinds get
        // neither field, even if a layout was set for them.
        if (e.kind == "picture") {
            item["border"] = {e.border.left, e.border.bottom, e.border.right, e.border.top};
            item["pivot"] = {e.pivot.x, e.pivot.y};
        }
        assets[m_Names[i]] = std::move(item);
    }
    Json index = {{"pack", m_Name}, {"assets", std::move(assets)}};
    if (!m_Main.empty()) index["main"] = m_Main;
    return index;
}

bool PackWriter::Write(const std::string& path, std::string& error) const {
    namespace fs = std::filesystem;
    const std::string temp = path + ".part";
    std::error_code ec;
    // Clears what an interrupted run may have left; a missing file is no error here.
    fs::remove(temp, ec);
    int code = 0;
    zip_t* za = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        // A failed open gives no archive handle to ask, only a code, so the text comes from a
        // local zip_error_t.
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        error = temp + ": " + zip_error_strerror(&e);
        zip_error_fini(&e);
        return false;
    }
    const std::string indexText = Index().dump(1, '\t');
    auto addMember = [&](const std::string& member, const void* data, size_t size, bool compress) {
        // The final 0 leaves the buffer's ownership here. libzip reads it only in zip_close, so
        // indexText and the asset bytes must stay alive and unmoved until then.
        zip_source_t* src = zip_source_buffer(za, data, size, 0);
        if (!src) return false;
        // The source belongs to the archive only once this succeeds, hence the free on failure. A
        // member name already added is refused, so two assets naming the same file make Write
        // fail.
        zip_int64_t idx = zip_file_add(za, member.c_str(), src, ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(src);
            return false;
        }
        auto i = static_cast<zip_uint64_t>(idx);
        zip_set_file_compression(za, i, compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9);
        zip_file_set_mtime(za, i, kMemberTime, 0);
        return true;
    };
    bool ok = addMember(std::string(kPackIndexMember), indexText.data(), indexText.size(), true);
    for (size_t i = 0; ok && i < m_Assets.size(); ++i) {
        const PackEntry& e = m_Assets[i];
        ok = addMember(e.file, e.bytes.data(), e.bytes.size(), !StoredAsIs(e.bytes));
        if (!ok) error = path + ": cannot add \"" + e.file + "\": " + zip_strerror(za);
    }
    if (!ok) {
        if (error.empty()) error = path + ": cannot add the index: " + zip_strerror(za);
        zip_discard(za);
        fs::remove(temp, ec);
        return false;
    }
    // Members are compressed and written here, so a full disk shows up now. A failed close leaves
    // the archive open, and the discard releases it.
    if (zip_close(za) != 0) {
        error = path + ": " + zip_strerror(za);
        zip_discard(za);
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, path, ec);
    if (ec) {
        // The message is taken before the remove below overwrites ec.
        error = path + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace tessaly
