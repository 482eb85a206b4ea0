// Damaged and hostile packs: every fault is the pack's load error, never a throw, a hang or a
// runaway allocation.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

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
        {"file not in the archive", R"({"assets": {"A": {"kind": "text", "file": "gone"}}})"},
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

// A member is read when an asset of it is first asked for: a stored one (pictures) checked
// against its checksum, a deflated one inflated. Damage the directory cannot show is found then:
// that asset's load fails with one logged error naming the pack and the member, and the rest of
// the pack still serves.
TEST_F(PackFaultsTest, MembersAreReadOnFirstAskAndADamagedOneFailsItsLoad) {
    const std::vector<uint8_t> png = Png(4, 4);
    const std::string words(200, 'w');
    PackWriter writer("textures");
    writer.Add("Good", "picture", png);
    writer.AddText("Words", "text", words);
    const std::string path = PackPath(AssetBundleNames::textures);
    WritePack(writer, path);
    const std::vector<uint8_t> archive = ReadBytes(path);

    std::string error;
    auto pack = Pack::FromBytes(archive, "textures", error);
    ASSERT_NE(pack, nullptr) << error;
    ASSERT_NE(pack->Bytes("Good"), nullptr);
    EXPECT_EQ(*pack->Bytes("Good"), png);
    EXPECT_EQ(pack->Bytes("Good"), pack->Bytes("Good")) << "read once and kept";
    ASSERT_NE(pack->Bytes("Words"), nullptr);
    EXPECT_EQ(std::string(pack->Bytes("Words")->begin(), pack->Bytes("Words")->end()), words);

    // Where each member's bytes lie in the archive: the picture's as they are; the deflated
    // text's just after its local header's name.
    const auto pictureAt = std::search(archive.begin(), archive.end(), png.begin(), png.end());
    ASSERT_NE(pictureAt, archive.end());
    const std::string textMember = "texts/Words.txt";
    const auto textAt =
        std::search(archive.begin(), archive.end(), textMember.begin(), textMember.end()) +
        static_cast<long>(textMember.size());
    struct Case {
        std::string what, asset, member;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const std::vector<Case> cases = {
        {"a stored byte flipped", "Good", "pictures/Good.png",
         [&](std::vector<uint8_t>& a) { a[pictureAt - archive.begin() + 20] ^= 0x20; }},
        {"deflated bytes scrambled", "Words", textMember,
         [&](std::vector<uint8_t>& a) {
             for (int i = 0; i < 3; ++i) a[textAt - archive.begin() + i] ^= 0xA5;
         }},
        {"the local header names another member", "Words", textMember,
         [&](std::vector<uint8_t>& a) { a[textAt - archive.begin() - 1] = 'x'; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> damaged = archive;
        c.damage(damaged);
        auto hurt = Pack::FromBytes(damaged, "textures.vorpak", error);
        ASSERT_NE(hurt, nullptr) << "the directory is whole, so the pack opens: " << error;
        LogCapture log;
        const std::string kind = c.asset == "Good" ? "picture" : "text";
        EXPECT_EQ(hurt->Load(kind, c.asset), nullptr);
        EXPECT_EQ(hurt->Bytes(c.asset), nullptr);
        EXPECT_EQ(log.Count(LogKind::Error), 1u) << "reported once";
        EXPECT_TRUE(log.Has(LogKind::Error, "textures.vorpak")) << "names the pack";
        EXPECT_TRUE(log.Has(LogKind::Error, "member \"" + c.member + "\"")) << "and the member";
        const std::string other = c.asset == "Good" ? "Words" : "Good";
        EXPECT_NE(hurt->Bytes(other), nullptr) << "the other asset still serves";
    }

    // index.json is read at open, so its damage still refuses the pack.
    const std::string indexMember(kPackIndexMember);
    const auto indexAt =
        std::search(archive.begin(), archive.end(), indexMember.begin(), indexMember.end()) +
        static_cast<long>(indexMember.size());
    std::vector<uint8_t> badIndex = archive;
    for (int i = 0; i < 3; ++i) badIndex[indexAt - archive.begin() + i] ^= 0xA5;
    EXPECT_EQ(Pack::FromBytes(badIndex, "textures.vorpak", error), nullptr);
    EXPECT_NE(error.find("member \"index.json\""), std::string::npos) << error;

    // Two names of one stored member share its one read.
    WriteArchive(path,
                 {{"index.json", R"({"assets": {"A": {"kind": "text", "file": "m"},
                                                "B": {"kind": "text", "file": "m"}}})"},
                  {"m", "stored words"}},
                 true);
    pack = Pack::Open(path, error);
    ASSERT_NE(pack, nullptr) << error;
    ASSERT_NE(pack->Bytes("A"), nullptr);
    EXPECT_EQ(std::string(pack->Bytes("A")->begin(), pack->Bytes("A")->end()), "stored words");
    EXPECT_EQ(pack->Bytes("A"), pack->Bytes("B"));
}

// The pack keeps its file open and reads members from it later: a file cut short under the
// running game fails the loads of what is gone, logged, and never crashes; what was read
// before the cut still serves.
TEST_F(PackFaultsTest, AFileCutShortAfterOpenFailsOnlyTheLoadsOfWhatIsGone) {
    PackWriter writer("textures");
    writer.Add("First", "picture", Png(4, 4));
    writer.Add("Last", "picture", Png(8, 8));
    const std::string path = PackPath(AssetBundleNames::textures);
    WritePack(writer, path);
    std::string error;
    auto pack = Pack::Open(path, error);
    ASSERT_NE(pack, nullptr) << error;
    ASSERT_NE(pack->Load("picture", "First"), nullptr);

    std::filesystem::resize_file(path, 64);
    LogCapture log;
    EXPECT_EQ(pack->Load("picture", "Last"), nullptr);
    EXPECT_TRUE(log.Has(LogKind::Error, path));
    EXPECT_TRUE(log.Has(LogKind::Error, "member \"pictures/Last.png\""));
    EXPECT_NE(pack->Load("picture", "First"), nullptr);
}

// Archives the pack's own directory reader leaves to libzip (another compression method, an
// encrypted member) still open; a member libzip cannot read either fails its asset's load.
TEST_F(PackFaultsTest, ArchivesLeftToLibzipStillServe) {
    if (!zip_compression_method_supported(ZIP_CM_BZIP2, 1)) GTEST_SKIP() << "libzip lacks bzip2";
    const std::string path = PackPath(AssetBundleNames::gamedatas);
    const std::string index =
        R"({"assets": {"Squeezed": {"kind": "text", "file": "b"},
                       "Locked": {"kind": "text", "file": "e"}}})";
    int code = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr);
    const std::string squeezed(300, 's'), locked = "locked words";
    for (const auto& [member, bytes] : std::vector<std::pair<std::string, const std::string*>>{
             {"index.json", &index}, {"b", &squeezed}, {"e", &locked}})
        ASSERT_GE(zip_file_add(za, member.c_str(),
                               zip_source_buffer(za, bytes->data(), bytes->size(), 0), 0),
                  0);
    ASSERT_EQ(zip_set_file_compression(za, 1, ZIP_CM_BZIP2, 9), 0);
    ASSERT_EQ(zip_file_set_encryption(za, 2, ZIP_EM_TRAD_PKWARE, "secret"), 0);
    ASSERT_EQ(zip_close(za), 0);

    std::string error;
    auto pack = Pack::Open(path, error);
    ASSERT_NE(pack, nullptr) << error;
    auto text = pack->Load("text", "Squeezed");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::static_pointer_cast<TextAsset>(text)->text, squeezed);
    LogCapture log;
    EXPECT_EQ(pack->Load("text", "Locked"), nullptr);
    EXPECT_TRUE(log.Has(LogKind::Error, "member \"e\""));
}

}  // namespace
}  // namespace tessaly
