/*
 * Runs the level list with its pages, the level card, the opening and closing of a level, and the
 * battery that pays for it. OnOpen derives the page numbers from the saved progress, and the
 * refresh methods then paint the list from them. A tap on the list sets m_LevelNowIndex and raises
 * the card; Btn_Start plays the phone panel backwards, and the callback set up in Init calls
 * OpenLevel, which pays and creates the level. BackMain closes the level and repaints through
 * OnOpen. Battery changes are saved in AddSubBattery, and Update drives the refill. Init must run
 * before OnOpen, because it builds the tweens the other methods restart.
 */
#include "screens/Window_Game.h"

#include <algorithm>
#include <string>

#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/effects/ShineEffect.h"
#include "engine/effects/ToneEffect.h"
#include "engine/input/Input.h"
#include "engine/input/RectTransformUtility.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/AssetBundleManager.h"
#include "framework/Extension.h"
#include "framework/LanguageManager.h"
#include "framework/MyUtility.h"
#include "framework/UIRoot.h"
#include "levelengine/LevelBase.h"
#include "screens/BatteryClock.h"
#include "screens/LevelPages.h"
#include "screens/ScreenCommon.h"
#include "screens/Window_CW.h"
#include "services/TimeManager.h"

namespace tessaly {

using namespace screens;

namespace {

// Texts of the desktop build, beside the interface texts of LanguageID.
constexpr const char* kTxtLevelDamaged = "325";
constexpr const char* kTxtNoLink = "326";

constexpr float kStripY = 35;
constexpr float kStripHeight = 912;

// Btn_Start turns the block on for the time the phone panel flies out; whoever then opens the
// level must turn it off again, or the list stays dead to taps.
void SetInputBlock(bool on) {
    if (UIRoot* root = UIRoot::Instance())
        if (Image* mask = root->m_LoadingBG.Get()) mask->SetRaycastTarget(on);
}

// The template of a level, when the pack holds one with a level component.
std::shared_ptr<TemplateAsset> LevelTemplate(const std::string& levelName) {
    // Checks a level without creating it: the document must be an object and list a component
    // whose type derives from LevelBase. An empty name, an unknown type or a missing component
    // list all end in null, so callers can test this before they take battery.
    if (levelName.empty()) return nullptr;
    auto asset = AssetBundleManager::Instance()->LoadAsset<TemplateAsset>(AssetBundleNames::prefabs,
                                                                          levelName);
    if (!asset || !asset->document.is_object()) return nullptr;
    const Json& components = asset->document.value("components", Json::array());
    for (const Json& c : components) {
        const TypeInfo* type = TypeRegistry::Find(c.value("type", std::string()));
        if (type && type->IsA(TypeOf<LevelBase>())) return asset;
    }
    return nullptr;
}

}  // namespace

// The strings are the names the template binds to, so they have to stay in step with the template
// when a member is renamed.
void Window_Game::Describe(TypeBuilder<Window_Game>& t) {
    t.Field("m_BatteryText", &Window_Game::m_BatteryText);
    t.Field("m_BatteryDesText", &Window_Game::m_BatteryDesText);
    t.Field("m_LevelNameText", &Window_Game::m_LevelNameText);
    t.Field("m_LevelNameText2", &Window_Game::m_LevelNameText2);
    t.Field("m_RoleHead", &Window_Game::m_RoleHead);
    t.Field("info1", &Window_Game::info1);
    t.Field("m_Achievements", &Window_Game::m_Achievements);
    t.Field("m_AchievementsText", &Window_Game::m_AchievementsText);
    t.Field("info2", &Window_Game::info2);
    t.Field("m_Achievement", &Window_Game::m_Achievement);
    t.Field("m_AchievementText", &Window_Game::m_AchievementText);
    t.Field("m_GameRoot", &Window_Game::m_GameRoot);
    t.Field("m_UIPhoneTrans", &Window_Game::m_UIPhoneTrans);
    t.Field("m_UILevelTrans", &Window_Game::m_UILevelTrans);
    t.Field("m_AndroidHideGos", &Window_Game::m_AndroidHideGos);
    t.Field("levelLayout", &Window_Game::levelLayout);
    t.Field("page", &Window_Game::page);
    t.Field("point", &Window_Game::point);
    t.Method("BeginDrag", &Window_Game::BeginDrag);
    t.Method("Drag", &Window_Game::Drag);
    t.Method("EndDrag", &Window_Game::EndDrag);
    t.Method("Btn_OpenLevelInfo", &Window_Game::Btn_OpenLevelInfo);
    t.Method("Btn_CloseLevelInfo", &Window_Game::Btn_CloseLevelInfo);
    t.Method("Btn_Start", &Window_Game::Btn_Start);
    t.Method("Btn_AddBattery", &Window_Game::Btn_AddBattery);
    t.Method("Btn_Setting", &Window_Game::Btn_Setting);
    t.Method("Btn_Like", &Window_Game::Btn_Like);
    t.Method("Btn_Share", &Window_Game::Btn_Share);
    t.Method("Btn_MoreGame", &Window_Game::Btn_MoreGame);
    t.Method("Btn_Store", &Window_Game::Btn_Store);
    t.Method("BackMain", &Window_Game::BackMain);
}

// The index is the level type, 0 to 3. RefreshAchievement clamps to that range and RefreshLevel
// takes i % 4, so a shorter list would be read past its end.
Window_Game::Window_Game()
    : headColor{
          {1, 0.8f, 0.4f, 1}, {0.8f, 0.6f, 0.9f, 1}, {0.3f, 0.8f, 0.6f, 1}, {0.4f, 0.7f, 1, 1}} {}

int Window_Game::SavedBattery() {
    return BatteryClock::ReadBattery(Global(AppConst::KeyBattery, "0"));
}

std::string Window_Game::LevelNameOf(int levelIndex) {
    // Column 1 of the row holds the name; the size check also covers a row that is too short to
    // have one.
    const DataRow& row = GameDataManager::GetData(DataFile::LevelInfo, std::to_string(levelIndex));
    return row.size() > 1 ? row[1] : std::string();
}

void Window_Game::Init() {
    WindowBase::Init();
    // The position in the list decides the meaning: entry 0 follows HideMoreGame and entry 1
    // follows HideAppraise, so the template must keep this order.
    if (m_AndroidHideGos.size() > 0 && m_AndroidHideGos[0])
        m_AndroidHideGos[0]->SetActive(!AppConst::HideMoreGame);
    if (m_AndroidHideGos.size() > 1 && m_AndroidHideGos[1])
        m_AndroidHideGos[1]->SetActive(!AppConst::HideAppraise);

    if (RectTransform* phone = m_UIPhoneTrans.Get()) {
        m_PhoneRotation = phone->LocalEulerAngles();
        m_PhonePosition = phone->AnchoredPosition();
        // From makes the given values the start and the panel's present place the end, so this has
        // to be built while the panel is at rest. Append and Join run the turn and the move
        // together, 0.5 s in all.
        m_UIPhoneTweener = Tweens::NewSequence();
        m_UIPhoneTweener.Append(TweenRotate(*phone, {0, 0, -60}, 0.5).SetEase(kDefaultEase).From())
            .Join(TweenMove(*phone, {1200, -1334, 0}, 0.5).SetEase(kDefaultEase).From());
        // Without auto-kill the one sequence serves again and again: OnOpen restarts it to fly in
        // and Btn_Start plays it backwards to fly out.
        m_UIPhoneTweener.SetAutoKill(false).SetOwner(this);
        // Reached at the end of the backward play, when the panel is gone. The index is read here
        // and not captured, so the level opened is the one last chosen. The block goes off first,
        // so input is back even when OpenLevel fails.
        m_UIPhoneTweener.OnReachedStart([this] {
            if (m_UILevelTrans) m_UILevelTrans->SetLocalScale({0, 0, 1});
            SetInputBlock(false);
            OpenLevel(m_LevelNowIndex);
        });
        m_UIPhoneTweener.Pause();
    }
    if (RectTransform* info = m_UILevelTrans.Get()) {
        // The scale must be 1 while the tween is made, since From takes the present scale as the
        // end value. Afterwards it is set to 0, which keeps the card hidden until
        // Btn_OpenLevelInfo restarts the tween.
        info->SetLocalScale({1, 1, 1});
        m_UILevelTweener = TweenScale(*info, 0.0f, 0.25).SetEase(Ease::OutBack).From();
        m_UILevelTweener.SetAutoKill(false).SetOwner(this).Pause();
        info->SetLocalScale({0, 0, 1});
    }
}

void Window_Game::OnOpen() {
    WindowBase::OnOpen();
    // The three numbers come before RefreshLevel, which reads them to decide the buttons and dots.
    // BackMain comes through here too, so progress saved during a level shows up on return.
    m_LevelNowMax = LevelPages::ClampLevelNow(Extension::ToInt(Global(AppConst::KeyLevelNow, "0")));
    m_PageNow = LevelPages::PageNow(m_LevelNowMax);
    m_PageNowMax = LevelPages::PageNowMax(m_LevelNowMax);
    RefreshLevel();
    // A page is 700 wide and page n sits at x = -700 * n. On page 1 with 2 as the highest page,
    // the strip stands at -700 and is 2100 wide.
    if (RectTransform* strip = levelLayout.Get()) {
        strip->SetAnchoredPosition({-700.0f * static_cast<float>(m_PageNow), kStripY});
        strip->SetSizeDelta({700.0f * static_cast<float>(m_PageNowMax) + 700, kStripHeight});
    }
    if (m_BatteryText) m_BatteryText->SetText(std::to_string(SavedBattery()) + "%");
    if (m_UIPhoneTrans) {
        m_UIPhoneTrans->GetGameObject()->SetActive(true);
        m_UIPhoneTweener.Restart();
    }
}

void Window_Game::Update() {
    // Waits for the network time, and rests at a full battery because there is nothing to refill.
    if (TimeManager::Instance()->m_Inited && SavedBattery() < BatteryClock::kFull) CollectBattery();
}

// --- battery --------------------------------------------------------------------------------

void Window_Game::ShowBatteryTexts(int battery) {
    if (m_BatteryText) m_BatteryText->SetText(std::to_string(battery) + "%");
    if (!m_BatteryDesText) return;
    // At full there is no waiting time to tell, so the line is emptied and not left with its last
    // number.
    if (battery >= BatteryClock::kFull) {
        m_BatteryDesText->SetText("");
        return;
    }
    // The translated text marks the place of the minutes with {0}, three characters long; a text
    // without the mark gets the minutes at its end.
    std::string text = Lang(LanguageID::TxtLackTime);
    std::string minutes = std::to_string(BatteryClock::MinutesToFull(battery));
    size_t at = text.find("{0}");
    if (at != std::string::npos)
        text.replace(at, 3, minutes);
    else
        text += minutes;
    m_BatteryDesText->SetText(text);
}

bool Window_Game::AddSubBattery(int num, std::function<void()> failBack) {
    // A negative result means the cost cannot be paid. Nothing has been saved by then, and
    // failBack passes to the ad offer, where it runs after the reward.
    int v = BatteryClock::Add(SavedBattery(), num);
    if (v < 0) {
        WatchAd(std::move(failBack));
        return false;
    }
    SetGlobal(AppConst::KeyBattery, std::to_string(v));
    ShowBatteryTexts(v);
    // A full battery has no refill running. Dropping LastTime makes the next spend start a new
    // count, so the time spent at full is not credited afterwards.
    if (v >= BatteryClock::kFull) {
        GameDataManager::RemoveSerializeData(AppConst::GameGlobalFile, AppConst::KeyLastTime);
    } else if (TimeManager::Instance()->m_Inited) {
        // Before the network time is known the clock counts from start-up, not from 1970: a
        // LastTime written or compared then would mix the two clocks. The per-frame step
        // starts the refill on the first frame the time is known.
        CollectBattery();
    }
    return true;
}

void Window_Game::CollectBattery() {
    TimeManager* time = TimeManager::Instance();
    if (!time->m_Inited) return;
    std::string saved = Global(AppConst::KeyLastTime, "");
    // An empty string stands for no running refill and is passed on as no value, so Collect never
    // gets it as a time.
    std::optional<std::string> last;
    if (!saved.empty()) last = saved;
    int battery = SavedBattery();
    BatteryClock::Step step = BatteryClock::Collect(last, time->m_TimeNow(), battery);
    if (!step.writeLastTime) return;
    // LastTime is saved before the points are added, because AddSubBattery calls back into this
    // method while the battery is below full. That inner call must find the new time, or it would
    // count the same points a second time.
    SetGlobal(AppConst::KeyLastTime, std::to_string(step.lastTime));
    if (step.points > 0) AddSubBattery(step.points);
}

void Window_Game::WatchAd(std::function<void()> callback) {
    // A full battery takes no reward; callback is dropped here and does not run.
    if (SavedBattery() >= BatteryClock::kFull) {
        if (UIRoot* root = UIRoot::Instance()) root->ShowFloat(LanguageID::TxtFullBattery);
        return;
    }
    Window_CW* dialog = OpenWindow<Window_CW>(WindowName::Window_CW);
    if (!dialog) return;
    // The dialog answers later, so the window is held by a Ref and looked up again then. The 60
    // points are added before callback runs, so a follow-up that tries to pay again, such as the
    // hint's retry, finds them in the battery.
    Ref<Window_Game> self(this);
    dialog->ShowWatchAD([self, callback = std::move(callback)] {
        if (Window_Game* game = self.Get()) game->AddSubBattery(60);
        if (callback) callback();
    });
}

// --- levels ---------------------------------------------------------------------------------

LevelBase* Window_Game::OpenLevel(int levelIndex) {
    // One level at most is open. The old one and its two windows go first, so the failures below
    // can all fall back to the list.
    CloseLevelNow();
    CloseWindow(WindowName::Window_Top);
    CloseWindow(WindowName::Window_Bag);
    // A level that cannot be made costs nothing: look for its template before paying.
    std::string levelName = LevelNameOf(levelIndex);
    std::shared_ptr<TemplateAsset> doc = LevelTemplate(levelName);
    if (!doc) {
        Log::Error("Window_Game: level " + std::to_string(levelIndex) + " (\"" + levelName +
                   "\") has no level template");
        BackMain();
        TellLevelCannotOpen();
        return nullptr;
    }
    // GameBattery is negative, so adding it spends. When it cannot be paid, AddSubBattery has
    // already opened the ad offer, which is not among the windows BackMain closes.
    if (!AddSubBattery(AppConst::GameBattery)) {
        BackMain();
        return nullptr;
    }
    // Kept for callers that did not come from the list, since the hint window also reads this
    // index.
    m_LevelNowIndex = levelIndex;
    GameObject* parent = m_GameRoot ? m_GameRoot->GetGameObject() : GetGameObject();
    GameObject* made = Templates::Instantiate(doc->document, levelName, parent);
    // The template check above only looked at type names; the created object may still lack the
    // component, so it is asked again.
    LevelBase* level = made ? made->GetComponent<LevelBase>() : nullptr;
    if (!level) {
        // Paid for, but there is nothing to play: the battery comes back.
        Log::Error("Window_Game: the template of level " + std::to_string(levelIndex) + " (\"" +
                   levelName + "\") has no level script");
        // The object is of no use without its level and m_LevelNow does not point to it yet, so
        // CloseLevelNow would not remove it.
        if (made) GameObject::Destroy(made);
        AddSubBattery(-AppConst::GameBattery);
        BackMain();
        TellLevelCannotOpen();
        return nullptr;
    }
    // Set before Init and OnOpen, so that anything these start can already find the open level
    // here.
    m_LevelNow = level;
    level->Init();
    level->OnOpen();
    return level;
}

void Window_Game::TellLevelCannotOpen() {
    if (UIRoot* root = UIRoot::Instance())
        root->ShowFloat(LanguageManager::Instance()->GetLanguage(kTxtLevelDamaged));
}

void Window_Game::CloseLevelNow() {
    // The member is cleared before OnClose runs. If closing leads back here, the second call finds
    // no level and returns, so the object is closed and destroyed once. With no level open the
    // call does nothing.
    LevelBase* level = m_LevelNow.Get();
    m_LevelNow = nullptr;
    if (!level) return;
    level->OnClose();
    GameObject::Destroy(level->GetGameObject());
}

void Window_Game::BackMain() {
    // The level closes before its windows, and OnOpen comes last so that the list is painted from
    // what the level has saved.
    CloseLevelNow();
    CloseWindow(WindowName::Window_Top);
    CloseWindow(WindowName::Window_Bag);
    CloseWindow(WindowName::SystemButton);
    OnOpen();
}

// --- the list -------------------------------------------------------------------------------

void Window_Game::MarkWon(RectTransform* button, int mark) {
    // Child 2 of a button holds the marks, and a factor of 0 takes the tone off one of them. A
    // negative mark turns into a huge number in the cast and is refused by the range check.
    if (!button || button->ChildCount() < 3) return;
    RectTransform* marks = button->GetChild(2);
    if (static_cast<size_t>(mark) >= marks->ChildCount()) return;
    if (auto* tone = marks->GetChild(static_cast<size_t>(mark))->GetComponent<ToneEffect>())
        tone->SetEffectFactor(0);
}

void Window_Game::RefreshLevel() {
    RefreshAchievement();
    RefreshPage();
    RefreshPageShow();
    // The first buttons of a page are switched on up to the count from LevelPages, the others off.
    // This also touches page 2, so the earned hidden levels must be switched on after this loop.
    for (int i = 0; i <= m_PageMax && i < static_cast<int>(page.size()); ++i) {
        RectTransform* p = page[static_cast<size_t>(i)].Get();
        if (!p) continue;
        int shown = LevelPages::ActiveButtons(i, m_LevelNowMax);
        for (size_t j = 0; j < p->ChildCount(); ++j)
            p->GetChild(j)->GetGameObject()->SetActive(static_cast<int>(j) < shown);
    }
    if (m_LevelNowMax < LevelPages::kHiddenFrom) return;
    RectTransform* hiddenPage = page.size() > 2 ? page[2].Get() : nullptr;
    // Index i ties the flag, the button on page 2 and the head picture together, so the three
    // lists need the same order.
    for (size_t i = 0; i < AppConst::KeyHideLevel.size(); ++i) {
        const std::string flag = AppConst::KeyHideLevel[i];
        // Once a group is complete the result is saved as "True", and later refreshes skip the
        // group check.
        if (Global(flag, "") != "True") {
            if (!LevelPages::GroupComplete(static_cast<int>(i), InfoTrue)) continue;
            SetGlobal(flag, "True");
        }
        // The flag is already saved at this point, so a missing button costs only the display and
        // not the unlocked level.
        if (!hiddenPage || i >= hiddenPage->ChildCount()) continue;
        RectTransform* button = hiddenPage->GetChild(i);
        button->GetGameObject()->SetActive(true);
        if (auto* image = button->GetComponent<Image>()) image->SetColor(headColor[i % 4]);
        if (button->ChildCount() > 1 && i < m_RoleHead.size())
            if (auto* head = button->GetChild(1)->GetComponent<Image>())
                head->SetSprite(m_RoleHead[i]);
        // The flag's name doubles as the level name in the achievement key.
        if (InfoTrue(flag + "A0")) MarkWon(button, 0);
    }
}

void Window_Game::RefreshAchievement() {
    const DataTable& table = GameDataManager::m_Dataes[DataFile::LevelInfo];
    // Only pages 0 and 1 hold regular levels, 20 on a page, so button j of page i is level 20 * i
    // + j. With 27 as the highest level, page 0 runs to button 19 and page 1 to button 7, which is
    // level 27.
    for (int i = 0; i <= std::min(m_PageNowMax, 1) && i < static_cast<int>(page.size()); ++i) {
        RectTransform* p = page[static_cast<size_t>(i)].Get();
        if (!p) continue;
        int last = std::min(std::max(m_LevelNowMax - 20 * i, 0), 19);
        for (int j = 0; j <= last && j < static_cast<int>(p->ChildCount()); ++j) {
            auto row = table.find(std::to_string(20 * i + j));
            if (row == table.end() || row->second.size() < 3) continue;
            const std::string& name = row->second[1];
            // The clamp keeps a bad type in the table within the four colours.
            size_t type = static_cast<size_t>(std::clamp(Extension::ToInt(row->second[2]), 0, 3));
            RectTransform* button = p->GetChild(static_cast<size_t>(j));
            if (auto* image = button->GetComponent<Image>()) image->SetColor(headColor[type]);
            if (button->ChildCount() > 1 && type < m_RoleHead.size())
                if (auto* head = button->GetChild(1)->GetComponent<Image>())
                    head->SetSprite(m_RoleHead[type]);
            for (int k = 0; k < 3; ++k)
                if (InfoTrue(name + "A" + std::to_string(k))) MarkWon(button, k);
        }
    }
}

void Window_Game::RefreshPage() {
    for (size_t i = 0; i < point.size(); ++i)
        if (Image* dot = point[i].Get())
            dot->GetGameObject()->SetActive(static_cast<int>(i) <= m_PageNowMax);
}

void Window_Game::RefreshPageShow() {
    for (int i = 0; i <= m_PageNowMax && i < static_cast<int>(point.size()); ++i)
        if (Image* dot = point[static_cast<size_t>(i)].Get())
            TweenFade(*dot, i == m_PageNow ? 1.0f : 0.5f, 0.1).SetEase(Ease::Linear).SetOwner(this);
}

// --- the swipe ------------------------------------------------------------------------------

Vector2 Window_Game::PointerInParent() const {
    Vector2 local;
    // Measured in the parent's units, because the distance is added to the strip's position and
    // compared with half a page.
    RectTransform* parent = Transform().Parent();
    if (parent)
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, Input::MousePosition(),
                                                                 local);
    return local;
}

