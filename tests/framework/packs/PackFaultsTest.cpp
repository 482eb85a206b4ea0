// Damaged and hostile packs: every fault is the pack's load error, never a throw, a hang or a
// runaway allocation.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "framework/AssetBundleManager.h"
#include "tests/framework/packs/PackFixture.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

using testing::LogCapture;
using testing::PackFixture;

class PackFaultsTest : public PackFixture {
protected:
    void SetUp() override {
        PackFixture::SetUp();
        WriteManifest();
    }

    // Loads the gamedatas pack as start-up does; true when it came through.
    bool LoadGameDatas() {
        AssetBundleManager* m = AssetBundleManager::Instance();
        m->Init();
        m->LoadAssetBundleAsync(AssetBundleNames::gamedatas);
        FinishRequests(*m);  // a throw on the worker would escape this frame
        LoadedAssetBundle loaded;
        return m->GetLoadedAssetBundle(AssetBundleNames::gamedatas, loaded) && loaded.m_AssetBundle;
    }

    bool HasLoadError(const std::string& path) {
        for (const std::string& e : AssetBundleManager::LoadErrors())
            if (e.find(path) != std::string::npos) return true;
        return false;
    }
};

TEST_F(PackFaultsTest, WronglyTypedIndexFieldsAreTheLoadError) {
    struct Case {
        std::string what, index;
    };
    const std::vector<Case> cases = {
        {"pack a number", R"({"pack": 5, "assets": {}})"},
        {"main an array", R"({"pack": "gamedatas", "main": [1], "assets": {}})"},
        {"file a number", R"({"assets": {"A": {"kind": "text", "file": 3}}})"},
        {"assets a list", R"({"assets": [1, 2]})"},
        {"border of huge numbers",
         R"({"assets": {"A": {"kind": "text", "file": "a", "border": [1e300, 0, 0, 0]}}})"},
    };
    const std::string path = PackPath(AssetBundleNames::gamedatas);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssetBundleManager::ClearLoadErrors();
        WriteArchive(path, {{"index.json", c.index}, {"a", "text"}});
        LogCapture log;
        bool loaded = LoadGameDatas();
        if (c.what == "border of huge numbers") {
            EXPECT_TRUE(loaded) << "a border that is no float is left at none";
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_TRUE(HasLoadError(path));
        }
        GameObject::Destroy(AssetBundleManager::Instance()->GetGameObject());
        m_World.Step(1.0 / 60);
    }
}

TEST_F(PackFaultsTest, WronglyTypedManifestFieldsAreTheLoadErrorShownAtStartUp) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"crc a text", R"({"platform": "Linux", "packs": [{"name": "gamedatas", "crc": "x"}]})"},
        {"assets past int", R"({"platform": "Linux", "packs": [{"name": "a", "assets": 1e30}]})"},
        {"assets negative", R"({"platform": "Linux", "packs": [{"name": "a", "assets": -1}]})"},
        {"crc past 32 bits",
         R"({"platform": "Linux", "packs": [{"name": "a", "crc": 4294967296}]})"},
        {"file a number", R"({"platform": "Linux", "packs": [{"name": "a", "file": 1}]})"},
        {"platform a list", R"({"platform": [], "packs": []})"},
    };
    const std::string manifestPath = (PackFolder() / "Linux").string();
    for (const auto& [what, manifest] : cases) {
        SCOPED_TRACE(what);
        AssetBundleManager::ClearLoadErrors();
        PackWriter w("Linux");
        w.AddText("AssetBundleManifest", "manifest", manifest);
        w.SetMain("AssetBundleManifest");
        WritePack(w, manifestPath);
        LogCapture log;
        AssetBundleManager* m = AssetBundleManager::Instance();
        m->Init();  // threw before the error screen could show
        EXPECT_EQ(m->Manifest(), nullptr);
        EXPECT_TRUE(HasLoadError(manifestPath));
    }
}

