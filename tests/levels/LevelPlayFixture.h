#pragma once
// The real start-up on the built packs, headless, into an empty data folder, and a player who
// opens a level as the level-select screen does and plays it with real taps: each tap goes
// through the hit test to whatever is in front (a choice button, a narration panel, the phone,
// the level's own tap areas, the portrait dialogue, the opening), and game time runs at 60
// frames a second. The route test of a level builds on LevelPlayTest (see levels/README.md).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameEntry.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/RectTransformUtility.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "framework/AppConst.h"
#include "framework/AssetBundleManager.h"
#include "framework/GameDataManager.h"
#include "framework/GameManager.h"
#include "framework/UIRoot.h"
#include "framework/WindowManager.h"
#include "levelengine/Asides.h"
#include "levelengine/ChoiceBG.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/OperationGetSet.h"
#include "levelengine/Phone.h"
#include "levelengine/SetPaintingChat.h"
#include "screens/Window_Bag.h"
#include "screens/Window_Game.h"
#include "screens/Window_Result.h"
#include "tests/support/GameBootFixture.h"
#include "tests/support/LogCapture.h"

namespace tessaly::testing {

class LevelPlayTest : public GameBootFixture {
protected:
    void Boot() {
        BootGame();
        ASSERT_TRUE(GameManager::Instance() && GameManager::Instance()->Started());
        m_Game = WindowManager::Instance()->GetWindow<Window_Game>(WindowName::Window_Game);
        ASSERT_TRUE(m_Game);
    }

    // What the level-select screen's start button does: the input block, then the level.
    LevelBase* Open(int index) {
        LevelBase* level = m_Game->OpenLevel(index);
        m_Level = level;
        Wait(0.1);
        return level;
    }
    // A saved game that has reached level index ("LevelNow" at least index), booted, with that
    // level open. Values saved with SaveBefore earlier in the test are kept.
    template <class L>
    L* Start(int index) {
        const std::string reached =
            SavedOnDisk(AppConst::GameGlobalFile, AppConst::KeyLevelNow, "0");
        if (std::atoi(reached.c_str()) < index)
            SaveBefore(AppConst::GameGlobalFile, AppConst::KeyLevelNow, std::to_string(index));
        GameDataManager::Reset();
        Boot();
        if (!m_Game) return nullptr;
        auto* level = dynamic_cast<L*>(Open(index));
        EXPECT_NE(level, nullptr) << "level " << index << " is not a " << TypeOf<L>()->name;
        return level;
    }

    void Wait(double seconds) {
        const double until = m_World->GameTime() + seconds - 1e-9;
        while (m_World->GameTime() < until) m_World->Step(kFrame);
    }
    // Steps frames until done() holds, at most seconds of game time; whether it held.
    bool WaitUntil(const std::function<bool()>& done, double seconds) {
        const double until = m_World->GameTime() + seconds;
        while (!done()) {
            if (m_World->GameTime() >= until) return false;
            m_World->Step(kFrame);
        }
        return true;
    }

    // --- taps ---

    void TapAt(Vector2 screen) {
        Input::FeedPointer(screen, true);
        m_World->Step(kFrame);
        Input::FeedPointer(screen, false);
        m_World->Step(kFrame);
    }
    void Tap(const GameObject& go) { TapAt(RectTransformUtility::ScreenCenterOf(go.Transform())); }
    // A press on one object, a move over a few frames and the release over another.
    void Drag(const GameObject& from, const GameObject& to) {
        const Vector2 a = RectTransformUtility::ScreenCenterOf(from.Transform());
        const Vector2 b = RectTransformUtility::ScreenCenterOf(to.Transform());
        Input::FeedPointer(a, false);
        m_World->Step(kFrame);
        Input::FeedPointer(a, true);
        m_World->Step(kFrame);
        constexpr int kMoves = 10;
        for (int i = 1; i <= kMoves; ++i) {
            Input::FeedPointer(Vector2::Lerp(a, b, static_cast<float>(i) / kMoves), true);
            m_World->Step(kFrame);
        }
        Input::FeedPointer(b, false);
        m_World->Step(kFrame);
    }

