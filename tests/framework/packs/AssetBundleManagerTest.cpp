/*
 * Follows packs from request to loaded asset, covering both good files and several kinds of bad
 * ones. A request is pending until a frame step moves it, after which the manager has an entry for
 * the pack, even if the load failed; assets can be taken only from then on. Each test writes its
 * files before it initialises the manager or asks for a pack. Log captures are opened in narrow
 * scopes, since the tests distinguish failures that are logged from those that just give null.
 */
#include "framework/AssetBundleManager.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "tests/framework/packs/PackFixture.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

using testing::LogCapture;
using testing::PackFixture;

class AssetBundleManagerTest : public PackFixture {
protected:
    // Writes the manifest and just one pack. The other packs stay without a file unless a test
    // writes them.
    void SetUp() override {
        PackFixture::SetUp();
        WriteManifest();
        PackWriter data("gamedatas");
        data.AddText("GameData_Chat", "text", R"({"Datas":[{"Data":["L0W1001","x"]}]})");
        WritePack(data, PackPath(AssetBundleNames::gamedatas));
    }
};

TEST_F(AssetBundleManagerTest, RequestStatesFollowTheFrameStep) {
    AssetBundleManager* m = AssetBundleManager::Instance();
    m->Init();
    EXPECT_FALSE(m->IsLoadAseetBundle()) << "nothing asked yet";

    auto first = m->LoadAssetBundleAsync(AssetBundleNames::gamedatas);
    ASSERT_NE(first, nullptr);
    // Asking again while the load is pending starts no second one and gives back the same request.
    EXPECT_EQ(m->LoadAssetBundleAsync(AssetBundleNames::gamedatas), first)
        << "a pending pack gives its pending request";
    EXPECT_TRUE(m->IsLoadAseetBundle());

    // Finished or not, the request stays pending until a frame moves it.
    first->Wait();
    // Wait ends the loading work, but the pack is not yet available; that takes the frame step
    // below.
    EXPECT_TRUE(m->IsLoadAseetBundle());
    {
        // This scope keeps the expected error out of the capture further down, which must count
        // none.
        LogCapture log;
        EXPECT_EQ(m->LoadAsset<TextAsset>(AssetBundleNames::gamedatas, "GameData_Chat"), nullptr);
        EXPECT_TRUE(log.Has(LogKind::Error,
                            "There is no asset with name \"GameData_Chat\" in loadedAssetBundle "
                            "gamedatas"));
    }

    m_World.Step(1.0 / 60);
    EXPECT_FALSE(m->IsLoadAseetBundle()) << "every request moved";
    // Null here means that the pack is already loaded, so a caller must not take it for a failure.
    EXPECT_EQ(m->LoadAssetBundleAsync(AssetBundleNames::gamedatas), nullptr)
        << "a loaded pack gives nothing";
    EXPECT_FALSE(m->IsLoadAseetBundle()) << "and starts no second load";

    LoadedAssetBundle loaded;
    ASSERT_TRUE(m->GetLoadedAssetBundle(AssetBundleNames::gamedatas, loaded));
    EXPECT_NE(loaded.m_AssetBundle, nullptr);
    // Returns false because this pack was not asked for, which is different from a failed load.
    EXPECT_FALSE(m->GetLoadedAssetBundle(AssetBundleNames::textures, loaded));

    auto chat = m->LoadAsset<TextAsset>(AssetBundleNames::gamedatas, "GameData_Chat");
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->text, R"({"Datas":[{"Data":["L0W1001","x"]}]})");

    LogCapture log;
    // Once the pack is loaded, an unknown name and a wrong kind both give null silently. Before
    // that, the same call logs an error.
    EXPECT_EQ(m->LoadAsset<TextAsset>(AssetBundleNames::gamedatas, "GameData_Items"), nullptr);
    EXPECT_EQ(m->LoadAsset<Sprite>(AssetBundleNames::gamedatas, "GameData_Chat"), nullptr)
        << "an asset of another kind is not that asset";
    EXPECT_EQ(log.Count(LogKind::Error), 0u) << "a name the loaded pack lacks is not logged";
}