TEST_F(PackFaultsTest, AFolderOrAPipeInPlaceOfAPackIsTheLoadError) {
    const std::string manifestPath = (PackFolder() / "Linux").string();
    const std::string textures = PackPath(AssetBundleNames::textures);
    const std::string sounds = PackPath(AssetBundleNames::sounds);
    std::filesystem::remove(manifestPath);
    std::filesystem::create_directory(manifestPath);
    std::filesystem::create_directory(textures);
    ASSERT_EQ(::mkfifo(sounds.c_str(), 0600), 0);

    AssetBundleManager* m = AssetBundleManager::Instance();
    m->Init();
    m->LoadAssetBundleAsync(AssetBundleNames::textures);
    m->LoadAssetBundleAsync(AssetBundleNames::sounds);
    FinishRequests(*m);  // the folder threw std::ios_failure out of the worker; the pipe hung

    EXPECT_EQ(m->Manifest(), nullptr);
    for (const std::string& path : {manifestPath, textures, sounds}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(HasLoadError(path));
    }
}

TEST_F(PackFaultsTest, AssetsSharingAMemberInflateItOnceAndAreCappedTogether) {
    const std::string path = PackPath(AssetBundleNames::gamedatas);
    // Three names of one member all serve it.
    WriteArchive(path, {{"index.json", R"({"assets": {"A": {"kind": "text", "file": "m"},
                                                      "B": {"kind": "text", "file": "m"},
                                                      "C": {"kind": "text", "file": "m"}}})"},
                        {"m", "shared"}});
    ASSERT_TRUE(LoadGameDatas());
    AssetBundleManager* m = AssetBundleManager::Instance();
    for (const char* name : {"A", "B", "C"}) {
        auto text = m->LoadAsset<TextAsset>(AssetBundleNames::gamedatas, name);
        ASSERT_NE(text, nullptr) << name;
        EXPECT_EQ(text->text, "shared");
    }
    GameObject::Destroy(m->GetGameObject());
    m_World.Step(1.0 / 60);

    // Twenty names of one member over a twentieth of the cap: refused before inflating any.
    const size_t big = static_cast<size_t>((uint64_t{768} << 20) / 20) + 1024;
    std::string index = R"({"assets": {)";
    for (int i = 0; i < 20; ++i)
        index += (i ? "," : "") + std::string("\"A") + std::to_string(i) +
                 R"(": {"kind": "text", "file": "big"})";
    index += "}}";
    AssetBundleManager::ClearLoadErrors();
    WriteArchive(path, {{"index.json", index}, {"big", std::string(big, '\0')}});
    EXPECT_FALSE(LoadGameDatas());
    ASSERT_EQ(AssetBundleManager::LoadErrors().size(), 1u);
    EXPECT_NE(AssetBundleManager::LoadErrors()[0].find("once inflated"), std::string::npos)
        << AssetBundleManager::LoadErrors()[0];
}

