/*
 * Shows the hints of a level one step at a time and sells those the player does not own yet.
 * OnOpen picks the level and its step count, from the open level or else from a template, and
 * hands over to RefreshHint. That either shows an owned hint and stops time, or closes the window
 * and leads to GetHint, directly or through the dialog. GetHint pays through the game window's
 * battery, saves the hint as owned and opens the window again. The saved flag of a step is what
 * ends this circle.
 */
#include "screens/Window_Hint.h"

#include <algorithm>

#include "engine/assets/TextAsset.h"
#include "engine/core/Template.h"
#include "framework/AssetBundleManager.h"
#include "levelengine/LevelBase.h"
#include "screens/ScreenCommon.h"
#include "screens/Window_CW.h"
#include "screens/Window_Game.h"

namespace tessaly {

using namespace screens;

void Window_Hint::Describe(TypeBuilder<Window_Hint>& t) {
    t.Field("m_HintPic", &Window_Hint::m_HintPic);
    t.Field("m_NextPrevs", &Window_Hint::m_NextPrevs);
    t.Field("m_WatchADSign", &Window_Hint::m_WatchADSign);
    t.Field("m_HintText", &Window_Hint::m_HintText);
    t.Method("Btn_NextPrev", &Window_Hint::Btn_NextPrev);
    t.Method("GetHintCallback", &Window_Hint::GetHintCallback);
}

void Window_Hint::Init() {
    WindowBase::Init();
    m_WindowGame = GetWindow<Window_Game>(WindowName::Window_Game);
}

std::string Window_Hint::StepKey(int index) const {
    // For level name "L3" and step 2 this gives "L3H2", which names the saved flag, the picture
    // and the text alike.
    return m_LevelName + "H" + std::to_string(index);
}

// The level name and step count of a level template, read without copying it.
static bool ReadTemplateSteps(const std::string& name, std::string& levelName, int& stepMax) {
    auto asset =
        AssetBundleManager::Instance()->LoadAsset<TemplateAsset>(AssetBundleNames::prefabs, name);
    if (!asset || !asset->document.is_object()) return false;
    for (const Json& c : asset->document.value("components", Json::array())) {
        const TypeInfo* type = TypeRegistry::Find(c.value("type", std::string()));
        if (!type || !type->IsA(TypeOf<LevelBase>())) continue;
        // The first level component decides. Without a name of its own the template's name serves,
        // and without a step count 0 makes OnOpen stop.
        levelName = c.value("m_LevelName", name);
        stepMax = c.value("m_StepMax", 0);
        return true;
    }
    return false;
}

void Window_Hint::OnOpen() {
    Window_Game* game = m_WindowGame.Get();
    if (!game) return;
    int first = 0;
    // An open level starts at its current step. With none open the steps come from the template
    // and start at 0.
    if (LevelBase* level = game->m_LevelNow.Get()) {
        first = level->m_StepNow;
        m_LevelName = level->m_LevelName;
        m_HintMax = level->m_StepMax;
    } else if (!ReadTemplateSteps("L" + std::to_string(game->m_LevelNowIndex), m_LevelName,
                                  m_HintMax)) {
        return;
    }
    // A level without steps has no hint to show or sell.
    if (m_HintMax <= 0) return;
    // The current step may lie past the last hint: step 5 of 5 shows hint 4.
    m_HintIndex = std::clamp(first, 0, m_HintMax - 1);
    RefreshHint();
}

void Window_Hint::ShowButton(size_t index, bool on) {
    if (index < m_NextPrevs.size() && m_NextPrevs[index]) m_NextPrevs[index]->SetEnabled(on);
}

void Window_Hint::RefreshHint() {
    std::string key = StepKey(m_HintIndex);
    if (!InfoTrue(key)) {
        // Closing first sets time running again before the purchase, which may end without a hint.
        OnClose();
        if (Global(AppConst::KeyTipHint) == "True") {
            GetHint(key);
        } else if (auto* dialog = OpenWindow<Window_CW>(WindowName::Window_CW)) {
            Ref<Window_Hint> self(this);
            dialog->ShowWatchHint([self, key] {
                if (Window_Hint* h = self.Get()) h->GetHint(key);
            });
        }
        return;
    }
    if (m_HintPic)
        m_HintPic->SetSprite(
            AssetBundleManager::Instance()->LoadAsset<Sprite>(AssetBundleNames::textures, key));
    if (m_HintText) m_HintText->SetText(Lang(key));
    // Entry 1 leads back and entry 0 leads on; the sign appears only when the next hint exists and
    // must still be bought.
    ShowButton(1, m_HintIndex > 0);
    bool hasNext = m_HintIndex < m_HintMax - 1;
    ShowButton(0, hasNext);
    if (m_WatchADSign) m_WatchADSign->SetEnabled(hasNext && !InfoTrue(StepKey(m_HintIndex + 1)));
    SetTimeScale(0);
    // The base version is called because this class's OnOpen would choose the step anew and come
    // back here.
    WindowBase::OnOpen();
}

void Window_Hint::GetHint(const std::string& key) {
    Window_Game* game = m_WindowGame.Get();
    if (!game) return;
    std::string levelName = m_LevelName;
    Ref<Window_Hint> self(this);
    // The source the window would pick now: the open level, or without one the template of
    // the level index (from the result screen).
    Ref<LevelBase> asking = game->m_LevelNow;
    bool fromLevel = static_cast<bool>(asking);
    int askingIndex = game->m_LevelNowIndex;
    auto retry = [self, key, levelName, asking, fromLevel, askingIndex] {
        // The retry belongs to the level that asked: it applies only while that level's
        // steps are the ones this window would show. The window's own m_LevelName is not
        // enough: it changes only when the window opens again.
        Window_Hint* h = self.Get();
        Window_Game* g = h ? h->m_WindowGame.Get() : nullptr;
        if (!g || h->m_LevelName != levelName) return;
        bool same = fromLevel ? asking && g->m_LevelNow.Get() == asking.Get()
                              : !g->m_LevelNow && g->m_LevelNowIndex == askingIndex;
        if (same) h->GetHint(key);
    };
    // When the battery is short this returns false, and retry goes along as the follow-up of the
    // ad offer.
    if (!game->AddSubBattery(AppConst::HintBattery, retry)) return;
    // Saved before the window opens, or RefreshHint would find the hint missing and sell it again.
    SetInfoTrue(key);
    // Opening runs OnOpen, which goes back to the level's current step. A player at step 1 who
    // bought hint 2 would land on 1 without the kept index.
    int shown = m_HintIndex;
    OpenWindow<Window_Hint>(WindowName::Window_Hint);
    m_HintIndex = shown;
    RefreshHint();
}

void Window_Hint::GetHintCallback(const std::string& keyName) {
    SetInfoTrue(keyName);
    RefreshHint();
}

void Window_Hint::Btn_NextPrev(int index) {
    PlayClick();
    // index is a signed step. The inner max keeps the upper bound at 0 when there are no steps,
    // since std::clamp needs ordered bounds.
    m_HintIndex = std::clamp(m_HintIndex + index, 0, std::max(m_HintMax - 1, 0));
    RefreshHint();
}

void Window_Hint::OnClose() {
    WindowBase::OnClose();
    // Undoes the stop made in RefreshHint, so a close that skipped this would leave the game
    // frozen.
    SetTimeScale(1);
    SetGlobal(AppConst::KeyTipGuide, "True");
}

}  // namespace tessaly
