#include "framework/Pack.h"

#include <zip.h>
#include <zlib.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "engine/assets/AudioClip.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace tessaly {
namespace {

struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }  // also frees the source
};
using ZipArchive = std::unique_ptr<zip_t, ZipDiscard>;

// The member's inflated size as the archive declares it; false and the reason when it has
// none or is over the cap.
bool MemberSize(zip_t* archive, const std::string& member, uint64_t& size, std::string& error) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive, member.c_str(), 0, &st) != 0) {
        error = "missing member \"" + member + "\"";
        return false;
    }
    if (!(st.valid & ZIP_STAT_SIZE) || st.size > Pack::kMaxMemberBytes) {
        error = "member \"" + member + "\" has no readable size";
        return false;
    }
    size = st.size;
    return true;
}

bool ReadMember(zip_t* archive, const std::string& member, std::vector<uint8_t>& out,
                std::string& error) {
    uint64_t size = 0;
    if (!MemberSize(archive, member, size, error)) return false;
    zip_file_t* f = zip_fopen(archive, member.c_str(), 0);
    if (!f) {
        error = "cannot open member \"" + member + "\": " + zip_strerror(archive);
        return false;
    }
    out.resize(static_cast<size_t>(size));
    zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), size);
    std::string readError = got < 0 ? zip_file_strerror(f) : "";
    zip_fclose(f);
    if (got < 0 || static_cast<uint64_t>(got) != size) {
        error =
            "cannot read member \"" + member + "\"" + (readError.empty() ? "" : ": " + readError);
        return false;
    }
    return true;
}

uint32_t Le16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] | p[1] << 8);
}
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}

// Where the data of each member stored without compression lies in the archive, by member
// name, from the central directory and the local headers. libzip has checked the archive;
// this only finds places, and a member it cannot place (or a directory it cannot read) is
// simply not in the map, so that member is read through libzip.
std::map<std::string_view, std::span<const uint8_t>> StoredPlaces(std::string_view archive) {
    std::map<std::string_view, std::span<const uint8_t>> places;
    const auto* a = reinterpret_cast<const uint8_t*>(archive.data());
    const uint64_t size = archive.size();
    constexpr uint64_t kEnd = 22, kCentral = 46, kLocal = 30;
    if (size < kEnd) return places;
    // The end record sits in the last 22 bytes plus a comment of at most 65535.
    uint64_t end = size - kEnd;
    const uint64_t lowest = size - kEnd > 0xFFFF ? size - kEnd - 0xFFFF : 0;
    while (Le32(a + end) != 0x06054b50) {
        if (end == lowest) return places;
        --end;
    }
    const uint64_t count = Le16(a + end + 10), at = Le32(a + end + 16);
    if (count == 0xFFFF || at == 0xFFFFFFFF) return places;  // ZIP64: left to libzip
    uint64_t p = at;
    for (uint64_t i = 0; i < count; ++i) {
        if (p > size || size - p < kCentral || Le32(a + p) != 0x02014b50) return {};
        const uint32_t flags = Le16(a + p + 8), method = Le16(a + p + 10);
        const uint64_t packed = Le32(a + p + 20), unpacked = Le32(a + p + 24);
        const uint64_t nameLength = Le16(a + p + 28);
        const uint64_t next = p + kCentral + nameLength + Le16(a + p + 30) + Le16(a + p + 32);
        const uint64_t local = Le32(a + p + 42);
        if (next > size) return {};
        const std::string_view name(archive.data() + p + kCentral, nameLength);
        // Stored, not encrypted, no ZIP64 sizes.
        if (method == 0 && !(flags & 1) && packed == unpacked && packed != 0xFFFFFFFF &&
            local <= size && size - local >= kLocal && Le32(a + local) == 0x04034b50) {
            const uint64_t data = local + kLocal + Le16(a + local + 26) + Le16(a + local + 28);
            if (data <= size && size - data >= packed &&
                archive.substr(local + kLocal, Le16(a + local + 26)) == name)
                places.emplace(name, std::span<const uint8_t>(a + data, packed));
        }
        p = next;
    }
    return places;
}

enum class StoredRead { Elsewhere, Kept, Damaged };

// A stored member's bytes in place when libzip agrees on its size, checked against its
// checksum (libzip's own reads of stored members do not check it); Elsewhere when the member
// is not one to read in place.
StoredRead KeepStored(zip_t* archive, const std::string& member,
                      const std::map<std::string_view, std::span<const uint8_t>>& places,
                      std::span<const uint8_t>& out) {
    auto it = places.find(member);
    if (it == places.end()) return StoredRead::Elsewhere;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive, member.c_str(), 0, &st) != 0) return StoredRead::Elsewhere;
    constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
    if ((st.valid & kNeeded) != kNeeded || st.comp_method != ZIP_CM_STORE ||
        st.size != it->second.size())
        return StoredRead::Elsewhere;
    if (crc32_z(0, it->second.data(), it->second.size()) != st.crc) return StoredRead::Damaged;
    out = it->second;
    return StoredRead::Kept;
}