    static bool Catches(const Image* image) {
        return image && image->GetGameObject()->ActiveInHierarchy() && image->RaycastTarget();
    }
    static bool Clickable(const Button* button) {
        return button && button->GetGameObject()->ActiveInHierarchy() && button->IsInteractable();
    }
    // Whether a tap at the object's centre reaches it (or a child): nothing above it catches
    // the tap, except scene targets, which hand a tap they do not take to the one below.
    static bool InFront(const GameObject& go) {
        for (const RaycastResult& hit :
             EventSystem::RaycastAll(RectTransformUtility::ScreenCenterOf(go.Transform()))) {
            const GameObject* top = hit.gameObject.Get();
            for (const GameObject* g = top; g; g = g->Parent())
                if (g == &go) return true;
            if (!top || !top->GetComponent<OperationGetSet>()) return false;
        }
        return false;
    }
    // An object that takes a tap now: active, catching input (its image or its button) and
    // in front.
    static bool Tappable(const GameObject* go) {
        if (!go || !go->ActiveInHierarchy()) return false;
        const auto* image = go->GetComponent<Image>();
        const auto* button = go->GetComponent<Button>();
        if (button && !button->IsInteractable()) return false;
        if (!button && !(image && image->RaycastTarget())) return false;
        return InFront(*go);
    }

    // A scene object by its path under the level ("Table/Drawer"); a test failure when absent.
    GameObject* Scene(const std::string& path) const {
        GameObject* go = m_Level ? m_Level->GetGameObject()->Find(path) : nullptr;
        EXPECT_NE(go, nullptr) << "no " << path << " under the level";
        return go;
    }
    // Taps a scene object, a pop-up button, an aside or an overlay by its path under the level,
    // then waits; a test failure when it cannot take the tap (hidden, off, or covered).
    bool TapScene(const std::string& path, double wait = 0.1) {
        GameObject* go = Scene(path);
        if (!go) return false;
        if (!Tappable(go)) {
            ADD_FAILURE() << path << " does not take a tap now";
            return false;
        }
        Tap(*go);
        Wait(wait);
        return true;
    }

    // --- the bag ---

    Window_Bag* Bag() const {
        return WindowManager::Instance()->GetWindow<Window_Bag>(WindowName::Window_Bag);
    }
    // The bag's slot holding the item; null (and a test failure) when the bag lacks it.
    GameObject* BagSlot(const std::string& item) const {
        Window_Bag* bag = Bag();
        if (bag)
            for (const Ref<BagItem>& ref : bag->m_BusyItems)
                if (BagItem* b = ref.Get(); b && b->Info().m_ItemName == item)
                    return b->GetGameObject();
        ADD_FAILURE() << item << " is not in the bag";
        return nullptr;
    }
    // Taps the item's slot so it becomes the selected item.
    bool SelectItem(const std::string& item) {
        GameObject* slot = BagSlot(item);
        if (!slot) return false;
        Tap(*slot);
        Wait(0.1);
        const bool selected = Bag()->IsSelect(item);
        EXPECT_TRUE(selected) << item << " was not selected";
        return selected;
    }
    // Uses an item on a scene object: selects its slot, then taps the object.
    bool UseItem(const std::string& item, const std::string& path) {
        if (!SelectItem(item)) return false;
        GameObject* target = Scene(path);
        if (!target) return false;
        Tap(*target);
        Wait(0.1);
        return true;
    }
    // Drags the item from its slot onto a scene object.
    bool DragItem(const std::string& item, const std::string& path) {
        GameObject* slot = BagSlot(item);
        GameObject* target = Scene(path);
        if (!slot || !target) return false;
        Drag(*slot, *target);
        Wait(0.1);
        return true;
    }

