/*
 * Carries a level from its chat lines to its result. The shared chatNumber selects the line that
 * RefreshChatInfo reads, and Operation turns a text id into a method call on the level's own
 * object. An ending has two stages: GetAchieve saves the achievement and can schedule a follow-up,
 * and Success and Failed meet in EndLevel, which stops the timer, saves progress and brings up the
 * result. Each stage has its own flag that turns away a second request. Init has to run before a
 * step is written, because it gives m_Steps its size.
 */
#include "levelengine/LevelBase.h"

#include <cctype>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "framework/AppConst.h"
#include "framework/Extension.h"
#include "framework/GameDataManager.h"
#include "framework/LanguageManager.h"
#include "framework/MyUtility.h"
#include "framework/SoundManager.h"
#include "framework/UIRoot.h"
#include "framework/WindowManager.h"
#include "levelengine/NewAchievementHint.h"
#include "levelengine/Timing.h"
#include "screens/Window_Game.h"
#include "screens/Window_Result.h"
#include "screens/Window_Top.h"

namespace tessaly {

// Both counters start at the values that Init assigns again. They are static, so a widget whose
// Init reaches LevelBase::Init also rewinds the dialogue of its level.
int LevelBase::chatNumber = 1000;
int LevelBase::choiceNumber = 10;
std::string LevelBase::chatChoiceID;

namespace {

// A follow-up of a won-before ending waits this long; a new one waits for its banner.
constexpr float kAchievedBeforeDelay = 2.0f;
constexpr float kBannerFollowUpDelay = 4.5f;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

}  // namespace

void LevelBase::Describe(TypeBuilder<LevelBase>& t) {
    t.Field("m_LevelName", &LevelBase::m_LevelName);
    t.Field("m_Time", &LevelBase::m_Time);
    t.Field("m_StepMax", &LevelBase::m_StepMax);
    t.Field("m_Combinations", &LevelBase::m_Combinations);
    t.Method("Operation", &LevelBase::Operation);
    t.Method("Init", &LevelBase::Init);
}

LevelBase::LevelBase() {
    chatBGColor = {"FFF9DC", "EEFFDC", "DCFFDC", "DCFAFF", "FFDCDC", "FFE8DC"};
    // Six entries have a colour of their own; resize fills entries 6 to 24 with one common colour,
    // so each index below kRoleColorCount finds an entry.
    chatBGColor.resize(kRoleColorCount, "ECDCFF");
}

// --- steps ---

LevelBase::StepNowProperty::operator int() const {
    // Looks for the first gap, not the highest step reached: with steps 0 and 2 of four marked it
    // gives 1.
    const auto& steps = m_Owner.m_Steps;
    for (size_t i = 0; i < steps.size(); ++i)
        if (!steps[i]) return static_cast<int>(i);
    return static_cast<int>(steps.size()) - 1;
}

LevelBase::StepNowProperty& LevelBase::StepNowProperty::operator=(int step) {
    auto& steps = m_Owner.m_Steps;
    if (step < 0 || step >= static_cast<int>(steps.size())) {
        Log::Error("step " + std::to_string(step) + " is outside the level's " +
                       std::to_string(steps.size()) + " steps",
                   m_Owner.m_LevelName);
        return *this;
    }
    steps[static_cast<size_t>(step)] = true;
    // The step is also saved under its own key, such as "L3H2" for step 2 of a level named L3.
    // Init clears the list in memory but not these keys.
    GameDataManager::SetSerializeData(AppConst::GameInfoFile,
                                      m_Owner.m_LevelName + "H" + std::to_string(step), "True");
    return *this;
}

// --- lifecycle ---

void LevelBase::Init() {
    chatNumber = 1000;
    choiceNumber = 10;
    m_WindowGame = WindowManager::Instance()->GetWindow<Window_Game>(WindowName::Window_Game);
    // A negative m_StepMax would become a huge size in the cast, so it counts as no steps.
    m_Steps.assign(static_cast<size_t>(m_StepMax > 0 ? m_StepMax : 0), false);
    m_Trans = &Transform();
    GameBase::Init();
}

void LevelBase::OnClose() {
    GameBase::OnClose();
    // The top bar is looked up through WindowManager, so the pointer is found even when this
    // object never filled m_windowTop.
    if (auto* top = WindowManager::Instance()->GetWindow<Window_Top>(WindowName::Window_Top))
        if (RectTransform* pointer = top->m_PointerTrans.Get()) Tweens::Kill(pointer, false);
    SoundManager::Instance()->StopEffectLoop();
}

// --- chat lines ---

Color LevelBase::HexaToColor(int index) const {
    if (index < 0 || index >= static_cast<int>(chatBGColor.size())) return {1, 1, 1, 0.8f};
    const std::string& hex = chatBGColor[static_cast<size_t>(index)];
    // Each channel is a pair of hex digits at place 0, 2 or 4: "FFF9DC" gives 255, 249 and 220,
    // which become about 1, 0.98 and 0.86. A text too short for a pair gives 0 for that channel.
    auto channel = [&](size_t at) {
        if (hex.size() < at + 2) return 0.0f;
        return static_cast<float>(HexDigit(hex[at]) * 16 + HexDigit(hex[at + 1])) / 255.0f;
    };
    return {channel(0), channel(2), channel(4), 0.8f};
}

bool LevelBase::RefreshChatInfo() {
    const std::string key = m_LevelName + "W" + std::to_string(chatNumber);
    const DataRow& row = GameDataManager::GetData(DataFile::Chat, key);
    // Cells up to index 7 are read below, so a shorter row is refused before a field changes and
    // the object keeps its last line.
    if (row.size() < 8) {
        Log::Error("chat line " + key + " is missing or has fewer than eight cells",
                   GetGameObject() ? GetGameObject()->Name() : std::string());
        return false;
    }
    chatID = row[1];
    chatTxt = LanguageManager::Instance()->GetLanguage(chatID);
    rolePictureID = row[2];
    // "Role12_1": the number after the first four characters, up to the first "_".
    std::string number = rolePictureID.size() > 4 ? rolePictureID.substr(4) : std::string();
    if (size_t cut = number.find('_'); cut != std::string::npos) number.resize(cut);
    roleID = Extension::ToInt(number);
    expressionID = row[3];
    isPsychological = Extension::ToInt(row[4]);
    // Unlike the fields around it, chatChoiceID is static, so this replaces the value for the
    // level and its widgets together.
    chatChoiceID = row[5];
    posID = Extension::ToInt(row[6]);
    chatOperationID = row[7];
    return true;
}

int LevelBase::NumberAfter(const std::string& key, char marker) {
    // The last marker counts, because the level name in front may hold the same letter: "C3C12"
    // with 'C' gives 12.
    size_t at = key.rfind(marker);
    if (at == std::string::npos) return 0;
    return Extension::ToInt(std::string_view(key).substr(at + 1));
}

// --- operations by name ---

void LevelBase::Operation(const std::string& parameter) {
    if (parameter.empty()) return;
    std::vector<std::string> parts;
    size_t start = 0;
    // Splits at each underscore; when none is left, substr takes the rest of the text. Only the
    // first two parts are used, so "Show_3_x" calls Show with "3", and a method name cannot
    // contain an underscore itself.
    while (true) {
        size_t cut = parameter.find('_', start);
        parts.push_back(parameter.substr(start, cut - start));
        if (cut == std::string::npos) break;
        start = cut + 1;
    }
    const std::string& method = parts[0];
    if (!m_OperationDic.contains(method)) m_OperationDic[method] = true;
    MethodArg arg;
    if (parts.size() > 1) arg = parts[1];
    GetGameObject()->SendMessage(method, arg);
}

// --- endings ---

int LevelBase::LevelTypeDigit() const {
    std::string icon = LanguageManager::Instance()->GetLanguage(m_LevelName + "Icon");
    // The cast matters because isdigit is undefined for negative char values, which bytes of
    // non-ASCII text can have.
    if (icon.size() < 5 || !std::isdigit(static_cast<unsigned char>(icon[4]))) return -1;
    return icon[4] - '0';
}

void LevelBase::SetInputBlock(bool on) {
    if (UIRoot* root = UIRoot::Instance())
        if (Image* mask = root->m_LoadingBG.Get()) mask->SetRaycastTarget(on);
}

void LevelBase::GetAchieve(int index, std::function<void()> action) {
    // One ending's follow-up at a time: a second award while one waits would run two endings.
    if (m_AchieveUnderway) {
        Log::Warning("an ending of " + m_LevelName + " is already under way; ending " +
                     std::to_string(index) + " ignored");
        return;
    }
    SetInputBlock(true);
    const std::string key = m_LevelName + "A" + std::to_string(index);
    auto runLater = [this](float delay, std::function<void()> fn) {
        // Without a follow-up the flag stays down, so such an award does not hold back a later
        // one.
        if (!fn) return;
        m_AchieveUnderway = true;
        DelayCall(this, delay, [this, fn = std::move(fn)] {
            // Lowered before fn runs, so the follow-up can itself claim an ending or make another
            // award.
            m_AchieveUnderway = false;
            fn();
        });
    };
    // An achievement won before skips the battery reward, the save and the banner; its follow-up
    // comes after 2 s instead of 4.5 s.
    if (Extension::ToBool(GameDataManager::GetSerializeData(AppConst::GameInfoFile, key, ""))) {
        runLater(kAchievedBeforeDelay, std::move(action));
        return;
    }
    if (index == 0) {
        if (Window_Game* game = m_WindowGame.Get()) game->AddSubBattery(5);
    }
    Log::Info("获得成就：" + std::to_string(index));
    GameDataManager::SetSerializeData(AppConst::GameInfoFile, key, "True");
    // At a first win on a type 0 level the top bar presents the achievement and action is not
    // scheduled, so the result needs its own call of Success or Failed.
    if (LevelTypeDigit() == 0) {
        SoundManager::Instance()->PlayEffect(SoundName::effect_defen);
        MyUtility::Shake();
        if (Window_Top* top = m_windowTop.Get()) top->GetAchievement(index);
        return;
    }
    ShowNewAchievement(key);
    runLater(kBannerFollowUpDelay, std::move(action));
}

// One key names both picture and caption: "L3A1" is looked up as a sprite and as a language entry.
void LevelBase::ShowNewAchievement(const std::string& key) {
    GameObject* banner = Templates::InstantiateNamed("NewAchievementHint", GetGameObject());
    if (!banner) return;
    banner->Transform().SetLocalScale({1, 1, 1});
    banner->Transform().SetAnchoredPosition({0, 300});
    auto* hint = banner->GetComponent<NewAchievementHint>();
    if (!hint) {
        Log::Error("the template NewAchievementHint has no NewAchievementHint", m_LevelName);
        return;
    }
    if (Image* picture = hint->achievement.Get()) picture->SetSprite(Assets::Find<Sprite>(key));
    if (Text* name = hint->achievementText.Get())
        name->SetText(LanguageManager::Instance()->GetLanguage(key));
    hint->Init();
}

void LevelBase::KillLevelTimer() {
    if (Window_Top* top = m_windowTop.Get())
        if (RectTransform* pointer = top->m_PointerTrans.Get()) Tweens::Kill(pointer, false);
}

void LevelBase::Success(int animType, int textType, float delayTime,
                        std::function<void()> callback) {
    EndLevel(true, animType, textType, delayTime, std::move(callback));
}

void LevelBase::Failed(int animType, int textType, float delayTime,
                       std::function<void()> callback) {
    EndLevel(false, animType, textType, delayTime, std::move(callback));
}

void LevelBase::EndLevel(bool success, int animType, int textType, float delayTime,
                         std::function<void()> callback) {
    // A level shows one result: a second ending while one is on its way is dropped.
    if (m_EndingUnderway) {
        Log::Warning("a result of " + m_LevelName + " is already on its way; " +
                     (success ? "success" : "failure") + " ignored");
        return;
    }
    // Nothing lowers this flag again, so one level object gives at most one result.
    m_EndingUnderway = true;
    SetInputBlock(true);
    KillLevelTimer();
    if (success) {
        // Progress moves on only from the level it stands at: with 7 saved, winning index 7 saves
        // 8, while winning index 3 again leaves 7. This happens before the delay, so it does not
        // depend on the result window coming up.
        int levelNow = Extension::ToInt(GameDataManager::GetSerializeData(
            AppConst::GameGlobalFile, AppConst::KeyLevelNow, "0"));
        if (Window_Game* game = m_WindowGame.Get()) {
            if (levelNow == game->m_LevelNowIndex && levelNow < game->m_LevelMax)
                GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeyLevelNow,
                                                  std::to_string(levelNow + 1));
        }
    }
    // The result runs after the delay and a possible capture, so the level is looked up again
    // through a Ref. If it is gone, neither the window nor the callback runs.
    Ref<LevelBase> self(this);
    auto showResult = [self, success, animType, textType, callback = std::move(callback)] {
        LevelBase* level = self.Get();
        if (!level) return;  // the level was closed before its result came up
        Log::Info(success ? "成功" : "失败");
        int levelType = level->LevelTypeDigit();
        if (levelType < 0) levelType = 0;
        auto* result =
            WindowManager::Instance()->OpenWindow<Window_Result>(WindowName::Window_Result);
        if (result) result->ShowResult(success ? 1 : 0, levelType, animType, textType);
        if (callback) callback();
    };
    DelayCall(this, delayTime, [showResult = std::move(showResult)]() mutable {
        if (UIRoot* root = UIRoot::Instance())
            root->CaptureShare(std::move(showResult));
        else
            showResult();
    });
}