// n finite numbers that fit a float, or false.
bool ReadFloats(const Json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        double v = j[i].get<double>();
        if (!std::isfinite(v) || std::fabs(v) > 1e30) return false;
        out[i] = static_cast<float>(v);
    }
    return true;
}

// The text member key of doc (fallback when absent); false when it is there but not a text.
bool TextMember(const Json& doc, const char* key, std::string& out, const std::string& fallback) {
    auto it = doc.find(key);
    if (it == doc.end()) {
        out = fallback;
        return true;
    }
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// The whole number member key of doc within [0, max] (0 when absent); false otherwise.
bool CountMember(const Json& doc, const char* key, uint64_t max, uint64_t& out) {
    auto it = doc.find(key);
    out = 0;
    if (it == doc.end()) return true;
    if (it->is_number_unsigned()) {
        out = it->get<uint64_t>();
    } else if (it->is_number_integer()) {
        if (it->get<int64_t>() < 0) return false;
        out = static_cast<uint64_t>(it->get<int64_t>());
    } else {
        return false;
    }
    return out <= max;
}

}  // namespace

bool Pack::ParseIndex(std::string_view bytes, PackIndex& out, std::string& error) {
    out = {};
    Json index = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!index.is_object() || !index.contains("assets") || !index["assets"].is_object()) {
        error = "index.json is not a pack index";
        return false;
    }
    if (!TextMember(index, "pack", out.pack, "") || !TextMember(index, "main", out.main, "")) {
        error = "index.json: \"pack\" and \"main\" must be texts";
        return false;
    }
    for (const auto& [name, item] : index["assets"].items()) {
        PackEntry e;
        if (!item.is_object() || !item.contains("kind") || !item["kind"].is_string() ||
            !item.contains("file") || !item["file"].is_string()) {
            error = "index entry \"" + name + "\" lacks its kind or file";
            return false;
        }
        e.kind = item["kind"].get<std::string>();
        e.file = item["file"].get<std::string>();
        float b[4];
        if (item.contains("border") && ReadFloats(item["border"], b, 4))
            e.border = {b[0], b[1], b[2], b[3]};
        float p[2];
        if (item.contains("pivot") && ReadFloats(item["pivot"], p, 2)) e.pivot = {p[0], p[1]};
        out.entries.emplace_back(name, std::move(e));
    }
    return true;
}

std::shared_ptr<Pack> Pack::Open(const std::string& path, std::string& error) {
    Files::ReadResult file = Files::ReadRegular(path, kMaxPackBytes);
    if (file.status != Files::ReadStatus::Ok) {
        error = path + ": " +
                (file.status == Files::ReadStatus::Missing ? std::string("cannot open the file")
                                                           : file.error);
        return nullptr;
    }
    return FromArchive(std::move(file.bytes), path, error);
}

std::shared_ptr<Pack> Pack::FromBytes(std::vector<uint8_t> archiveBytes, const std::string& label,
                                      std::string& error) {
    return FromArchive(std::string(archiveBytes.begin(), archiveBytes.end()), label, error);
}

std::shared_ptr<Pack> Pack::FromArchive(std::string archiveBytes, const std::string& label,
                                        std::string& error) {
    // The pack keeps the archive's bytes: libzip reads them where they are, and so do the
    // stored members. Declared before the archive, so the archive goes first.
    auto pack = std::make_shared<Pack>();
    pack->m_Archive = std::move(archiveBytes);
    const std::string& bytes = pack->m_Archive;
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
    if (!src) {
        error = label + ": " + zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return nullptr;
    }
    ZipArchive archive;
    {
        // Opening converts member times through the C library's time zone state, which is
        // not safe to race on from several workers; reading members afterwards is.
        static std::mutex openMutex;
        std::lock_guard lock(openMutex);
        archive.reset(zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &zerr));
    }
    if (!archive) {
        error = label + ": not a pack archive (" + zip_error_strerror(&zerr) + ")";
        zip_error_fini(&zerr);
        zip_source_free(src);
        return nullptr;
    }
    zip_error_fini(&zerr);

    std::vector<uint8_t> indexBytes;
    std::string why;
    PackIndex index;
    if (!ReadMember(archive.get(), std::string(kPackIndexMember), indexBytes, why) ||
        !ParseIndex(
            std::string_view(reinterpret_cast<const char*>(indexBytes.data()), indexBytes.size()),
            index, why)) {
        error = label + ": " + why;
        return nullptr;
    }
    // The declared sizes are summed before anything is inflated, so an index that names one
    // big member many times is refused without taking the memory.
    uint64_t total = 0;
    for (const auto& [name, e] : index.entries) {
        uint64_t size = 0;
        if (!MemberSize(archive.get(), e.file, size, why)) {
            error = label + ": asset \"" + name + "\": " + why;
            return nullptr;
        }
        total += size;
        if (total > kMaxPackBytes) {
            error = label + ": the assets take more than " + std::to_string(kMaxPackBytes >> 20) +
                    " MB once inflated";
            return nullptr;
        }
    }
    pack->m_Name = std::move(index.pack);
    pack->m_Main = std::move(index.main);
    const auto stored = StoredPlaces(bytes);
    std::map<std::string, const PackEntry*> inflated;  // member file -> the entry holding it
    for (auto& [name, e] : index.entries) {
        StoredRead read = StoredRead::Elsewhere;
        if (auto seen = inflated.find(e.file); seen != inflated.end()) {
            e.bytes = seen->second->bytes;
            e.kept = seen->second->kept;
        } else if ((read = KeepStored(archive.get(), e.file, stored, e.kept)) ==
                   StoredRead::Damaged) {
            error = label + ": asset \"" + name + "\": member \"" + e.file +
                    "\" is damaged (its checksum does not match)";
            return nullptr;
        } else if (read == StoredRead::Elsewhere &&
                   !ReadMember(archive.get(), e.file, e.bytes, why)) {
            error = label + ": asset \"" + name + "\": " + why;
            return nullptr;
        }
        auto [it, added] = pack->m_Entries.emplace(name, std::move(e));
        if (added) inflated.emplace(it->second.file, &it->second);
    }
    return pack;
}