    // --- the widgets ---

    template <class W>
    W* Widget() const {
        GameObject* level = m_Level ? m_Level->GetGameObject() : nullptr;
        return level ? level->GetComponentInChildren<W>() : nullptr;
    }
    // The phone's tappable messages (one to send, or the rows of a choice), once they take a tap.
    std::vector<GameObject*> PhoneMessages() const {
        std::vector<GameObject*> out;
        Phone* phone = Widget<Phone>();
        if (!phone) return out;
        for (const Ref<RectTransform>& ref : phone->activeBtn)
            if (RectTransform* m = ref.Get(); m && Tappable(m->GetGameObject()))
                out.push_back(m->GetGameObject());
        return out;
    }
    // The phone's listed contacts while its contact list is in view and they take a tap.
    std::vector<GameObject*> PhoneContacts() const {
        std::vector<GameObject*> out;
        Phone* phone = Widget<Phone>();
        RectTransform* desk = phone ? phone->chatDesk.Get() : nullptr;
        if (!desk || std::abs(desk->AnchoredPosition().x) > 1) return out;
        for (const Ref<Button>& ref : phone->btnList)
            if (Button* b = ref.Get(); b && Tappable(b->GetGameObject()))
                out.push_back(b->GetGameObject());
        return out;
    }
    // Sends the phone's message (the only one, or row i of a choice).
    bool SendPhoneMessage(size_t i = 0) {
        std::vector<GameObject*> messages = PhoneMessages();
        if (i >= messages.size()) {
            ADD_FAILURE() << "the phone offers " << messages.size() << " messages, not " << i + 1;
            return false;
        }
        Tap(*messages[i]);
        Wait(0.1);
        return true;
    }
    // Taps contact number `contact` of the phone's contact list (its place in RoleList).
    bool TapContact(size_t contact) {
        Phone* phone = Widget<Phone>();
        GameObject* go =
            phone && contact < phone->RoleList.size() ? phone->RoleList[contact].Get() : nullptr;
        if (!go || !Tappable(go)) {
            ADD_FAILURE() << "contact " << contact << " does not take a tap now";
            return false;
        }
        Tap(*go);
        Wait(0.1);
        return true;
    }

    // The choices shown now, once they can be taken: the portrait dialogue's panel, the
    // stand-alone panel, the phone's choice messages or its contact list. Empty otherwise.
    std::vector<GameObject*> ChoiceButtons() const {
        auto panel = [](const ChoicePanelBase* p) {
            std::vector<GameObject*> out;
            if (!p) return out;
            for (const Ref<GameObject>& ref : p->activebtns) {
                GameObject* b = ref.Get();
                if (!b || !Clickable(b->GetComponent<Button>())) return std::vector<GameObject*>{};
                out.push_back(b);
            }
            return out;
        };
        if (auto out = panel(Widget<ChoiceBG>()); !out.empty()) return out;
        if (auto out = panel(SetPaintingChat::instance.Get()); !out.empty()) return out;
        if (auto out = PhoneMessages(); out.size() > 1) return out;
        return PhoneContacts();
    }

    // The level's own tap areas, by path under the level, that PlayTo taps when they take a
    // tap: an in-scene chat's tap area, a mid or system aside, a mask aside, an overlay. They
    // come before the widgets, in the order given.
    void SetSceneTaps(std::vector<std::string> paths) { m_SceneTaps = std::move(paths); }

