/*
 * Gives screen tests a running world in which windows, levels, saved data and ads work together
 * without a device. SetUp registers the component types, writes and loads the template pack, fills
 * the tables and saved files, and then builds and wires the windows, each stage relying on the
 * ones before it. Tests act through the helpers: Open starts a level, Frames moves time on, and
 * the battery and ownership helpers read and write the same saved data that the windows use. Much
 * of this state is global, so it is reset on both sides of a test.
 */
#pragma once
// A headless shell for the screens: a prefabs pack with a few small level templates (so that
// OpenLevel really copies and pays), tables given in code, saved files in a temporary folder,
// a UI root with its loading mask, and the windows made by hand in one canvas: the level select,
// the dialog, the hint window, the floating button, the result screen and the bag. Rewarded
// videos come from a fake network the test pays out. Frames are stepped at 60 per second.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/RectTransformUtility.h"
#include "engine/render/Screen.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/AppConst.h"
#include "framework/AssetBundleManager.h"
#include "framework/FrameworkTypes.h"
#include "framework/GameDataManager.h"
#include "framework/LanguageManager.h"
#include "framework/PackWriter.h"
#include "framework/UIRoot.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelBase.h"
#include "levelengine/LevelEngineTypes.h"
#include "screens/ScreenTypes.h"
#include "screens/SystemButton.h"
#include "screens/Window_Bag.h"
#include "screens/Window_CW.h"
#include "screens/Window_Game.h"
#include "screens/Window_Hint.h"
#include "screens/Window_Result.h"
#include "services/AdManager.h"
#include "services/ByteDanceManager.h"
#include "services/TimeManager.h"
#include "tests/framework/TempDataFolder.h"
#include "tests/framework/packs/PackFixture.h"
#include "tests/services/FakeAdNetworks.h"
#include "tests/support/HandMadeShell.h"

namespace tessaly::testing {

// The shell's level script: it records the operations its scene targets send by name.
class ShellLevel : public LevelBase {
    TESSALY_COMPONENT(ShellLevel, LevelBase)

public:
    // The names given here are what the scene targets carry as m_OperationName, so a renamed
    // method has to be changed in LevelTemplate as well.
    static void Describe(TypeBuilder<ShellLevel>& t) {
        t.Method("UseRope", &ShellLevel::UseRope)
            .Method("UseLamp", &ShellLevel::UseLamp)
            .Method("UseKey", &ShellLevel::UseKey);
    }
    void UseRope() { operations.push_back("UseRope"); }
    void UseLamp() { operations.push_back("UseLamp"); }
    void UseKey() { operations.push_back("UseKey"); }

    // Names are kept in order of the calls, with repeats, so a test can see an operation that ran
    // twice or not at all.
    std::vector<std::string> operations;
};

// Members are protected rather than private because each test body is a class derived from the
// fixture.
class ShellFixture : public PackFixture {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        // The base fixture goes first, since the steps below use its world and its pack helpers.
        PackFixture::SetUp();
        Screen::Set(750, 1334, 320);
        // Templates name their components by text, such as "Image" or "ShellLevel", so the types
        // must be registered before a level is built from one. ShellLevel exists only for tests
        // and needs its own call.
        RegisterScreenTypes();
        RegisterType<ShellLevel>();
        UiSystem::Install(m_World);
        // These managers keep global state, so a test must not start with what an earlier one left
        // behind.
        Input::Reset();
        TimeManager::Reset();
        ByteDanceManager::Reset();

        WriteManifest();
        // The pack has to be on disk before the bundle manager is asked to load it. Each template
        // is stored as JSON text under its level name.
        PackWriter prefabs("prefabs");
        for (const auto& [name, steps] : LevelTemplates())
            prefabs.AddText(name, "template", LevelTemplate(name, steps).dump());
        WritePack(prefabs, PackPath(AssetBundleNames::prefabs));
        AssetBundleManager* packs = AssetBundleManager::Instance();
        packs->Init();
        // The load is asynchronous, so the requests are finished here; otherwise a test could open
        // a level before its template had arrived.
        packs->LoadAssetBundleAsync(AssetBundleNames::prefabs);
        FinishRequests(*packs);

        // The callback is asked for a table by asset name and answers with JSON built in memory,
        // so no table files are needed.
        GameDataManager::LoadTablesFrom([this](const std::string& asset) { return Table(asset); });
        // Two saved files are used: the global one holds the battery, the info one holds
        // ownership. Both are set up before the windows are built and before SetBattery writes.
        GameDataManager::InitSerializeData(AppConst::GameGlobalFile);
        GameDataManager::InitSerializeData(AppConst::GameInfoFile);
        LanguageManager::Instance()->InitLanguage(1);
        MakeShell();
        // This comes after MakeShell, so the level select's OnOpen has already run when 50 is
        // saved. Starting halfway leaves room for the battery to rise as well as fall.
        SetBattery(50);
    }