TEST_F(AssetBundleManagerTest, AssetNeverAskedForLogsTheErrorLine) {
    AssetBundleManager* m = AssetBundleManager::Instance();
    m->Init();
    LogCapture log;
    // A pack nobody asked for gives the same error line as one still pending.
    EXPECT_EQ(m->LoadAsset<AudioClip>(AssetBundleNames::sounds, "bgm_main"), nullptr);
    EXPECT_TRUE(log.Has(LogKind::Error,
                        "There is no asset with name \"bgm_main\" in loadedAssetBundle sounds"));
}

TEST_F(AssetBundleManagerTest, BadPackFilesFinishWithoutAPack) {
    const std::string good = PackPath(AssetBundleNames::gamedatas);
    std::vector<uint8_t> bytes = ReadBytes(good);
    // Makes sure that half of the file is a real cut and not a nearly empty one.
    ASSERT_GT(bytes.size(), 100u);
    struct Case {
        AssetBundleNames pack;
        std::string what;
    };
    // Three packs get damaged files, while sounds gets none at all and so becomes the absent case.
    WriteBytes(PackPath(AssetBundleNames::textures),
               std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));
    WriteBytes(PackPath(AssetBundleNames::prefabs), {'h', 'e', 'l', 'l', 'o', '\n'});
    WriteBytes(PackPath(AssetBundleNames::others), {});
    const std::vector<Case> cases = {
        {AssetBundleNames::textures, "truncated archive"},
        {AssetBundleNames::prefabs, "not an archive"},
        {AssetBundleNames::sounds, "absent file"},
        {AssetBundleNames::others, "empty file"},
    };

    AssetBundleManager* m = AssetBundleManager::Instance();
    m->Init();
    LogCapture log;
    // Relies on the pack names having consecutive values from 0, so that the cast reaches each of
    // them, the good pack included.
    for (int i = 0; i < kAssetBundleCount; ++i)
        m->LoadAssetBundleAsync(static_cast<AssetBundleNames>(i));
    FinishRequests(*m);
    EXPECT_FALSE(m->IsLoadAseetBundle()) << "failed requests are moved like any other";

    const auto errors = AssetBundleManager::LoadErrors();
    // Four bad packs give four errors, so each is reported once and the good pack adds none.
    EXPECT_EQ(errors.size(), cases.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = PackPath(c.pack);
        EXPECT_TRUE(log.Has(LogKind::Error, path)) << "the error names the file";
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(path) != std::string::npos;
        }));
        LoadedAssetBundle loaded;
        // A failed load still leaves an entry, and the call returns true with a null bundle.
        // Callers therefore have to test the bundle as well as the result.
        EXPECT_TRUE(m->GetLoadedAssetBundle(c.pack, loaded));
        EXPECT_EQ(loaded.m_AssetBundle, nullptr);
        EXPECT_EQ(m->LoadAsset<TextAsset>(c.pack, "anything"), nullptr);
    }
    // One bad file must not spoil its neighbours, which were loaded in the same batch.
    EXPECT_NE(m->LoadAsset<TextAsset>(AssetBundleNames::gamedatas, "GameData_Chat"), nullptr)
        << "the good pack still serves";
}

TEST_F(AssetBundleManagerTest, ManifestIsReadAtInit) {
    AssetBundleManager* m = AssetBundleManager::Instance();
    m->Init();
    // The platform name is part of the folder, and the path ends in a slash.
    EXPECT_EQ(m->LoadingAssetPath(), m_Root.string() + "/AssetBundles/Linux/");
    ASSERT_NE(m->Manifest(), nullptr);
    EXPECT_EQ(m->Manifest()->platform, "Linux");
    ASSERT_EQ(m->Manifest()->packs.size(), 5u);
    // Packs keep their order in the manifest, with sounds at index 3.
    EXPECT_EQ(m->Manifest()->packs[3].name, "sounds");
    EXPECT_TRUE(AssetBundleManager::LoadErrors().empty());
}