const PackEntry* Pack::Find(std::string_view name) const {
    auto it = m_Entries.find(name);
    return it == m_Entries.end() ? nullptr : &it->second;
}

std::shared_ptr<Asset> Pack::Load(std::string_view kind, std::string_view name) {
    const PackEntry* e = Find(name);
    if (!e || e->kind != kind) return nullptr;
    if (auto it = m_Decoded.find(name); it != m_Decoded.end()) return it->second;

    std::shared_ptr<Asset> asset;
    std::string assetName(name);
    if (kind == TextAsset::kKind) {
        auto t = std::make_shared<TextAsset>();
        t->text.assign(e->Bytes().begin(), e->Bytes().end());
        asset = t;
    } else if (kind == TemplateAsset::kKind) {
        Json doc = Json::parse(e->Bytes().begin(), e->Bytes().end(), nullptr, false);
        if (doc.is_discarded()) {
            Log::Error("The template \"" + assetName + "\" of pack " + m_Name + " is not JSON");
        } else {
            auto t = std::make_shared<TemplateAsset>();
            t->document = std::move(doc);
            asset = t;
        }
    } else if (kind == Sprite::kKind) {
        if (auto s = Sprite::FromImageBytes(assetName, e->Bytes().data(), e->Bytes().size())) {
            s->SetBorder(e->border);
            s->SetPivot(e->pivot);
            asset = s;
        }
    } else if (kind == AudioClip::kKind) {
        asset = AudioClip::FromBytes(assetName, {e->Bytes().begin(), e->Bytes().end()});
    }
    if (asset) asset->SetName(assetName);
    m_Decoded.emplace(assetName, asset);
    return asset;
}

Json PackManifest::ToJson() const {
    Json list = Json::array();
    for (const auto& p : packs)
        list.push_back({{"name", p.name}, {"file", p.file}, {"crc", p.crc}, {"assets", p.assets}});
    return {{"platform", platform}, {"packs", list}};
}

bool PackManifest::FromJson(const Json& doc, PackManifest& out, std::string& error) {
    out = {};
    if (!doc.is_object() || !doc.contains("packs") || !doc["packs"].is_array()) {
        error = "the manifest has no list of packs";
        return false;
    }
    if (!TextMember(doc, "platform", out.platform, "")) {
        error = "the manifest's \"platform\" is not a text";
        return false;
    }
    for (const auto& p : doc["packs"]) {
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
            error = "a manifest entry has no name";
            out = {};
            return false;
        }
        Item item;
        item.name = p["name"].get<std::string>();
        uint64_t crc = 0, assets = 0;
        if (!TextMember(p, "file", item.file, item.name + ".vorpak") ||
            !CountMember(p, "crc", UINT32_MAX, crc) ||
            !CountMember(p, "assets", INT32_MAX, assets)) {
            error = "the manifest entry \"" + item.name +
                    "\" has a file that is not a text, or a crc or asset count that is not a "
                    "whole number in range";
            out = {};
            return false;
        }
        item.crc = static_cast<uint32_t>(crc);
        item.assets = static_cast<int>(assets);
        out.packs.push_back(std::move(item));
    }
    return true;
}

bool PackManifest::FromBytes(std::string_view bytes, PackManifest& out, std::string& error) {
    return FromJson(Json::parse(bytes.begin(), bytes.end(), nullptr, false), out, error);
}

uint32_t PackManifest::Crc32(const std::vector<uint8_t>& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

}  // namespace tessaly