    // The global managers are cleared before the base fixture takes down what it set up, the
    // reverse of the order in SetUp.
    void TearDown() override {
        Input::Reset();
        TimeManager::Reset();
        ByteDanceManager::Reset();
        GameDataManager::Reset();
        PackFixture::TearDown();
    }

    // --- the level templates: name -> number of steps ---
    static std::map<std::string, int> LevelTemplates() {
        // This map feeds both the pack and the level table, so a level added here gets its
        // template and its table row together.
        return {{"L5", 3}, {"L6", 2}, {"L9", 2}, {"L38", 1}, {"L39", 1}, {"L41", 1}};
    }
    // A full-screen level with the shell's script. L9 also has three scene targets in a row:
    // the rope's (which uses the rope up), the key's and the lamp's.
    static Json LevelTemplate(const std::string& name, int steps) {
        // Anchors at opposite corners with a zero size make the level stretch to whatever parent
        // it is placed in.
        Json full = {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}};
        Json level = {
            {"name", name},
            {"rect", full},
            {"components", {{{"type", "ShellLevel"}, {"m_LevelName", name}, {"m_StepMax", steps}}}},
            {"children", Json::array()}};
        if (name == "L9") {
            // The targets are 160 wide and their centres 200 apart, which leaves a gap of 40, so a
            // pointer position hits one of them at most. Only the rope's target lists an item to
            // delete.
            level["children"].push_back(
                Target("RopeTarget", {-200, 300}, "UseRope", "Rope", 1, {"Rope"}));
            level["children"].push_back(Target("KeyTarget", {0, 300}, "UseKey", "Key", -1, {}));
            level["children"].push_back(Target("LampTarget", {200, 300}, "UseLamp", "Lamp", 0, {}));
        }
        return level;
    }
    static Json Target(const std::string& name, Vector2 at, const std::string& operation,
                       const std::string& item, int step, std::vector<std::string> deletes) {
        // The image is what makes the target reachable by the pointer, so its raycast flag must be
        // on. The second component carries the operation name and the item it goes with.
        return {{"name", name},
                {"rect",
                 {{"anchorMin", {0.5, 0.5}},
                  {"anchorMax", {0.5, 0.5}},
                  {"pos", {at.x, at.y}},
                  {"size", {160, 160}}}},
                {"components",
                 {{{"type", "Image"}, {"m_RaycastTarget", true}},
                  {{"type", "OperationGetSet"},
                   {"m_OperationName", operation},
                   {"m_SelectItemName", item},
                   {"m_SetpNow", step},
                   {"m_DeleteItemNames", deletes}}}}};
    }

    // --- the tables ---
    std::map<std::string, std::string> m_Texts = {
        {"204", "Watch a video for battery?"},
        {"205", "No video"},
        {"206", "No network"},
        {"207", "Rate us?"},
        {"208", "Buy a hint for 25?"},
        {"209", "No hint now"},
        {"210", "{0} min"},
        {"211", "Full"},
        {"212", "No network time"},
        {"305", "Not yet"},
        {"325", "Damaged"},
        {"326", "No link"},
        {"400", "Ta"},
        {"401", "Tb"},
        {"402", "Tc"},
        {"403", "Td"},
        {"404", "Te"},
        {"405", "Tf"},
        {"406", "Tg"},
        {"407", "Th"},
        {"L5Target", "Find the way out"},
        {"L5A0", "Out!"},
        {"L41Target", "The hidden one"},
        {"Rope", "A rope"},
        {"Lamp", "A lamp"},
    };
    // Each table has the shape of a "Datas" array whose rows hold their cells in "Data". An asset
    // name that matches no branch gives a table without rows, not an error.
    std::string Table(const std::string& asset) const {
        Json rows = Json::array();
        auto add = [&](std::vector<std::string> cells) {
            rows.push_back(Json{{"Data", std::move(cells)}});
        };
        if (asset == "GameData_Language") {
            // The text is repeated in all seven columns after the id, so a lookup gives the same
            // words whichever of them a language uses.
            for (const auto& [id, text] : m_Texts)
                add({id, text, text, text, text, text, text, text});
        } else if (asset == "GameData_LevelInfo") {
            // The first cell is the number without its leading letter: "L38" becomes "38",
            // followed by the full name.
            for (const auto& [name, steps] : LevelTemplates()) add({name.substr(1), name, "2"});
        } else if (asset == "GameData_Items") {
            for (const char* item : {"Rope", "Lamp", "Hook", "Grapple"}) add({item, "", "0"});
            add({"Key", "", "1"});  // a type that is tapped, never dragged
        }
        return Json{{"Datas", rows}}.dump();
    }

    // --- the shell ---
    template <class T>
    T* AddWindow(WindowName name, GameObject* parent) {
        return AddHandMadeWindow<T>(name, parent);
    }
    static GameObject* Child(GameObject* parent, const std::string& name) {
        return GameObject::Create(name, parent);
    }
    static Image* ImageOn(GameObject* parent, const std::string& name) {
        auto* image = Child(parent, name)->AddComponent<Image>();
        // Pictures made here are switched off for the pointer, so they can't take a tap meant for
        // something beneath them.
        image->SetRaycastTarget(false);
        return image;
    }
    // Labels never catch the pointer.
    static Text* TextOn(GameObject* parent, const std::string& name) {
        auto* text = Child(parent, name)->AddComponent<Text>();
        text->SetRaycastTarget(false);
        return text;
    }

    // The order matters: each window is created, its fields are pointed at child objects, and only
    // then does its Init run. A new field that Init reads has to be wired above the loops.
    void MakeShell() {
        HandMadeRoot made = MakeHandMadeRoot();
        uiRoot = made.uiRoot;
        GameObject* root = uiRoot->GetGameObject();
        GameObject* panel = made.panel;
        // The float text is set before Init, so the root is complete when it starts.
        uiRoot->m_FloatText = TextOn(root, "FloatText");
        uiRoot->Init();

        game = AddWindow<Window_Game>(WindowName::Window_Game, panel);
        GameObject* gameRoot = Child(game->GetGameObject(), "GameRoot");
        // The level root fills its window; levels stretch to their parent, so without this they
        // would not cover the screen.
        gameRoot->Transform().SetAnchors({0, 0}, {1, 1});
        gameRoot->Transform().SetSizeDelta({0, 0});
        game->m_GameRoot = &gameRoot->Transform();
        game->m_BatteryText = TextOn(game->GetGameObject(), "Battery");
        game->m_BatteryDesText = TextOn(game->GetGameObject(), "BatteryDes");

        systemButton = AddWindow<SystemButton>(WindowName::SystemButton, panel);
        bag = AddWindow<Window_Bag>(WindowName::Window_Bag, panel);
        MakeBag();
        result = AddWindow<Window_Result>(WindowName::Window_Result, panel);
        MakeResult();
        hint = AddWindow<Window_Hint>(WindowName::Window_Hint, panel);
        hint->m_HintPic = ImageOn(hint->GetGameObject(), "Picture");
        // Position carries the meaning here: Next is at index 0 and Prev at index 1.
        hint->m_NextPrevs = {ImageOn(hint->GetGameObject(), "Next"),
                             ImageOn(hint->GetGameObject(), "Prev")};
        hint->m_WatchADSign = ImageOn(hint->GetGameObject(), "WatchAD");
        hint->m_HintText = TextOn(hint->GetGameObject(), "Text");
        dialog = AddWindow<Window_CW>(WindowName::Window_CW, panel);
        dialog->m_CWContent = TextOn(dialog->GetGameObject(), "Content");
        dialog->m_BtnNoGo = Child(dialog->GetGameObject(), "No");

        // Init runs once all six windows exist with their fields set, so none of them starts
        // half-built.
        for (WindowBase* w :
             std::initializer_list<WindowBase*>{game, systemButton, bag, result, hint, dialog})
            w->Init();
        // Hiding comes after Init. The level select is left out of this list, because it is the
        // window a test starts on.
        for (WindowBase* w :
             std::initializer_list<WindowBase*>{systemButton, bag, result, hint, dialog})
            w->GetGameObject()->SetActive(false);
        // OnOpen is called by hand, as the window was put together here and not opened through a
        // manager.
        game->OnOpen();
    }

    // The bag's row sits low on the screen; the slot template is a 100 x 100 icon.
    void MakeBag() {
        GameObject* go = bag->GetGameObject();
        GameObject* content = Child(go, "Content");
        content->Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        // The row is placed 500 units below the centre of its parent.
        content->Transform().SetAnchoredPosition({0, -500});
        content->Transform().SetSizeDelta({100, 100});
        bag->m_ContentTrans = &content->Transform();
        GameObject* slot = Child(go, "Slot");
        slot->Transform().SetSizeDelta({100, 100});
        slot->AddComponent<BagItem>();
        GameObject* icon = Child(slot, "Icon");
        icon->Transform().SetSizeDelta({100, 100});
        // The icon is added directly and not through ImageOn, which would switch off its raycast
        // flag.
        icon->AddComponent<Image>();
        // The template stays inactive so that it does not show up as an item of its own.
        slot->SetActive(false);
        bag->m_BagItemPrefab = slot;
        bag->m_BagText = TextOn(go, "Caption");
    }

    // Two role animations per level type, both panels, the next button, the wave-text models.
    void MakeResult() {
        GameObject* go = result->GetGameObject();
        // The result screen keeps four separate lists, one per type. Pointers to them let one loop
        // fill them all: type 2 with a = 1 makes "Role2Anim1" and puts it at index 1 of
        // role2AnimGos.
        std::vector<Ref<GameObject>>* anims[4] = {&result->role0AnimGos, &result->role1AnimGos,
                                                  &result->role2AnimGos, &result->role3AnimGos};
        for (int type = 0; type < 4; ++type)
            for (int a = 0; a < 2; ++a) {
                GameObject* anim =
                    Child(go, "Role" + std::to_string(type) + "Anim" + std::to_string(a));
                anim->SetActive(false);
                anims[type]->push_back(anim);
            }
        // The push order fixes the indices: the failure panel is 0 and the success panel is 1.
        // Both start hidden, so a visible one was shown by the code under test.
        for (const char* name : {"Failed", "Success"}) {
            GameObject* p = Child(go, name);
            p->SetActive(false);
            result->m_FailSuccessGos.push_back(p);
        }
        result->m_NextGo = Child(go, "Next");
        GameObject* textRoot = Child(go, "TextRoot");
        textRoot->SetActive(false);
        result->m_TextRoot = &textRoot->Transform();
        result->m_SampleText = TextOn(go, "Sample");
    }

    // --- helpers ---
    void Frames(int n) {
        // Time moves only through these steps, so 90 frames are always 1.5 seconds, however fast
        // the machine is.
        for (int i = 0; i < n; ++i) m_World.Step(kFrame);
    }
    // This writes the saved value directly, as text, and does not ask any window to redraw its
    // label.
    static void SetBattery(int v) {
        GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeyBattery,
                                          std::to_string(v));
    }
    static std::string Battery() { return Global(AppConst::KeyBattery); }
    static std::string Global(const std::string& key) {
        // The marker "<absent>" lets a test tell a key that was never saved from one saved as
        // empty text.
        return GameDataManager::GetSerializeData(AppConst::GameGlobalFile, key, "<absent>");
    }
    static bool Owned(const std::string& key) {
        // Only the exact text "True" counts as owned; a missing key falls back to empty text and
        // so reads as not owned.
        return GameDataManager::GetSerializeData(AppConst::GameInfoFile, key, "") == "True";
    }
    static void Own(const std::string& key) {
        GameDataManager::SetSerializeData(AppConst::GameInfoFile, key, "True");
    }
    // The whole parent chain counts, so a window that is active itself but sits under a hidden
    // parent is not shown.
    static bool Shown(const WindowBase* w) { return w->GetGameObject()->ActiveInHierarchy(); }
    // The dialog's text while it is shown, else "".
    std::string DialogText() const {
        // Empty text can also mean that the dialog is open with nothing written in it; use Shown
        // to tell the two apart.
        return Shown(dialog) && dialog->m_CWContent ? dialog->m_CWContent->GetText() : "";
    }
    // Opens a level through the level select at battery 100 and puts the battery back.
    ShellLevel* Open(int index) {
        // The battery is filled first so that the price of a level can't block the opening.
        // Restoring the old text afterwards also wipes out the payment: from 50 it goes to 100, is
        // charged, and returns to 50. A test about the price should call game->OpenLevel itself.
        std::string before = Battery();
        SetBattery(100);
        LevelBase* level = game->OpenLevel(index);
        GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeyBattery, before);
        // The cast gives null when no level was opened or when its script is not a ShellLevel, so
        // check the result before using it.
        return dynamic_cast<ShellLevel*>(level);
    }

    // A fake video network: every rewarded video is available; PayVideo pays it out.
    void ArmVideos() {
        // The host is shared between the manager and this fixture, so a test can still change its
        // answers after arming.
        m_Host = std::make_shared<FakeByteDanceHost>();
        m_Host->answers["ShowRewardVideo"] = true;
        ByteDanceManager::jo = m_Host;
        ByteDanceManager::CN = true;
    }
    void PayVideo() {
        // The reward is reported straight to the ad manager, as if the video had been watched to
        // its end. One frame then runs, so that work left for the next step is done before the
        // test looks.
        AdManager::Instance()->OnByteDanceReward(AppConst::ByteDanceRewardVideoID());
        Frames(1);
    }

    // As a member, the folder exists before SetUp runs and goes only after TearDown, so it covers
    // every read and write of the saved files.
    TempDataFolder folder;
    // These pointers do not own what they point to. They are null until MakeShell has run and must
    // not be used after TearDown.
    UIRoot* uiRoot = nullptr;
    Window_Game* game = nullptr;
    SystemButton* systemButton = nullptr;
    Window_Bag* bag = nullptr;
    Window_Result* result = nullptr;
    Window_Hint* hint = nullptr;
    Window_CW* dialog = nullptr;
    std::shared_ptr<FakeByteDanceHost> m_Host;
};

}  // namespace tessaly::testing