TEST_F(AssetBundleManagerTest, MissingOrForeignManifestIsReported) {
    // The manifest is a pack file named after the platform, in the folder that holds the others.
    const std::string manifestPath = (PackFolder() / "Linux").string();
    // The first pass has no file at all. The second has a readable pack whose main asset bears the
    // right name but is text and not a manifest.
    for (bool foreign : {false, true}) {
        SCOPED_TRACE(foreign ? "main asset of another kind" : "no manifest file");
        std::filesystem::remove(manifestPath);
        if (foreign) {
            PackWriter w("Linux");
            w.AddText("AssetBundleManifest", "text", "{}");
            w.SetMain("AssetBundleManifest");
            WritePack(w, manifestPath);
        }
        // The error list is static and outlasts a pass, so without this the second pass would
        // count two errors.
        AssetBundleManager::ClearLoadErrors();
        LogCapture log;
        AssetBundleManager* m = AssetBundleManager::Instance();
        // Init runs again on the same manager and has to leave the manifest null in both cases.
        m->Init();
        EXPECT_EQ(m->Manifest(), nullptr);
        EXPECT_TRUE(log.Has(LogKind::Error, manifestPath));
        ASSERT_EQ(AssetBundleManager::LoadErrors().size(), 1u);
    }
}

TEST_F(AssetBundleManagerTest, AssetsDecodeOnceWithTheirLayout) {
    PackWriter pictures("textures");
    pictures.Add("ChatBG", "picture", Png(12, 8));
    // Of the four border numbers the second is the bottom and the fourth the top, so 2 and 4 are
    // expected below.
    pictures.SetPictureLayout("ChatBG", {1, 2, 3, 4}, {0.25f, 1});
    WritePack(pictures, PackPath(AssetBundleNames::textures));
    PackWriter prefabs("prefabs");
    prefabs.AddText("Box", "template", R"({"name": "Box", "children": [{"name": "Lid"}]})");
    // The text breaks off after the name. Writing the pack does not parse it, so the failure comes
    // only when the asset is loaded.
    prefabs.AddText("Broken", "template", R"({"name": )");
    WritePack(prefabs, PackPath(AssetBundleNames::prefabs));

    AssetBundleManager* m = AssetBundleManager::Instance();
    m->Init();
    m->LoadAssetBundleAsync(AssetBundleNames::textures);
    m->LoadAssetBundleAsync(AssetBundleNames::prefabs);
    FinishRequests(*m);

    auto sprite = m->LoadAsset<Sprite>(AssetBundleNames::textures, "ChatBG");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Width(), 12);
    EXPECT_EQ(sprite->Height(), 8);
    EXPECT_EQ(sprite->Border().bottom, 2);
    EXPECT_EQ(sprite->Border().top, 4);
    EXPECT_EQ(sprite->Pivot().x, 0.25f);
    EXPECT_EQ(sprite->Name(), "ChatBG");
    // The same pointer comes back, so the picture is decoded once and then shared.
    EXPECT_EQ(m->LoadAsset<Sprite>(AssetBundleNames::textures, "ChatBG"), sprite) << "kept";

    // The engine's resolvers reach the packs.
    EXPECT_EQ(Assets::Find<Sprite>("ChatBG"), sprite);
    // Finds the template by its name alone, without being told the pack.
    GameObject* box = Templates::InstantiateNamed("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Name(), "Box(Clone)");

    // Two failed loads but one error: the failure is remembered, and the second call gives null
    // without logging again.
    LogCapture log;
    EXPECT_EQ(m->LoadAsset<TemplateAsset>(AssetBundleNames::prefabs, "Broken"), nullptr);
    EXPECT_EQ(m->LoadAsset<TemplateAsset>(AssetBundleNames::prefabs, "Broken"), nullptr);
    EXPECT_EQ(log.Count(LogKind::Error), 1u) << "a broken asset is reported once";
}

TEST_F(AssetBundleManagerTest, InstanceIsTheOneOnTheStartupObject) {
    AssetBundleManager* m = AssetBundleManager::Instance();
    EXPECT_EQ(AssetBundleManager::Instance(), m);
    // The instance is a component on an object in the world, not a free-standing global.
    EXPECT_EQ(m->GetGameObject()->Name(), "GameManager");
    EXPECT_EQ(AssetBundleManager::GetPlatformName(), "Linux");
}

}  // namespace
}  // namespace tessaly
