/*
 * Shows banners, rewarded videos and interstitials from two networks, asking ByteDance first and
 * AdMob when it has nothing to show. Library and host callbacks do no work themselves: they put
 * events in two queues, and Update takes them out and lets ActOn pause or resume the game, pay the
 * reward or load again. Failed loads are retried after growing waits. Init must run before ads are
 * shown, as it decides whether AdMob is used. Update also watches the connection and puts up a
 * dialog when it is lost.
 */
#include "services/AdManager.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "framework/AppConst.h"
#include "framework/CoroutineManager.h"
#include "framework/GameDataManager.h"
#include "framework/SoundManager.h"
#include "framework/StartupObject.h"
#include "framework/UIRoot.h"
#include "framework/WindowManager.h"
#include "screens/Window_CW.h"
#include "services/ByteDanceManager.h"
#include "services/DesktopAds.h"
#include "services/GAManager.h"

namespace tessaly {

Ref<AdManager> AdManager::m_Instance;

AdManager* AdManager::Instance() {
    return ManagerInstance(m_Instance);
}

// These hooks are the manager's link to sound and windows. Callers test each hook before using it,
// so one left empty just skips its step.
AdManager::Screens AdManager::GameScreens() {
    Screens s;
    s.inputBlocked = [] {
        UIRoot* root = UIRoot::Instance();
        return root && root->InputBlocked();
    };
    s.mute = [](bool mute) { SoundManager::Instance()->Mute(mute); };
    s.closePause = [] { WindowManager::Instance()->CloseWindow(WindowName::Window_Pause); };
    s.dialogShowing = [] {
        auto* dialog = WindowManager::Instance()->GetWindow<Window_CW>(WindowName::Window_CW);
        return dialog && dialog->GetGameObject()->ActiveSelf();
    };
    s.showLackNet = [] {
        auto* dialog = WindowManager::Instance()->OpenWindow<Window_CW>(WindowName::Window_CW);
        if (dialog) dialog->ShowLackNet();
    };
    s.showLackAD = [] {
        auto* dialog = WindowManager::Instance()->OpenWindow<Window_CW>(WindowName::Window_CW);
        if (dialog) dialog->ShowLackAD();
    };
    return s;
}

// Returns the wait to use now and doubles the stored one for the next failure: from 3 the waits
// are 3, 6, 12 and so on up to kMaxDelayTime. Comparing with half the limit before doubling keeps
// the product from passing it, and a value below 1 is raised to 1, since 0 would stay 0 when
// doubled.
int AdManager::TakeDelay(int& delay) {
    int now = delay < 1 ? 1 : delay;
    delay = now >= kMaxDelayTime / 2 ? kMaxDelayTime : now * 2;
    return now;
}

void AdManager::Init() {
    // A second run would load the ads again and add a second pause listener, while m_PauseToken
    // can hold one.
    if (m_Inited) return;
    m_Inited = true;

    ByteDanceManager::Init(AppConst::ByteDanceAppID(), AppConst::ByteDanceAppName, false);
    // The shorter screen side in inches decides the ByteDance banner size.
    float dpi = Screen::Dpi() > 0 ? Screen::Dpi() : 160.0f;
    float inches = std::min(Screen::Width() / dpi, Screen::Height() / dpi);
    // A screen without a size yet would otherwise cause a division by zero.
    if (inches <= 0) inches = 1;
    // The size is inversely proportional to the inches and cut to whole numbers: 1080 by 2340 at
    // 400 dpi is 2.7 inches on the short side and gives 263 by 219.
    m_ByteDanceBannerSize = {static_cast<float>(static_cast<int>(712 / inches)),
                             static_cast<float>(static_cast<int>(592 / inches))};
    ByteDanceManager::LoadBanner(AppConst::ByteDanceBannerID(),
                                 static_cast<int>(m_ByteDanceBannerSize.x),
                                 static_cast<int>(m_ByteDanceBannerSize.y), 0, 0);
    ByteDanceManager::LoadRewardVideo(AppConst::ByteDanceRewardVideoID(), 1);

    std::string admobId = AppConst::AdMobID();
    // Without an id no library needs to exist, so m_AdmobOn must be tested before each use of
    // m_AdmobLibrary.
    m_AdmobOn = !admobId.empty();
    if (m_AdmobOn) {
        // A library set beforehand is kept.
        if (!m_AdmobLibrary) m_AdmobLibrary = std::make_shared<DesktopAdMob>();
        // The library's threads reach the queue, never the manager, which may be gone first.
        std::shared_ptr<AdEventQueue<MobInfo>> q = m_AdmobInfos;
        // push(info) does not push yet: it makes the handler that will, holding its own share of
        // the queue.
        auto push = [q](MobInfo info) { return [q, info] { q->Push(info); }; };
        AdMobEvents events;
        events.rewardStarted = push(MobInfo::VideoStart);
        events.rewardClosed = push(MobInfo::RewardClosed);
        events.rewarded = push(MobInfo::Reward);
        events.rewardLoaded = push(MobInfo::RewardLoaded);
        events.rewardLoadFailed = push(MobInfo::RewardLoadFailed);
        events.interStarted = push(MobInfo::VideoStart);
        events.interLoaded = push(MobInfo::InterLoaded);
        events.interClosed = push(MobInfo::InterClosed);
        events.interLoadFailed = push(MobInfo::InterLoadFailed);
        events.bannerLoaded = push(MobInfo::BannerLoaded);
        events.bannerLoadFailed = push(MobInfo::BannerLoadFailed);
        // The handlers are handed over before the first loads, so the results of those loads
        // already reach the queue.
        m_AdmobLibrary->Initialize(admobId, std::move(events));
        LoadAdmobBannerMed();
        LoadAdmobRewardVideo();
    } else {
        Log::Info("AdManager: AdMob is not configured");
    }
    // For the first five seconds a pause of the application does not freeze the game.
    DelayPause(5);

    Ref<AdManager> self = this;
    m_PauseToken = Platform::ApplicationPause().Add([self](bool paused) {
        if (AdManager* manager = self.Get()) manager->PauseGame(paused);
    });
}

void AdManager::OnDestroy() {
    if (m_PauseToken) Platform::ApplicationPause().Remove(m_PauseToken);
    // A second manager being destroyed must not clear the pointer to the one in use.
    if (m_Instance == this) m_Instance = nullptr;
}

void AdManager::LoadAdmobBannerMed() {
    // The old banner stops counting at once; ShowBannerMed will not use AdMob again until a
    // BannerLoaded event has been handled.
    m_AdmobBannerLoaded = false;
    if (!m_AdmobOn) return;
    m_AdmobLibrary->CreateBanner(AppConst::AdMobBannerMedID());
    m_AdmobLibrary->LoadBanner();
    // Loading must not bring the banner on screen: that is left to ShowBannerMed.
    m_AdmobLibrary->HideBanner();
}

void AdManager::LoadAdmobRewardVideo() {
    if (m_AdmobOn) m_AdmobLibrary->LoadRewarded(AppConst::AdMobRewardID());
}

void AdManager::LoadAdmobInter() {
    if (m_AdmobOn) m_AdmobLibrary->LoadInterstitial(AppConst::AdMobInterID);
}

// Returns whether a banner was shown. A banner that finishes loading later does not appear by
// itself; it waits for the next call.
bool AdManager::ShowBannerMed() {
    if (ByteDanceManager::ShowBanner(AppConst::ByteDanceBannerID())) return true;
    if (m_AdmobOn && m_AdmobBannerLoaded && m_AdmobLibrary->HasBanner()) {
        m_AdmobLibrary->ShowBanner();
        return true;
    }
    return false;
}

void AdManager::HideBannerMed() {
    // Callers do not know which network's banner is up, so both are told to hide.
    if (m_AdmobOn && m_AdmobLibrary->HasBanner()) m_AdmobLibrary->HideBanner();
    ByteDanceManager::HideBanner(AppConst::ByteDanceBannerID());
}

// The callback is kept only if a video was really shown; otherwise it is dropped and the player
// sees the dialog about missing ads. Storing it after the show call is early enough, because
// reward events wait in a queue until Update. It replaces any callback still waiting.
void AdManager::ShowRewardAd(std::function<void()> callback) {
    bool shown = ByteDanceManager::ShowReward(AppConst::ByteDanceRewardVideoID());
    if (!shown && m_AdmobOn && m_AdmobLibrary->IsRewardedLoaded()) {
        m_AdmobLibrary->ShowRewarded();
        shown = true;
    }
    if (!shown) {
        if (m_Screens.showLackAD) m_Screens.showLackAD();
        return;
    }
    m_RewardVideoFinish = std::move(callback);
    // Ends a running DelayPause period early, so the video's start event can stop the game.
    m_ShowPause = true;
    GAManager::Instance()->ShowReward();
}

void AdManager::ShowInter() {
    bool shown = ByteDanceManager::ShowInter(AppConst::ByteDanceInterID);
    if (!shown && m_AdmobOn && m_AdmobLibrary->IsInterstitialLoaded()) {
        m_AdmobLibrary->ShowInterstitial();
        shown = true;
    }
    if (shown) m_ShowPause = true;
}

// Until the time is up, PauseGame(true) does nothing. The wait runs in real time, so stopped game
// time cannot prolong it.
void AdManager::DelayPause(int seconds) {
    m_ShowPause = false;
    Ref<AdManager> self = this;
    CoroutineManager::Instance()->DelayRealTime(
        static_cast<float>(seconds),
        [self] {
            if (AdManager* manager = self.Get()) manager->m_ShowPause = true;
        },
        AppConst::KeyCoPause);
}

void AdManager::PauseGame(bool pause) {
    if (pause) {
        // Pausing is refused under the loading mask and during a DelayPause period. Resuming has
        // no such test: it turns the sound on and sets time to 1 even if the pause before it was
        // refused.
        if ((m_Screens.inputBlocked && m_Screens.inputBlocked()) || !m_ShowPause) return;
        if (m_Screens.mute) m_Screens.mute(true);
        Time::SetTimeScale(0);
    } else {
        if (m_Screens.mute) m_Screens.mute(false);
        Time::SetTimeScale(1);
    }
}

// Like the handlers after it, this only queues an event; the game is touched later, from Update.
// The slot id matters to the close handler alone.
void AdManager::OnByteDanceBannerLoadFailed(const std::string&) {
    m_ByteDanceInfo->Push(ByteDanceInfo::BannerLoadFailed);
}
void AdManager::OnByteDanceInterVideoLoadFailed(const std::string&) {
    m_ByteDanceInfo->Push(ByteDanceInfo::InterLoadFailed);
}
void AdManager::OnByteDanceRewardVideoLoadFailed(const std::string&) {
    m_ByteDanceInfo->Push(ByteDanceInfo::RewrdLoadFailed);
}
void AdManager::OnByteDanceVideoStart(const std::string&) {
    m_ByteDanceInfo->Push(ByteDanceInfo::VideoStart);
}
// Reward is queued before VideoClose, so the callback runs while the game is still paused. If the
// host also reports the reward itself, PayReward finds no callback the second time and pays
// nothing.
void AdManager::OnByteDanceVideoClose(const std::string& slotId) {
    // A closed rewarded video counts as watched; the banner's slot only closes.
    if (slotId == AppConst::ByteDanceRewardVideoID()) m_ByteDanceInfo->Push(ByteDanceInfo::Reward);
    m_ByteDanceInfo->Push(ByteDanceInfo::VideoClose);
}
void AdManager::OnByteDanceReward(const std::string&) {
    m_ByteDanceInfo->Push(ByteDanceInfo::Reward);
}

bool AdManager::ReceiveHostCallback(std::string_view method, const std::string& slotId) {
    using Handler = void (AdManager::*)(const std::string&);
    // The strings are the names the host sends and must match exactly; renaming a handler must
    // leave its string as it is.
    static constexpr std::pair<std::string_view, Handler> kCallbacks[] = {
        {"OnByteDanceBannerLoadFailed", &AdManager::OnByteDanceBannerLoadFailed},
        {"OnByteDanceInterVideoLoadFailed", &AdManager::OnByteDanceInterVideoLoadFailed},
        {"OnByteDanceRewardVideoLoadFailed", &AdManager::OnByteDanceRewardVideoLoadFailed},
        {"OnByteDanceVideoStart", &AdManager::OnByteDanceVideoStart},
        {"OnByteDanceVideoClose", &AdManager::OnByteDanceVideoClose},
        {"OnByteDanceReward", &AdManager::OnByteDanceReward},
    };
    for (const auto& [name, handler] : kCallbacks) {
        if (name == method) {
            (this->*handler)(slotId);
            return true;
        }
    }
    Log::Warning("AdManager: the host called an unknown method \"" + std::string(method) +
                 "\"; ignored");
    return false;
}

void AdManager::Update() {
    // AdMob's events are handled before ByteDance's, whatever order they arrived in across the two
    // queues.
    for (MobInfo info : m_AdmobInfos->TakeAll()) ActOn(info);
    for (ByteDanceInfo info : m_ByteDanceInfo->TakeAll()) ActOn(info);
    CheckOnline();
}

void AdManager::PayReward() {
    // No callback waiting means nothing was promised or it has been paid already, so repeated
    // Reward events do no harm.
    if (!m_RewardVideoFinish) return;
    // Cleared before it runs, so a callback that shows another video keeps its own.
    std::function<void()> finish = std::move(m_RewardVideoFinish);
    m_RewardVideoFinish = nullptr;
    finish();
}

// Calls a member function after a wait in real time, which also passes while a video holds game
// time at 0. The manager is looked up again at the end, as it may be gone by then.
void AdManager::AfterRealTime(int seconds, void (AdManager::*fn)()) {
    Ref<AdManager> self = this;
    CoroutineManager::Instance()->DelayRealTime(static_cast<float>(seconds), [self, fn] {
        if (AdManager* manager = self.Get()) (manager->*fn)();
    });
}

// A closed video resumes the game and loads its successor, a failed load is tried again after
// TakeDelay's wait, and a successful one sets that wait back to 3.
void AdManager::ActOn(MobInfo info) {
    switch (info) {
        case MobInfo::VideoStart:
            PauseGame(true);
            break;
        // Closing pays nothing: with AdMob the reward comes from the separate Reward event, so a
        // video left early earns none.
        case MobInfo::RewardClosed:
            PauseGame(false);
            LoadAdmobRewardVideo();
            break;
        case MobInfo::Reward:
            PayReward();
            break;
        case MobInfo::RewardLoadFailed:
            AfterRealTime(TakeDelay(m_AdmobRewardVideoDelayTime), &AdManager::LoadAdmobRewardVideo);
            break;
        case MobInfo::RewardLoaded:
            m_AdmobRewardVideoDelayTime = 3;
            break;
        case MobInfo::InterClosed:
            PauseGame(false);
            LoadAdmobInter();
            break;
        case MobInfo::InterLoadFailed:
            AfterRealTime(TakeDelay(m_AdmobInterVideoDelayTime), &AdManager::LoadAdmobInter);
            break;
        case MobInfo::InterLoaded:
            m_AdmobInterVideoDelayTime = 3;
            break;
        case MobInfo::BannerLoaded:
            m_AdmobBannerDelayTime = 3;
            m_AdmobBannerLoaded = true;
            break;
        case MobInfo::BannerLoadFailed:
            m_AdmobBannerLoaded = false;
            // The retry makes the banner anew through LoadAdmobBannerMed, so it starts hidden like
            // the first one.
            AfterRealTime(TakeDelay(m_AdmobBannerDelayTime), &AdManager::LoadAdmobBannerMed);
            break;
    }
}

// Uses the size worked out in Init, so a retry asks for the same banner.
void AdManager::ReloadByteDanceBanner() {
    ByteDanceManager::LoadBanner(AppConst::ByteDanceBannerID(),
                                 static_cast<int>(m_ByteDanceBannerSize.x),
                                 static_cast<int>(m_ByteDanceBannerSize.y), 0, 0);
}
void AdManager::ReloadByteDanceInter() {
    ByteDanceManager::LoadInterVideo(AppConst::ByteDanceInterID, 1);
}
void AdManager::ReloadByteDanceReward() {
    ByteDanceManager::LoadRewardVideo(AppConst::ByteDanceRewardVideoID(), 1);
}

// Follows the same retry scheme with separate waits per ad kind. VideoClose carries no slot, so it
// resumes the game whichever video ended.
void AdManager::ActOn(ByteDanceInfo info) {
    switch (info) {
        case ByteDanceInfo::BannerLoadFailed:
            AfterRealTime(TakeDelay(m_ByteDanceBannerDelayTime), &AdManager::ReloadByteDanceBanner);
            break;
        case ByteDanceInfo::InterLoadFailed:
            AfterRealTime(TakeDelay(m_ByteDanceVideoDelayTime), &AdManager::ReloadByteDanceInter);
            break;
        case ByteDanceInfo::RewrdLoadFailed:
            AfterRealTime(TakeDelay(m_ByteDanceRewardDelayTime), &AdManager::ReloadByteDanceReward);
            break;
        case ByteDanceInfo::VideoStart:
            PauseGame(true);
            break;
        case ByteDanceInfo::VideoClose:
            PauseGame(false);
            break;
        case ByteDanceInfo::Reward:
            PayReward();
            break;
    }
}

// Runs on every Update, so each step has to bear being repeated for as long as the connection is
// missing.
void AdManager::CheckOnline() {
    if (Platform::NetworkReachable()) return;
    // The loading mask lies above every window: a dialog opened under it could never be
    // tapped, and time would stand still. The check waits for the input to be free.
    if (m_Screens.inputBlocked && m_Screens.inputBlocked()) return;
    std::string saved =
        GameDataManager::GetSerializeData(AppConst::GameGlobalFile, AppConst::KeyLevelNow, "0");
    int levelNow = 0;
    // Text that is no number leaves levelNow at 0, which counts as an early level; levels below 3
    // can be played offline without the dialog.
    std::from_chars(saved.data(), saved.data() + saved.size(), levelNow);
    if (levelNow < 3) return;
    // The pause window goes first: its closing may restart the clock, and that must not happen
    // after the dialog is up.
    if (m_Screens.closePause) m_Screens.closePause();
    // Without this test the dialog would be opened again on every frame. It looks at Window_CW
    // whatever it is showing, so another question on screen is not overwritten.
    if (m_Screens.dialogShowing && m_Screens.dialogShowing()) return;
    HideBannerMed();
    if (m_Screens.showLackNet) m_Screens.showLackNet();
}

}  // namespace tessaly
