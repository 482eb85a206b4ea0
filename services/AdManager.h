#pragma once
// Advertisements from the two networks and the pause they impose. Banners and rewarded videos
// are asked of the ByteDance network first (only on simplified-Chinese devices), then of AdMob.
// Both networks' events are queued and acted on once per frame on the main loop; failed loads
// are retried on real time with doubling delays; a shown video pauses the game; and once the
// saved furthest level is 3 or more, a missing network brings up the no-network dialog as soon
// as input is not blocked.
//
// Queue locks are held only to add an event or to take the whole queue; events are acted on
// after the lock is let go, so a reward callback never runs under a lock.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "services/AdNetworks.h"

namespace tessaly {

enum class MobInfo {
    VideoStart = 0,
    RewardClosed = 1,
    Reward = 2,
    RewardLoadFailed = 3,
    RewardLoaded = 4,
    InterClosed = 5,
    InterLoadFailed = 6,
    InterLoaded = 7,
    BannerLoaded = 8,
    BannerLoadFailed = 9,
};

enum class ByteDanceInfo {
    BannerLoadFailed = 0,
    InterLoadFailed = 1,
    RewrdLoadFailed = 2,
    VideoStart = 3,
    VideoClose = 4,
    Reward = 5,
};

// Events from any thread, taken whole by the main loop.
template <class T>
class AdEventQueue {
public:
    void Push(T info) {
        std::lock_guard lock(m_Lock);
        m_Items.push_back(info);
    }
    std::deque<T> TakeAll() {
        std::deque<T> taken;
        std::lock_guard lock(m_Lock);
        taken.swap(m_Items);
        return taken;
    }

private:
    std::mutex m_Lock;
    std::deque<T> m_Items;
};

class AdManager : public Component {
    TESSALY_COMPONENT(AdManager, Component)

public:
    // The manager, added to the start-up object on first use.
    static AdManager* Instance();

    // Once, at start-up: both networks, their first loads and the start-up grace.
    void Init();

    void LoadAdmobBannerMed();
    void LoadAdmobRewardVideo();
    void LoadAdmobInter();  // nothing calls it: the game shows no interstitial
    // Whether a banner is shown.
    bool ShowBannerMed();
    void HideBannerMed();
    // Shows a rewarded video; callback runs once when it pays out. With no video anywhere the
    // no-advertisement dialog opens and the callback is dropped.
    void ShowRewardAd(std::function<void()> callback);
    void ShowInter();
    // No pausing for that many seconds of real time (key "Pause": a second call restarts it).
    void DelayPause(int seconds);
    // true: mute and stop time, unless input is blocked or pausing is not permitted yet.
    // false: unmute and time scale 1, always.
    void PauseGame(bool pause);

    // --- the host activity's callbacks, each with the slot id ---
    void OnByteDanceBannerLoadFailed(const std::string& slotId);
    void OnByteDanceInterVideoLoadFailed(const std::string& slotId);
    void OnByteDanceRewardVideoLoadFailed(const std::string& slotId);
    void OnByteDanceVideoStart(const std::string& slotId);
    void OnByteDanceVideoClose(const std::string& slotId);
    void OnByteDanceReward(const std::string& slotId);
    // A callback of the host by name; false (with a log line) for a name not among the six.
    bool ReceiveHostCallback(std::string_view method, const std::string& slotId);

    // --- the AdMob library's events (any thread) ---
    void OnMobRewardStart() { m_AdmobInfos->Push(MobInfo::VideoStart); }
    void OnMobRewardClosed() { m_AdmobInfos->Push(MobInfo::RewardClosed); }
    void OnMobReward() { m_AdmobInfos->Push(MobInfo::Reward); }
    void OnMobRewardLoaded() { m_AdmobInfos->Push(MobInfo::RewardLoaded); }
    void OnMobRewardLoadFailed() { m_AdmobInfos->Push(MobInfo::RewardLoadFailed); }
    void OnMobInterStart() { m_AdmobInfos->Push(MobInfo::VideoStart); }
    void OnMobInterLoaded() { m_AdmobInfos->Push(MobInfo::InterLoaded); }
    void OnMobInterClosed() { m_AdmobInfos->Push(MobInfo::InterClosed); }
    void OnMobInterLoadFailed() { m_AdmobInfos->Push(MobInfo::InterLoadFailed); }
    void OnMobBannerMedLoaded() { m_AdmobInfos->Push(MobInfo::BannerLoaded); }
    void OnMobBannerMedLoadFailed() { m_AdmobInfos->Push(MobInfo::BannerLoadFailed); }

    // The longest wait before a reload, in seconds; the doubling stops there.
    static constexpr int kMaxDelayTime = 600;
    // The delay to wait now; the next one is doubled up to kMaxDelayTime.
    static int TakeDelay(int& delay);

    // What the manager does to the rest of the game; tests put their own in.
    struct Screens {
        std::function<bool()> inputBlocked;   // the loading mask catches input
        std::function<void(bool)> mute;       // music, effects, looping effect
        std::function<void()> closePause;     // the pause window
        std::function<bool()> dialogShowing;  // the confirmation dialog is up
        std::function<void()> showLackNet;
        std::function<void()> showLackAD;
    };
    static Screens GameScreens();
    Screens m_Screens = GameScreens();

    bool m_Inited = false;
    std::function<void()> m_RewardVideoFinish;
    // The AdMob library; the desktop stand-in unless one was set before Init.
    std::shared_ptr<AdMobLibrary> m_AdmobLibrary;
    std::shared_ptr<AdEventQueue<MobInfo>> m_AdmobInfos = std::make_shared<AdEventQueue<MobInfo>>();
    std::shared_ptr<AdEventQueue<ByteDanceInfo>> m_ByteDanceInfo =
        std::make_shared<AdEventQueue<ByteDanceInfo>>();
    bool m_AdmobBannerLoaded = false;
    bool m_AdmobOn = false;  // AdMob is configured and started
    int m_AdmobBannerDelayTime = 3;
    int m_AdmobRewardVideoDelayTime = 3;
    int m_AdmobInterVideoDelayTime = 3;
    Vector2 m_ByteDanceBannerSize;
    int m_ByteDanceBannerDelayTime = 3;
    int m_ByteDanceRewardDelayTime = 3;
    int m_ByteDanceVideoDelayTime = 3;
    bool m_ShowPause = false;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void ActOn(MobInfo info);
    void ActOn(ByteDanceInfo info);
    void PayReward();
    void CheckOnline();
    // Runs fn on this manager after seconds of real time, unless the manager is gone by then.
    void AfterRealTime(int seconds, void (AdManager::*fn)());
    void ReloadByteDanceBanner();
    void ReloadByteDanceInter();
    void ReloadByteDanceReward();

    uint64_t m_PauseToken = 0;
    static Ref<AdManager> m_Instance;
};

}  // namespace tessaly