static float ViewportX() {
    // The pointer as a share of the screen width, so a flick needs the same share on any screen:
    // 540 of 1080 gives 0.5. A width of 0 gives 0 and avoids the division.
    int width = Screen::Width();
    return width > 0 ? Input::MousePosition().x / static_cast<float>(width) : 0;
}

void Window_Game::BeginDrag() {
    // Both start points are taken, because only EndDrag knows from the elapsed time whether the
    // gesture was a flick or a slow drag.
    beginPosX = ViewportX();
    orginPos = PointerInParent();
}

void Window_Game::Drag() {
    dragTime += Time::DeltaTime();
    currentPos = PointerInParent();
    float d = currentPos.x - orginPos.x;
    // A drag to the right leads to the previous page, to the left to the next. Where no page
    // follows, the strip moves half as far: a pull of 100 on page 0 gives x = 50, while on page 1
    // it gives -600.
    bool towardPage = (d > 0 && m_PageNow > 0) || (d <= 0 && m_PageNow < m_PageNowMax);
    if (levelLayout)
        levelLayout->SetAnchoredPosition(
            {-700.0f * static_cast<float>(m_PageNow) + (towardPage ? d : d * 0.5f), kStripY});
}

void Window_Game::MoveStripTo(int pageNow) {
    if (levelLayout)
        TweenMoveX(*levelLayout, -700.0f * static_cast<float>(pageNow), 0.3).SetOwner(this);
}

