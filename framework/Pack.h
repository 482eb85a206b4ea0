#pragma once
// One opened .vorpak file: a zip archive whose "index.json" names every asset, its kind and its
// member file (plus the nine-slice border and pivot of pictures).
//
// Open reads the file, checks every member and inflates the compressed ones (members stored as
// they are, like pictures, are read in place), so it may run on a worker thread; assets are
// decoded on first request (main thread) and kept.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Asset.h"
#include "engine/core/TypeRegistry.h"

namespace tessaly {

// The member that indexes a pack.
inline constexpr std::string_view kPackIndexMember = "index.json";
// The asset kind of the manifest, the main asset of the manifest pack.
inline constexpr std::string_view kManifestKind = "manifest";

struct PackEntry {
    std::string kind;  // "text", "template", "picture", "clip" or "manifest"
    std::string file;  // member of the archive
    SpriteBorder border;
    Vector2 pivot{0.5f, 0.5f};
    std::vector<uint8_t> bytes;     // inflated members, and what a writer is given
    std::span<const uint8_t> kept;  // a member stored as it is: its place in the opened archive

    // The asset's bytes. A stored member's are read where the pack holds them, so they last
    // as long as the pack does.
    std::span<const uint8_t> Bytes() const { return kept.data() ? kept : std::span(bytes); }
};

// What index.json says, before any member is read.
struct PackIndex {
    std::string pack;
    std::string main;
    std::vector<std::pair<std::string, PackEntry>> entries;  // bytes empty, in index order
};

class Pack {
public:
    // The largest member a pack may hold, and the most all its assets may take once inflated
    // (a member named by several assets is inflated once and counted for each of them).
    static constexpr uint64_t kMaxMemberBytes = uint64_t{256} << 20;
    static constexpr uint64_t kMaxPackBytes = uint64_t{768} << 20;

    // Reads the bytes of index.json; false and the reason when they are not a pack index.
    static bool ParseIndex(std::string_view bytes, PackIndex& out, std::string& error);

    // The pack, or nullptr with the reason in error (which names the file).
    static std::shared_ptr<Pack> Open(const std::string& path, std::string& error);
    // The same from the bytes of an archive; label names it in errors.
    static std::shared_ptr<Pack> FromBytes(std::vector<uint8_t> archive, const std::string& label,
                                           std::string& error);

    const std::string& Name() const { return m_Name; }
    // The asset named in the index as "main" ("" when none).
    const std::string& MainAsset() const { return m_Main; }
    const std::map<std::string, PackEntry, std::less<>>& Entries() const { return m_Entries; }
    const PackEntry* Find(std::string_view name) const;

    // The asset of that name when it is of that kind, decoded once and kept; nullptr when the
    // pack lacks it, it has another kind, or its bytes do not decode (logged once).
    std::shared_ptr<Asset> Load(std::string_view kind, std::string_view name);

private:
    static std::shared_ptr<Pack> FromArchive(std::string archive, const std::string& label,
                                             std::string& error);

    std::string m_Archive;  // the file's bytes, where stored members are read
    std::string m_Name;
    std::string m_Main;
    std::map<std::string, PackEntry, std::less<>> m_Entries;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> m_Decoded;  // failures kept as null
};

// The manifest: the packs of one platform, as the manifest pack lists them.
struct PackManifest {
    std::string platform;
    struct Item {
        std::string name;
        std::string file;
        uint32_t crc = 0;  // CRC-32 of the pack file
        int assets = 0;    // number of assets it holds
    };
    std::vector<Item> packs;

    Json ToJson() const;
    // False (and the reason) when the document is not a manifest, or a field has the wrong
    // type or range.
    static bool FromJson(const Json& doc, PackManifest& out, std::string& error);
    // The same from the manifest asset's bytes.
    static bool FromBytes(std::string_view bytes, PackManifest& out, std::string& error);
    // The CRC-32 (the zip one) that an item gives for its pack file's bytes.
    static uint32_t Crc32(const std::vector<uint8_t>& bytes);
};

}  // namespace tessaly
