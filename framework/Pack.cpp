#include "framework/Pack.h"

#include <zip.h>

#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/assets/AudioClip.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"

namespace tessaly {
namespace {

// A member bigger than this is not ours: refuse it rather than inflate it.
constexpr zip_uint64_t kMaxMemberSize = 256ull << 20;

bool ReadMember(zip_t* archive, const std::string& member, std::vector<uint8_t>& out,
                std::string& error) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive, member.c_str(), 0, &st) != 0) {
        error = "missing member \"" + member + "\"";
        return false;
    }
    if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxMemberSize) {
        error = "member \"" + member + "\" has no readable size";
        return false;
    }
    zip_file_t* f = zip_fopen(archive, member.c_str(), 0);
    if (!f) {
        error = "cannot open member \"" + member + "\": " + zip_strerror(archive);
        return false;
    }
    out.resize(static_cast<size_t>(st.size));
    zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), st.size);
    std::string readError = got < 0 ? zip_file_strerror(f) : "";
    zip_fclose(f);
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) {
        error =
            "cannot read member \"" + member + "\"" + (readError.empty() ? "" : ": " + readError);
        return false;
    }
    return true;
}

bool ReadFloats(const Json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

}  // namespace

std::shared_ptr<Pack> Pack::Open(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the file";
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = path + ": cannot read the file";
        return nullptr;
    }
    return FromBytes(std::move(bytes), path, error);
}

std::shared_ptr<Pack> Pack::FromBytes(std::vector<uint8_t> archiveBytes, const std::string& label,
                                      std::string& error) {
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* src =
        zip_source_buffer_create(archiveBytes.data(), archiveBytes.size(), 0, &zerr);
    if (!src) {
        error = label + ": " + zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return nullptr;
    }
    zip_t* archive = nullptr;
    {
        // Opening converts member times through the C library's time zone state, which is
        // not safe to race on from several workers; reading members afterwards is.
        static std::mutex openMutex;
        std::lock_guard lock(openMutex);
        archive = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
    }
    if (!archive) {
        error = label + ": not a pack archive (" + zip_error_strerror(&zerr) + ")";
        zip_error_fini(&zerr);
        zip_source_free(src);
        return nullptr;
    }
    zip_error_fini(&zerr);

    auto pack = std::make_shared<Pack>();
    bool ok = [&] {
        std::vector<uint8_t> indexBytes;
        std::string why;
        if (!ReadMember(archive, std::string(kPackIndexMember), indexBytes, why)) {
            error = label + ": " + why;
            return false;
        }
        Json index = Json::parse(indexBytes.begin(), indexBytes.end(), nullptr, false);
        if (!index.is_object() || !index.contains("assets") || !index["assets"].is_object()) {
            error = label + ": index.json is not a pack index";
            return false;
        }
        pack->m_Name = index.value("pack", std::string());
        pack->m_Main = index.value("main", std::string());
        for (const auto& [name, item] : index["assets"].items()) {
            PackEntry e;
            if (!item.is_object() || !item.contains("kind") || !item["kind"].is_string() ||
                !item.contains("file") || !item["file"].is_string()) {
                error = label + ": index entry \"" + name + "\" lacks its kind or file";
                return false;
            }
            e.kind = item["kind"].get<std::string>();
            e.file = item["file"].get<std::string>();
            float b[4];
            if (item.contains("border") && ReadFloats(item["border"], b, 4))
                e.border = {b[0], b[1], b[2], b[3]};
            float p[2];
            if (item.contains("pivot") && ReadFloats(item["pivot"], p, 2)) e.pivot = {p[0], p[1]};
            if (!ReadMember(archive, e.file, e.bytes, why)) {
                error = label + ": asset \"" + name + "\": " + why;
                return false;
            }
            pack->m_Entries.emplace(name, std::move(e));
        }
        return true;
    }();
    zip_discard(archive);  // also frees the source
    if (!ok) return nullptr;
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
        t->text.assign(e->bytes.begin(), e->bytes.end());
        asset = t;
    } else if (kind == TemplateAsset::kKind) {
        Json doc = Json::parse(e->bytes.begin(), e->bytes.end(), nullptr, false);
        if (doc.is_discarded()) {
            Log::Error("The template \"" + assetName + "\" of pack " + m_Name + " is not JSON");
        } else {
            auto t = std::make_shared<TemplateAsset>();
            t->document = std::move(doc);
            asset = t;
        }
    } else if (kind == Sprite::kKind) {
        if (auto s = Sprite::FromImageBytes(assetName, e->bytes.data(), e->bytes.size())) {
            s->SetBorder(e->border);
            s->SetPivot(e->pivot);
            asset = s;
        }
    } else if (kind == AudioClip::kKind) {
        asset = AudioClip::FromBytes(assetName, e->bytes);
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
    if (!doc.is_object() || !doc.contains("packs") || !doc["packs"].is_array()) {
        error = "the manifest has no list of packs";
        return false;
    }
    out = {};
    out.platform = doc.value("platform", std::string());
    for (const auto& p : doc["packs"]) {
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
            error = "a manifest entry has no name";
            return false;
        }
        Item item;
        item.name = p["name"].get<std::string>();
        item.file = p.value("file", item.name + ".vorpak");
        item.crc = p.value("crc", 0u);
        item.assets = p.value("assets", 0);
        out.packs.push_back(std::move(item));
    }
    return true;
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