void Window_Game::EndDrag() {
    float offset;
    float threshold;
    // A slow drag must pass half a page, 350 units; a quick flick must pass a tenth of the screen
    // width. A flick from 0.7 to 0.5 gives -0.2 and turns to the next page, while a slow drag of
    // -300 falls back.
    if (dragTime > 0.2f) {
        offset = PointerInParent().x - orginPos.x;
        threshold = 350;
    } else {
        endPosX = ViewportX();
        offsetPosX = endPosX - beginPosX;
        offset = offsetPosX;
        threshold = 0.1f;
    }
    // BeginDrag does not reset the time, so it has to happen here or the next flick would count as
    // a slow drag.
    dragTime = 0;
    // One swipe turns one page at most, however far it went, and never beyond page 0 or
    // m_PageNowMax.
    if (offset > threshold && m_PageNow > 0) {
        --m_PageNow;
        MoveStripTo(m_PageNow);
        RefreshPageShow();
    } else if (offset < -threshold && m_PageNow < m_PageNowMax) {
        ++m_PageNow;
        MoveStripTo(m_PageNow);
        RefreshPageShow();
    } else {
        // Drag has already shifted the strip, so it must glide back even when the page stays.
        MoveStripTo(m_PageNow);
    }
}

// --- buttons --------------------------------------------------------------------------------

