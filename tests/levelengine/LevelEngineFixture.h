#pragma once
// A headless game for the level engine's widget tests: the fixture level's data rows and
// templates, the widgets' own templates from content/, generated pictures, saved files in a
// temporary folder, a UI root with its loading mask, and the shell windows the level engine
// calls, made by hand. Frames are stepped at 60 per second.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/RectTransformUtility.h"
#include "engine/render/Screen.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "framework/AppConst.h"
#include "framework/FrameworkTypes.h"
#include "framework/GameDataManager.h"
#include "framework/LanguageManager.h"
#include "framework/UIRoot.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelBase.h"
#include "levelengine/LevelEngineTypes.h"
#include "screens/ScreenTypes.h"
#include "screens/SystemButton.h"
#include "screens/Window_Bag.h"
#include "screens/Window_Game.h"
#include "screens/Window_Result.h"
#include "screens/Window_Top.h"
#include "tests/framework/TempDataFolder.h"
#include "tests/support/HandMadeShell.h"

namespace tessaly::testing {

// The fixture levels' script: it counts what the widgets and scene targets hand it.
class FixtureLevel : public LevelBase {
    TESSALY_COMPONENT(FixtureLevel, LevelBase)

public:
    static void Describe(TypeBuilder<FixtureLevel>& t) {
        t.Method("AfterChoice", &FixtureLevel::AfterChoice)
            .Method("SetL51Key", &FixtureLevel::SetL51Key)
            .Method("SetL51Tap", &FixtureLevel::SetL51Tap);
    }
    void AfterChoice(std::string id) { afterChoiceCalls.push_back(id); }
    void AfterChat() { ++afterChatCalls; }
    void SetL51Key() { operations.push_back("SetL51Key"); }
    void SetL51Tap(std::string arg) { operations.push_back("SetL51Tap:" + arg); }

    std::vector<std::string> afterChoiceCalls;
    std::vector<std::string> operations;
    int afterChatCalls = 0;
};

class LevelEngineTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    LevelEngineTest() {
        Screen::Set(750, 1334, 320);
        RegisterScreenTypes();
        RegisterType<FixtureLevel>();
        UiSystem::Install(world);
        Input::Reset();
        Templates::SetProvider(
            [this](std::string_view name) { return Document(std::string(name)); });
        Assets::SetResolver(
            [this](std::string_view kind, std::string_view name) -> std::shared_ptr<Asset> {
                if (kind != Sprite::kKind) return nullptr;
                return Picture(std::string(name));
            });
        GameDataManager::LoadTablesFrom([](const std::string& asset) {
            return ReadFile("tests/levelengine/fixture/" + asset + ".json");
        });
        GameDataManager::InitSerializeData(AppConst::GameGlobalFile);
        GameDataManager::InitSerializeData(AppConst::GameInfoFile);
        LanguageManager::Instance()->InitLanguage(1);
        MakeShell();
    }

    ~LevelEngineTest() override {
        Templates::SetProvider(nullptr);
        Assets::SetResolver(nullptr);
        Input::Reset();
    }

    // --- time ---
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Steps until seconds of game time have passed from now.
    void Wait(double seconds) {
        const double until = world.GameTime() + seconds - 1e-9;
        while (world.GameTime() < until) world.Step(kFrame);
    }

    // --- the screen ---
    // A window of w x h pixels, with the UI root fitted to it as at start-up (the reference
    // 750x1334 matched by width or height).
    void FitScreen(int w, int h) {
        auto* scaler = uiRoot->GetGameObject()->GetComponent<CanvasScaler>();
        if (!scaler) scaler = uiRoot->GetGameObject()->AddComponent<CanvasScaler>();
        scaler->SetReferenceResolution({750, 1334});
        Screen::Set(w, h, 320);
        uiRoot->Init();
    }

