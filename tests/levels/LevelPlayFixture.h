#pragma once
// The real start-up on the built packs, headless, into an empty data folder, and a player who
// opens a level as the level-select screen does and plays it with taps: each tap goes to the
// tap area in front (a choice button, a narration panel, the portrait dialogue, the opening),
// and game time runs at 60 frames a second.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameEntry.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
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
#include "levelengine/DormitoryChat.h"
#include "levelengine/SetPaintingChat.h"
#include "screens/Window_Game.h"
#include "screens/Window_Result.h"
#include "tests/support/GameBootFixture.h"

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

    void Wait(double seconds) {
        const double until = m_World->GameTime() + seconds - 1e-9;
        while (m_World->GameTime() < until) m_World->Step(kFrame);
    }

    void TapAt(Vector2 screen) {
        Input::FeedPointer(screen, true);
        m_World->Step(kFrame);
        Input::FeedPointer(screen, false);
        m_World->Step(kFrame);
    }
    void Tap(const GameObject& go) { TapAt(RectTransformUtility::ScreenCenterOf(go.Transform())); }

    static bool Catches(const Image* image) {
        return image && image->GetGameObject()->ActiveInHierarchy() && image->RaycastTarget();
    }
    // An ending has begun: its achievement or result is on its way (or the level is gone).
    bool Ended() const {
        return !m_Level || m_Level->IsAchieveUnderway() || m_Level->IsEndingUnderway() || Blocked();
    }
    bool Blocked() const { return UIRoot::Instance() && UIRoot::Instance()->InputBlocked(); }

    // The choice buttons of the panel in front once they can be clicked; empty otherwise.
    std::vector<GameObject*> ChoiceButtons() const {
        std::vector<GameObject*> out;
        SetPaintingChat* chat = SetPaintingChat::instance.Get();
        if (!chat) return out;
        for (const Ref<GameObject>& ref : chat->activebtns) {
            GameObject* b = ref.Get();
            auto* button = b ? b->GetComponent<Button>() : nullptr;
            if (!button || !b->ActiveInHierarchy() || !button->IsInteractable()) return {};
            out.push_back(b);
        }
        return out;
    }

    // The tap area in front, or null while nothing can be tapped.
    GameObject* TapArea() const {
        GameObject* level = m_Level ? m_Level->GetGameObject() : nullptr;
        if (!level) return nullptr;
        if (auto* bottom = level->GetComponentInChildren<BottomAside>())
            if (Catches(bottom->clickAside.Get())) return bottom->clickAside->GetGameObject();
        if (auto* centre = level->GetComponentInChildren<CenterAside>())
            if (Catches(centre->centerAside.Get())) return centre->centerAside->GetGameObject();
        if (SetPaintingChat* chat = SetPaintingChat::instance.Get())
            if (Catches(chat->clickTrigger.Get())) return chat->clickTrigger->GetGameObject();
        if (auto* opening = level->GetComponentInChildren<DormitoryChat>())
            if (Button* b = opening->btn_Click.Get();
                b && b->IsInteractable() && b->GetGameObject()->ActiveInHierarchy())
                return b->GetGameObject();
        return nullptr;
    }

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

    static std::string Saved(const std::string& file, const std::string& key) {
        return GameDataManager::GetSerializeData(file, key, "");
    }
    static std::string Info(const std::string& key) { return Saved(AppConst::GameInfoFile, key); }
    static std::string Global(const std::string& key) {
        return Saved(AppConst::GameGlobalFile, key);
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

    Ref<Window_Game> m_Game;
    Ref<LevelBase> m_Level;
};

}  // namespace tessaly::testing