void Window_Game::Btn_OpenLevelInfo(int levelIndex) {
    PlayClick();
    // Btn_Start and the hint window work from this index later, so it is set before the card
    // shows.
    m_LevelNowIndex = levelIndex;
    std::string name = LevelNameOf(levelIndex);
    auto picture = [](const std::string& n) {
        return AssetBundleManager::Instance()->LoadAsset<Sprite>(AssetBundleNames::textures, n);
    };
    auto shine = [](Image* image) {
        if (auto* s = image->GetComponent<ShineEffect>()) s->Play();
    };
    // Levels 0 to 39 have three achievements and use info1; from 40 on there is a single ending
    // and info2.
    if (levelIndex < 40) {
        if (m_LevelNameText) m_LevelNameText->SetText(Lang(name + "Target"));
        if (info1) info1->SetActive(true);
        if (info2) info2->SetActive(false);
        for (size_t i = 0; i < 3; ++i) {
            std::string key = name + "A" + std::to_string(i);
            bool won = InfoTrue(key);
            Image* mark = i < m_Achievements.size() ? m_Achievements[i].Get() : nullptr;
            Text* caption = i < m_AchievementsText.size() ? m_AchievementsText[i].Get() : nullptr;
            if (mark) {
                // A mark not yet won is switched off, since it may still hold the picture of the
                // level shown before.
                mark->SetEnabled(won);
                if (won) {
                    mark->SetSprite(picture(key));
                    shine(mark);
                }
            }
            if (caption) caption->SetText(won ? Lang(key) : Lang(LanguageID::GameLackAchieve));
        }
    } else {
        if (m_LevelNameText2) m_LevelNameText2->SetText(Lang(name + "Target"));
        if (info1) info1->SetActive(false);
        if (info2) info2->SetActive(true);
        std::string key = name + "A0";
        // The one mark always shows: the ending's picture once won, the final picture before.
        if (m_Achievement) m_Achievement->SetEnabled(true);
        if (InfoTrue(key)) {
            if (m_Achievement) {
                m_Achievement->SetSprite(picture(key));
                shine(m_Achievement.Get());
            }
            if (m_AchievementText) m_AchievementText->SetText(Lang(key));
        } else {
            if (m_AchievementText) m_AchievementText->SetText(Lang(LanguageID::GameLackAchieve));
            if (m_Achievement) {
                m_Achievement->SetSprite(picture(name + "FinalAchievement"));
                m_Achievement->SetNativeSize();
            }
        }
    }
    m_UILevelTweener.Restart();
}