    // --- the pointer ---
    // A press and a release at a screen point, each in a frame of its own.
    void TapAt(Vector2 screen) {
        Input::FeedPointer(screen, true);
        world.Step(kFrame);
        Input::FeedPointer(screen, false);
        world.Step(kFrame);
    }
    void Tap(GameObject* go) {
        ASSERT_NE(go, nullptr);
        TapAt(RectTransformUtility::ScreenCenterOf(go->Transform()));
    }

    // --- the fixture level ---
    FixtureLevel* OpenLevel(const std::string& name, int index) {
        GameObject* go = Templates::InstantiateNamed(name, game->GetGameObject());
        EXPECT_NE(go, nullptr);
        auto* level = go ? go->GetComponent<FixtureLevel>() : nullptr;
        game->m_LevelNow = level;
        game->m_LevelNowIndex = index;
        if (level) {
            level->Init();
            level->OnOpen();
        }
        return level;
    }

    static std::string Saved(const std::string& file, const std::string& key) {
        return GameDataManager::GetSerializeData(file, key, "");
    }
    static std::string Battery() { return Saved(AppConst::GameGlobalFile, AppConst::KeyBattery); }
    bool InputBlocked() const { return uiRoot->InputBlocked(); }

    // --- plumbing ---
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path);
        if (!in) return {};
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    const Json* Document(const std::string& name) {
        auto found = m_Documents.find(name);
        if (found != m_Documents.end()) return &found->second;
        for (const char* folder : {"tests/levelengine/fixture/", "content/prefabs/"}) {
            std::string text = ReadFile(std::string(folder) + name + ".json");
            if (text.empty()) continue;
            return &(m_Documents[name] = Json::parse(text));
        }
        return nullptr;
    }
    // Any name is a picture: 64 x 48, or the size a test asked for.
    std::shared_ptr<Sprite> Picture(const std::string& name) {
        auto found = m_Pictures.find(name);
        if (found != m_Pictures.end()) return found->second;
        Vector2 size = m_PictureSizes.contains(name) ? m_PictureSizes[name] : Vector2{64, 48};
        int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4), 200);
        return m_Pictures[name] = Sprite::FromPixels(name, w, h, std::move(rgba));
    }
    void SetPictureSize(const std::string& name, Vector2 size) { m_PictureSizes[name] = size; }

    template <class T>
    T* AddWindow(WindowName name, GameObject* parent) {
        return AddHandMadeWindow<T>(name, parent);
    }

    void MakeShell() {
        HandMadeRoot made = MakeHandMadeRoot();
        uiRoot = made.uiRoot;
        GameObject* panel = made.panel;
        uiRoot->Init();

        game = AddWindow<Window_Game>(WindowName::Window_Game, panel);
        systemButton = AddWindow<SystemButton>(WindowName::SystemButton, panel);
        top = AddWindow<Window_Top>(WindowName::Window_Top, panel);
        result = AddWindow<Window_Result>(WindowName::Window_Result, panel);
        bag = AddWindow<Window_Bag>(WindowName::Window_Bag, panel);
        result->GetGameObject()->SetActive(false);
        bag->GetGameObject()->SetActive(false);
        // The top bar's three ending icons.
        for (int i = 0; i < 3; ++i) {
            GameObject* icon =
                GameObject::Create("Achievement" + std::to_string(i), top->GetGameObject());
            auto* image = icon->AddComponent<Image>();
            image->SetEnabled(false);
            top->m_Achievements.push_back(image);
        }
        GameObject* pointer = GameObject::Create("Pointer", top->GetGameObject());
        top->m_PointerTrans = &pointer->Transform();
        GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeyBattery, "50");
    }

    TempDataFolder folder;  // before the world: saved files outlive nothing of it
    World world;
    UIRoot* uiRoot = nullptr;
    Window_Game* game = nullptr;
    SystemButton* systemButton = nullptr;
    Window_Top* top = nullptr;
    Window_Result* result = nullptr;
    Window_Bag* bag = nullptr;

private:
    std::map<std::string, Json> m_Documents;
    std::map<std::string, std::shared_ptr<Sprite>> m_Pictures;
    std::map<std::string, Vector2> m_PictureSizes;
};

}  // namespace tessaly::testing