    // The tap area in front, or null while nothing can be tapped.
    GameObject* TapArea() const {
        GameObject* level = m_Level ? m_Level->GetGameObject() : nullptr;
        if (!level) return nullptr;
        if (auto* bottom = Widget<BottomAside>())
            if (Catches(bottom->clickAside.Get())) return bottom->clickAside->GetGameObject();
        if (auto* centre = Widget<CenterAside>())
            if (Catches(centre->centerAside.Get())) return centre->centerAside->GetGameObject();
        for (const std::string& path : m_SceneTaps)
            if (GameObject* go = level->Find(path); Tappable(go)) return go;
        if (auto messages = PhoneMessages(); messages.size() == 1) return messages.front();
        if (SetPaintingChat* chat = SetPaintingChat::instance.Get())
            if (Catches(chat->clickTrigger.Get())) return chat->clickTrigger->GetGameObject();
        if (auto* opening = Widget<DormitoryChat>())
            if (Clickable(opening->btn_Click.Get())) return opening->btn_Click->GetGameObject();
        return nullptr;
    }

    // An ending has begun: its achievement or result is on its way (or the level is gone).
    bool Ended() const {
        return !m_Level || m_Level->IsAchieveUnderway() || m_Level->IsEndingUnderway() || Blocked();
    }
    bool Blocked() const { return UIRoot::Instance() && UIRoot::Instance()->InputBlocked(); }

    // Plays on, taking the choices in order (index within each group shown), until an ending
    // begins. `special` may act instead of a tap (it returns true when it did).
    // Returns whether an ending came within the step limit.
    bool PlayTo(std::vector<int> choices, std::function<bool()> special = nullptr) {
        size_t nextChoice = 0;
        for (int step = 0; step < 4000; ++step) {
            if (Ended()) return true;
            if (special && special()) continue;
            std::vector<GameObject*> buttons = ChoiceButtons();
            if (!buttons.empty()) {
                if (nextChoice >= choices.size()) {
                    ADD_FAILURE() << "a choice group came with no choice left to take";
                    return false;
                }
                const int pick = choices[nextChoice++];
                if (pick >= static_cast<int>(buttons.size())) {
                    ADD_FAILURE() << "choice " << pick << " of a group of " << buttons.size();
                    return false;
                }
                Tap(*buttons[static_cast<size_t>(pick)]);
                Wait(0.1);
                continue;
            }
            if (GameObject* area = TapArea()) {
                Tap(*area);
                Wait(0.1);
                continue;
            }
            Wait(0.1);
        }
        ADD_FAILURE() << "no ending: the dialogue stands at line " << LevelBase::chatNumber
                      << (TapArea() ? " with a tap area in front" : " with nothing to tap");
        return false;
    }

    // Taps the dormitory opening through to its end, then waits out the black fade into the
    // level's scene (the opening hides at black; the mask clears a second later).
    void TapThroughOpening() {
        auto* opening = Widget<DormitoryChat>();
        ASSERT_NE(opening, nullptr) << "the level has no dormitory opening";
        Ref<DormitoryChat> ref = opening;
        ASSERT_TRUE(WaitUntil(
            [this, ref] {
                if (GameObject* area = TapArea()) Tap(*area);
                return !ref.Get() || !ref->GetGameObject()->ActiveSelf();
            },
            10))
            << "the opening did not end";
        Wait(1.2);
    }

    // --- the result ---