void Window_Game::Btn_CloseLevelInfo() {
    PlayClick();
    // The tween must stop first; closed during its 0.25 s, the card would otherwise be scaled up
    // again by the next step.
    m_UILevelTweener.Pause();
    if (m_UILevelTrans) m_UILevelTrans->SetLocalScale({0, 0, 1});
}

void Window_Game::Btn_Start() {
    PlayClick();
    // A level whose packs are damaged is told on its card, which stays open; nothing is paid.
    if (!LevelTemplate(LevelNameOf(m_LevelNowIndex))) {
        Log::Error("Window_Game: level " + std::to_string(m_LevelNowIndex) +
                   " has no level template");
        TellLevelCannotOpen();
        return;
    }
    // Only a preview of the battery after paying: nothing is saved here, and OpenLevel takes the
    // real cost once the panel is gone.
    int lower = SavedBattery() + AppConst::GameBattery;
    if (lower < 0) {
        WatchAd(nullptr);
        return;
    }
    if (m_BatteryText) m_BatteryText->SetText(std::to_string(lower) + "%");
    // Blocks a second tap while the panel flies out, which could change the chosen level or start
    // it twice.
    SetInputBlock(true);
    if (m_UIPhoneTweener.IsAlive()) {
        // OpenLevel is not called here, because the callback at the start of the sequence does it;
        // a call here as well would pay twice.
        m_UIPhoneTweener.PlayBackwards();
    } else {
        // No phone panel to fly out: start at once.
        if (m_UILevelTrans) m_UILevelTrans->SetLocalScale({0, 0, 1});
        SetInputBlock(false);
        OpenLevel(m_LevelNowIndex);
    }
}

void Window_Game::Btn_AddBattery() {
    PlayClick();
    WatchAd(nullptr);
}

void Window_Game::Btn_Setting() {
    PlayClick();
    OpenWindow<WindowBase>(WindowName::Window_Setting);
}

void Window_Game::Btn_Like() {
    PlayClick();
    OpenLink(AppConst::LikeUrl());
}

void Window_Game::Btn_MoreGame() {
    PlayClick();
    OpenLink(AppConst::MoreGameUrl());
}

void Window_Game::OpenLink(const std::string& url) {
    // An operator setting; https only, anything else is refused and logged. Without one the
    // button says so instead of doing nothing.
    if (!url.empty() && Platform::OpenURL(url)) return;
    if (UIRoot* root = UIRoot::Instance())
        root->ShowFloat(LanguageManager::Instance()->GetLanguage(kTxtNoLink));
}

void Window_Game::Btn_Share() {
    PlayClick();
    // Sharing is handed over as a callback, so CaptureShare decides when it runs.
    if (UIRoot* root = UIRoot::Instance()) root->CaptureShare([] { MyUtility::Share(); });
}

void Window_Game::Btn_Store() {
    PlayClick();
}

}  // namespace tessaly