std::string BigEndian(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// One PNG chunk with its checksum; declared is the length it claims.
std::string Chunk(const std::string& type, const std::string& data, uint32_t declared) {
    std::string body = type + data;
    return BigEndian(declared) + body +
           BigEndian(PackManifest::Crc32(std::vector<uint8_t>(body.begin(), body.end())));
}
std::string Chunk(const std::string& type, const std::string& data) {
    return Chunk(type, data, static_cast<uint32_t>(data.size()));
}

// The signature and the header of a width x height RGBA picture: 33 bytes.
std::string PngStart(uint32_t width, uint32_t height) {
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           Chunk("IHDR", BigEndian(width) + BigEndian(height) + std::string("\x08\x06\0\0\0", 5));
}

TEST_F(PackFaultsTest, DamagedOrOversizedPicturesAreRefusedBeforeDecoding) {
    const std::vector<uint8_t> good = Png(4, 4);
    auto text = [](const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); };
    struct Case {
        std::string name, bytes;
    };
    const std::vector<Case> cases = {
        // 47 bytes: a text chunk whose length runs far past the end (hung the decoder).
        {"PastTheEnd", PngStart(1, 1) + BigEndian(0x7ffffff0) + "tEXt" + std::string(6, 'x')},
        // A header claiming 60000x60000 with a few bytes of pixels (took gigabytes).
        {"Huge", PngStart(60000, 60000) +
                     Chunk("IDAT", std::string("\x78\x9c\x03\0\0\0\0\x01", 8)) + Chunk("IEND", "")},
        {"NoPixels", PngStart(1, 1) + Chunk("IEND", "")},
        {"Truncated", text(good).substr(0, good.size() / 2)},
        {"HugeJpeg", std::string("\xff\xd8\xff\xc0\x00\x11\x08\xea\x60\xea\x60\x03", 12) +
                         std::string(12, '\x01')},
        {"NotAPicture", "GIF89a..."},
    };
    ASSERT_EQ(cases[0].bytes.size(), 47u);
    PackWriter pictures("textures");
    for (const Case& c : cases)
        pictures.Add(c.name, "picture", std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()));
    pictures.Add("Good", "picture", good);
    WritePack(pictures, PackPath(AssetBundleNames::textures));

    AssetBundleManager* m = AssetBundleManager::Instance();
    m->Init();
    m->LoadAssetBundleAsync(AssetBundleNames::textures);
    FinishRequests(*m);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(m->LoadAsset<Sprite>(AssetBundleNames::textures, c.name), nullptr);
        EXPECT_TRUE(log.Has(LogKind::Error, "Cannot decode the picture"));
    }
    auto sprite = m->LoadAsset<Sprite>(AssetBundleNames::textures, "Good");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Width(), 4);
}

// Members stored as they are (pictures) are read where the pack holds them, compressed ones
// are inflated; a stored member whose bytes no longer match its checksum is the load error.
TEST_F(PackFaultsTest, StoredMembersAreReadInPlaceAndADamagedOneIsRefused) {
    const std::vector<uint8_t> png = Png(4, 4);
    PackWriter writer("textures");
    writer.Add("Good", "picture", png);
    writer.AddText("Words", "text", std::string(200, 'w'));
    const std::string path = PackPath(AssetBundleNames::textures);
    WritePack(writer, path);
    std::vector<uint8_t> archive = ReadBytes(path);

    std::string error;
    auto pack = Pack::FromBytes(archive, "textures", error);
    ASSERT_NE(pack, nullptr) << error;
    const PackEntry* good = pack->Find("Good");
    EXPECT_NE(good->kept.data(), nullptr) << "a picture is stored, so read in place";
    EXPECT_TRUE(std::equal(good->Bytes().begin(), good->Bytes().end(), png.begin(), png.end()));
    const PackEntry* words = pack->Find("Words");
    EXPECT_EQ(words->kept.data(), nullptr) << "a text is deflated, so inflated into its own bytes";
    EXPECT_EQ(std::string(words->Bytes().begin(), words->Bytes().end()), std::string(200, 'w'));

    auto at = std::search(archive.begin(), archive.end(), png.begin(), png.end());
    ASSERT_NE(at, archive.end());
    at[static_cast<long>(png.size() / 2)] ^= 0x20;
    EXPECT_EQ(Pack::FromBytes(archive, "textures", error), nullptr);
    EXPECT_NE(error.find("asset \"Good\""), std::string::npos) << error;

    // Two names of one stored member both read it.
    WriteArchive(path,
                 {{"index.json", R"({"assets": {"A": {"kind": "text", "file": "m"},
                                                "B": {"kind": "text", "file": "m"}}})"},
                  {"m", "stored words"}},
                 true);
    pack = Pack::Open(path, error);
    ASSERT_NE(pack, nullptr) << error;
    for (const char* name : {"A", "B"}) {
        const PackEntry* e = pack->Find(name);
        EXPECT_NE(e->kept.data(), nullptr) << name;
        EXPECT_EQ(std::string(e->Bytes().begin(), e->Bytes().end()), "stored words") << name;
    }
}

}  // namespace
}  // namespace tessaly
