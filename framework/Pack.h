#pragma once
// One opened .vorpak file: a zip archive whose "index.json" names every asset, its kind and its
// member file (plus the nine-slice border and pivot of pictures).
//
// Open reads only the archive's directory and index.json (so it may run on a worker thread) and
// keeps the file open; a member is read when an asset of it is first asked for: a stored one is
// checked against its checksum, a deflated one inflated. Assets are decoded then and kept.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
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
    std::vector<uint8_t> bytes;  // what a writer is given; an opened pack reads them on demand
};

// What index.json says, before any member is read.
struct PackIndex {
    std::string pack;
    std::string main;
    std::vector<std::pair<std::string, PackEntry>> entries;  // bytes empty, in index order
};

class Pack {
public:
    Pack();
    ~Pack();
    Pack(const Pack&) = delete;
    Pack& operator=(const Pack&) = delete;

    // The largest member a pack may hold, and the most all its assets may take once inflated
    // (a member named by several assets is inflated once and counted for each of them).
    static constexpr uint64_t kMaxMemberBytes = uint64_t{256} << 20;
    static constexpr uint64_t kMaxPackBytes = uint64_t{768} << 20;

    // Reads the bytes of index.json; false and the reason when they are not a pack index.
    static bool ParseIndex(std::string_view bytes, PackIndex& out, std::string& error);

    // The pack, or nullptr with the reason in error (which names the file): a file that is no
    // archive, a bad index.json, an asset whose member is missing or over the size limits.
    static std::shared_ptr<Pack> Open(const std::string& path, std::string& error);
    // The same from the bytes of an archive; label names it in errors.
    static std::shared_ptr<Pack> FromBytes(std::vector<uint8_t> archive, const std::string& label,
                                           std::string& error);

    const std::string& Name() const { return m_Name; }
    // The asset named in the index as "main" ("" when none).
    const std::string& MainAsset() const { return m_Main; }
    const std::map<std::string, PackEntry, std::less<>>& Entries() const { return m_Entries; }
    const PackEntry* Find(std::string_view name) const;

    // The bytes of the asset's member, read on first ask and kept while the pack lives (assets
    // naming one member share its one read). nullptr when the pack lacks the asset or the
    // member cannot be read (cut short, damaged, not inflating to its size): logged once,
    // naming the pack and the member. Safe from any thread.
    const std::vector<uint8_t>* Bytes(std::string_view name) const;

    // The asset of that name when it is of that kind, decoded once and kept; nullptr when the
    // pack lacks it, it has another kind, or its bytes cannot be read or decoded (logged once).
    std::shared_ptr<Asset> Load(std::string_view kind, std::string_view name);

    class Source;   // where the archive's bytes are read: the open file, or bytes in memory
    struct Member;  // one member of the archive: where it lies, and its bytes once read

private:
    static std::shared_ptr<Pack> FromSource(std::unique_ptr<Source> source,
                                            const std::string& label, std::string& error);
    static std::shared_ptr<Pack> FromZip(std::unique_ptr<Source> source, const std::string& label,
                                         std::string& error);
    // Takes the index from the bytes of index.json once it has checked them against the
    // members: every asset's member there, within the size limits; false and why.
    bool TakeIndex(std::string_view bytes, std::string& error);

    std::unique_ptr<Source> m_Source;
    std::string m_Label;  // the file's path, or what names bytes in memory
    std::string m_Name;
    std::string m_Main;
    std::map<std::string, PackEntry, std::less<>> m_Entries;
    std::map<std::string, std::unique_ptr<Member>, std::less<>> m_Members;  // by member file
    std::mutex m_DecodedMutex;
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
