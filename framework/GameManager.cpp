#include "framework/GameManager.h"

#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AppConst.h"
#include "framework/AssetBundleManager.h"
#include "framework/GameDataManager.h"
#include "framework/LanguageManager.h"
#include "framework/SoundManager.h"
#include "framework/UIRoot.h"
#include "framework/WindowManager.h"

namespace tessaly {

namespace {
constexpr int kFrameRate = 60;
constexpr const char* kUIRootTemplate = "UIRoot";
}  // namespace

Ref<GameManager> GameManager::m_Instance;
GameManager::ServiceSteps GameManager::s_ServiceSteps;

GameManager* GameManager::Instance() {
    return m_Instance.Get();
}

void GameManager::SetServiceSteps(ServiceSteps steps) {
    s_ServiceSteps = std::move(steps);
}

void GameManager::Awake() {
    m_Instance = this;
    // The desktop player never stops its loop in the background, so that half needs nothing.
    Time::SetTargetFrameRate(kFrameRate);
    AssetBundleManager* packs = AssetBundleManager::Instance();
    packs->Init();
    for (int i = 0; i < kAssetBundleCount; ++i)
        packs->LoadAssetBundleAsync(static_cast<AssetBundleNames>(i));
    StartRoutine(WaitForLoadAllAssetBundles());
}

Routine GameManager::WaitForLoadAllAssetBundles() {
    while (AssetBundleManager::Instance()->IsLoadAseetBundle()) co_await NextFrame();
    Init();
}

void GameManager::Init() {
    if (m_InitDone) return;
    m_InitDone = true;
    Log::Info("GameManager: resource packs done in frame " + std::to_string(Time::FrameCount()));
    std::vector<std::string> errors = AssetBundleManager::LoadErrors();
    if (!errors.empty()) {
        ShowStartupErrors(errors);
        return;
    }

    // 1. The UI root: every window goes under it and reads its full-screen size.
    AssetBundleManager* packs = AssetBundleManager::Instance();
    UIRoot* uiRoot = nullptr;
    if (auto doc = packs->LoadAsset<TemplateAsset>(AssetBundleNames::prefabs, kUIRootTemplate)) {
        if (GameObject* root = Templates::Instantiate(doc->document, kUIRootTemplate))
            uiRoot = root->GetComponent<UIRoot>();
    }
    if (!uiRoot) {
        ShowStartupErrors({"prefabs.vorpak: no template \"UIRoot\" with a UIRoot"});
        return;
    }
    uiRoot->Init();

    // 2. Tables and saved files; 3. texts in the saved language.
    GameDataManager::Init();
    LanguageManager::Instance()->Init();

    // 4. Windows and sound.
    WindowManager::Instance()->Init();
    SoundManager::Instance()->Init();

    // 5. Advertisements and analytics.
    if (s_ServiceSteps.adsAndAnalytics) s_ServiceSteps.adsAndAnalytics();

    // 6. A fresh or emptied battery starts full.
    if (GameDataManager::GetSerializeData(AppConst::GameGlobalFile, AppConst::KeyBattery, "")
            .empty())
        GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeyBattery, "100");

    // 7. The level-select screen is the first screen; 8. the music.
    WindowManager::Instance()->OpenWindow<WindowBase>(WindowName::Window_Game);
    SoundManager::Instance()->PlayBGM(SoundName::bgm_main);

    // 9. Network time, which later refills the battery of the level-select screen.
    if (s_ServiceSteps.networkTime) s_ServiceSteps.networkTime();
    m_Started = true;
}

void GameManager::ShowStartupErrors(const std::vector<std::string>& errors) {
    std::string message = "The game cannot start: its resource packs could not be read.\n";
    // The pack manager has logged each error with its file; this says what it means.
    Log::Error("GameManager: start-up stopped, " + std::to_string(errors.size()) +
               " resource pack error(s)");
    for (const std::string& e : errors) message += "\n" + e;
    GameObject* screen = GameObject::Create("StartupError");
    screen->AddComponent<Canvas>()->SetSortingOrder(1000);
    GameObject* background = GameObject::Create("Background", screen);
    background->Transform().SetAnchors({0, 0}, {1, 1});
    background->Transform().SetSizeDelta({0, 0});
    background->AddComponent<Image>()->SetColor(Color{0.1f, 0.1f, 0.12f, 1});
    GameObject* label = GameObject::Create("Message", screen);
    label->Transform().SetAnchors({0, 0}, {1, 1});
    label->Transform().SetSizeDelta({-40, -40});
    Text* text = label->AddComponent<Text>();
    text->SetText(message);
    text->SetFontSize(18);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor(Color::White());
    text->SetRaycastTarget(false);
    m_ErrorScreen = screen;
}

}  // namespace tessaly
