#pragma once
// A world with packs written for one test: the real UIRoot template, window templates of the
// test's own, a Language table and a few clips; the null audio backend and a fresh data folder.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/Screen.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UiSystem.h"
#include "framework/AssetBundleManager.h"
#include "framework/FrameworkTypes.h"
#include "framework/GameDataManager.h"
#include "framework/LanguageManager.h"
#include "framework/PackWriter.h"
#include "framework/UIRoot.h"
#include "tests/framework/TempDataFolder.h"
#include "tests/framework/packs/PackFixture.h"

namespace tessaly::testing {

class ScreenFixture : public PackFixture {
protected:
    // Templates of the prefabs pack besides "UIRoot", by name.
    std::map<std::string, std::string> m_Templates;
    // Rows of the Language table: id, then the text of column 1.
    std::map<std::string, std::string> m_Texts{{"101", "OK"}};
    // Texts that differ by language: columns 1, 2, ... in order.
    std::map<std::string, std::vector<std::string>> m_TextColumns;
    // Clips of the sounds pack.
    std::vector<std::string> m_Clips{"bgm_main", "effect_uiclick", "effect_guqin", "effect_hit"};
    int m_ScreenWidth = 1080;
    int m_ScreenHeight = 1920;

    void SetUp() override {
        PackFixture::SetUp();
        RegisterUiTypes();
        RegisterAudioTypes();
        RegisterEaseNames();
        RegisterFrameworkTypes();
        UiSystem::Install(m_World);
        m_Audio = &NullAudioBackend::Install();
        Screen::Set(m_ScreenWidth, m_ScreenHeight, 96);
    }

    // Writes the packs, loads them, reads tables, saved files and texts, and makes the UI root.
    void Start() {
        WriteManifest();
        PackWriter prefabs("prefabs");
        prefabs.AddText("UIRoot", "template", ReadSource("content/prefabs/UIRoot.json"));
        for (const auto& [name, doc] : m_Templates) prefabs.AddText(name, "template", doc);
        WritePack(prefabs, PackPath(AssetBundleNames::prefabs));

        std::string rows;
        for (const auto& [id, text] : m_Texts) {
            if (!rows.empty()) rows += ",";
            rows += Json{{"Data", {id, text, text, text, text, text, text, text}}}.dump();
        }
        for (const auto& [id, columns] : m_TextColumns) {
            if (!rows.empty()) rows += ",";
            Json row = Json::array({id});
            for (const std::string& text : columns) row.push_back(text);
            rows += Json{{"Data", row}}.dump();
        }
        PackWriter data("gamedatas");
        data.AddText("GameData_Language", "text", "{\"Datas\":[" + rows + "]}");
        WritePack(data, PackPath(AssetBundleNames::gamedatas));

        PackWriter sounds("sounds");
        for (const std::string& clip : m_Clips) sounds.Add(clip, "clip", {1, 2, 3, 4});
        WritePack(sounds, PackPath(AssetBundleNames::sounds));

        AssetBundleManager* packs = AssetBundleManager::Instance();
        packs->Init();
        for (auto pack :
             {AssetBundleNames::gamedatas, AssetBundleNames::prefabs, AssetBundleNames::sounds})
            packs->LoadAssetBundleAsync(pack);
        FinishRequests(*packs);
        GameDataManager::Init();
        LanguageManager::Instance()->Init();
        auto doc = packs->LoadAsset<TemplateAsset>(AssetBundleNames::prefabs, "UIRoot");
        ASSERT_TRUE(doc);
        GameObject* root = Templates::Instantiate(doc->document, "UIRoot");
        ASSERT_TRUE(root);
        m_Root = root->GetComponent<UIRoot>();
        ASSERT_TRUE(m_Root);
        m_Root->Init();
    }

    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) m_World.Step(dt);
    }

    static std::string ReadSource(const std::string& path) {
        std::ifstream in(path);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    TempDataFolder m_Folder;
    NullAudioBackend* m_Audio = nullptr;
    UIRoot* m_Root = nullptr;
};

}  // namespace tessaly::testing