void LevelBase::TimeFinish() {
    SoundManager::Instance()->PlayEffect(SoundName::effect_timeOver);
    Failed(0, 0, 1.5f, nullptr);
}

// --- widgets ---

LevelBase* LevelBase::CreateWidget(const std::string& prefabName, const TypeInfo* type) {
    GameObject* go = Templates::InstantiateNamed(prefabName, GetGameObject());
    if (!go) return nullptr;
    auto* widget = static_cast<LevelBase*>(go->GetComponent(type));
    if (!widget) {
        Log::Error("the template " + prefabName + " has no " + type->name, m_LevelName);
        GameObject::Destroy(go);
        return nullptr;
    }
    // The widget builds its chat keys from m_LevelName, so it needs the level's name to read the
    // same lines.
    widget->m_LevelName = m_LevelName;
    go->Transform().SetLocalScale({1, 1, 1});
    return widget;
}

void LevelBase::PlaceWidget(LevelBase& widget) {
    // Second-to-last, so the last child of the level template stays on top.
    int index = static_cast<int>(GetGameObject()->ChildCount()) - 2;
    // With five children, the widget among them, the index is 3 and the last child ends at 4. A
    // widget that is the only child would give -1, hence the 0.
    widget.GetGameObject()->SetSiblingIndex(index < 0 ? 0 : index);
}

}  // namespace tessaly