    // The results shown since the test started ("成功" and "失败" log lines).
    size_t ResultsShown() const {
        const auto entries = m_Log.Entries();
        return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](const auto& e) {
            return e.kind == LogKind::Info && (e.text == "成功" || e.text == "失败");
        }));
    }
    // Waits up to `within` seconds for the result screen, then `settle` seconds more, and
    // checks that exactly one result came. Its kind (true: success), or nullopt when none came.
    std::optional<bool> ExpectOneResult(double within = 20, double settle = 3) {
        const bool came = WaitUntil([this] { return ResultsShown() > 0; }, within);
        EXPECT_TRUE(came) << "no result within " << within << " s";
        if (!came) return std::nullopt;
        Wait(settle);
        EXPECT_EQ(ResultsShown(), 1u) << "one result only";
        if (HasTemplate("Window_Result")) {
            EXPECT_NE(ShownResult(), nullptr);
        }
        return m_Log.Has(LogKind::Info, "成功");
    }

    static std::string Saved(const std::string& file, const std::string& key) {
        return GameDataManager::GetSerializeData(file, key, "");
    }
    static std::string Info(const std::string& key) { return Saved(AppConst::GameInfoFile, key); }
    static std::string Global(const std::string& key) {
        return Saved(AppConst::GameGlobalFile, key);
    }
    // The battery after the level's cost and, for a first success, its 5, with the point the
    // refill brings back for every 90 s of play since `since` (the world's real time then).
    void ExpectBatteryAfter(bool firstSuccess, double since) {
        const int battery = std::atoi(Global(AppConst::KeyBattery).c_str());
        const int least = 90 + (firstSuccess ? 5 : 0);
        EXPECT_GE(battery, least);
        EXPECT_LE(battery, least + static_cast<int>((m_World->RealTime() - since) / 90) + 1);
    }

    // --- a step of a level's story, as its widget hands it over ---

    // A choice taken: the chat number at its goto line, then the level's AfterChoice.
    template <class L>
    static void TakeChoice(L& level, const std::string& id, int gotoLine) {
        LevelBase::chatNumber = gotoLine;
        level.AfterChoice(id);
    }
    // The operation id of chat line `line`: the chat number at the line, then its AfterChat.
    template <class L>
    static void RunOperation(L& level, int line) {
        LevelBase::chatNumber = line;
        level.AfterChat();
    }

    // The level's achievements as saved: "True" at the ending won, "" elsewhere.
    void ExpectEndingSaved(const std::string& level, int ending, int count = 3) {
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(Info(level + "A" + std::to_string(i)), i == ending ? "True" : "")
                << level << " ending " << i;
    }

    // What a chat level's route ends with, once its ending has begun, from a first play of level
    // index: the achievement saved (ending -1: none), the battery (+5 for a first success),
    // "LevelNow" moved on only by a success, the narration panels' handler subscribed once
    // however often they opened, and exactly one result of the right kind: after the banner's
    // 4.5 s for a named ending (banner false: the level shows its result at once).
    void ExpectChatEnding(const std::string& level, int index, int ending, bool banner = true) {
        ExpectEndingSaved(level, ending);
        const bool success = ending == 0;
        EXPECT_EQ(Global(AppConst::KeyBattery), success ? "95" : "90");
        if (auto* centre = Widget<CenterAside>()) {
            EXPECT_LE(centre->afterChat.Count(), 1u) << "the centre narration subscribed twice";
        }
        if (auto* bottom = Widget<BottomAside>()) {
            EXPECT_LE(bottom->afterChat.Count(), 1u) << "the bottom narration subscribed twice";
        }
        const bool waitsForBanner = banner && ending >= 0;
        if (waitsForBanner) {
            Wait(4.3);
            EXPECT_EQ(ResultsShown(), 0u) << "the banner stands 4.5 s before the result";
        }
        EXPECT_EQ(ExpectOneResult(waitsForBanner ? 0.5 : 4), success);
        EXPECT_EQ(Global(AppConst::KeyLevelNow), std::to_string(success ? index + 1 : index));
    }

    // The result window once it is shown; null while it is not.
    Window_Result* ShownResult() const {
        auto* result =
            WindowManager::Instance()->GetWindow<Window_Result>(WindowName::Window_Result);
        return result && result->GetGameObject()->ActiveInHierarchy() ? result : nullptr;
    }
    // Whether the packs hold the shell's template of a window (the result screen, the bag).
    static bool HasTemplate(const std::string& name) {
        return AssetBundleManager::Instance()->LoadAsset<TemplateAsset>(AssetBundleNames::prefabs,
                                                                        name) != nullptr;
    }

    LogCapture m_Log;
    Ref<Window_Game> m_Game;
    Ref<LevelBase> m_Level;
    std::vector<std::string> m_SceneTaps;
};

}  // namespace tessaly::testing
