/*
 * Acts out both advertisement networks on the desktop, with one placeholder banner and a countdown
 * overlay for each video, hung under the UI root's third panel. The AdMob side raises its events
 * on a worker thread, after delays normally timed on the game's real-time clock. The ByteDance
 * side answers on the main loop, handing AdManager a method name and a slot. Banner and rewarded
 * loads test the network at the moment of the call. Closures that may outlast their network object
 * hold shared or weak pointers instead of the object.
 */
#include "services/DesktopAds.h"

#include <chrono>
#include <cmath>
#include <deque>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/CoroutineManager.h"
#include "framework/UIRoot.h"
#include "services/AdManager.h"

namespace tessaly {

namespace {

// One placeholder serves both networks, so a hide from either takes down whatever the other put
// up.
Ref<GameObject> g_Banner;

// Gives null when there is no UI root, fewer than three panels or no third panel; the views are
// then created with a null parent.
GameObject* TopPanel() {
    UIRoot* root = UIRoot::Instance();
    if (!root || root->m_WindowPanels.size() < 3 || !root->m_WindowPanels[2]) return nullptr;
    return root->m_WindowPanels[2]->GetGameObject();
}

// Anchors from corner to corner with a zero size delta make the label fill its parent. It takes no
// raycasts, so taps go to the image behind it.
Text* AddLabel(GameObject* parent, const std::string& text, int size) {
    GameObject* label = GameObject::Create("Label", parent);
    RectTransform& rect = label->Transform();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    auto* t = label->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetRaycastTarget(false);
    return t;
}

}  // namespace

void AdVideoOverlay::Update() {
    m_Left -= Time::UnscaledDeltaTime();
    if (Text* t = m_Countdown.Get())
        t->SetText(m_Label + "\n" +
                   std::to_string(static_cast<int>(std::ceil(std::max(0.f, m_Left)))));
    if (m_Left > 0) return;
    // The callback is moved into a local and run last, so it doesn't depend on the overlay's own
    // member once Destroy has been asked for.
    std::function<void()> end = std::move(m_OnEnd);
    m_OnEnd = nullptr;
    GameObject::Destroy(GetGameObject());
    if (end) end();
}

void DesktopAdViews::ShowBanner(const std::string& network) {
    if (!g_Banner) {
        GameObject* banner = GameObject::Create("AdBanner", TopPanel());
        RectTransform& rect = banner->Transform();
        rect.SetAnchors({0.5f, 0}, {0.5f, 0});
        rect.SetPivot({0.5f, 0});
        rect.SetSizeDelta({300, 250});  // a medium rectangle
        rect.SetAnchoredPosition({0, 20});
        auto* image = banner->AddComponent<Image>();
        image->SetColor({0.85f, 0.85f, 0.8f, 1});
        AddLabel(banner, "", 22);
        g_Banner = banner;
    }
    GameObject* banner = g_Banner.Get();
    // The text is set on each show, because the reused placeholder may still carry the other
    // network's name.
    if (Text* label = banner->GetComponentInChildren<Text>(true))
        label->SetText("Advertisement\n(" + network + ")");
    banner->SetActive(true);
    banner->SetAsLastSibling();
}

void DesktopAdViews::HideBanner() {
    if (GameObject* banner = g_Banner.Get()) banner->SetActive(false);
}

bool DesktopAdViews::BannerShowing() {
    GameObject* banner = g_Banner.Get();
    return banner && banner->ActiveSelf();
}

void DesktopAdViews::PlayVideo(const std::string& network, std::function<void()> onEnd) {
    GameObject* overlay = GameObject::Create("AdVideo", TopPanel());
    RectTransform& rect = overlay->Transform();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    auto* image = overlay->AddComponent<Image>();
    image->SetColor({0.05f, 0.05f, 0.08f, 0.92f});  // catches every tap while it plays
    auto* video = overlay->AddComponent<AdVideoOverlay>();
    video->m_Label = "Rewarded video (" + network + ")";
    video->m_Left = kVideoSeconds;
    video->m_Countdown = AddLabel(overlay, video->m_Label, 30);
    video->m_OnEnd = std::move(onEnd);
    overlay->SetAsLastSibling();
}

// --- AdMob ---

struct DesktopAdMob::Worker {
    using Clock = std::chrono::steady_clock;
    // A job and the earliest moment it may run. The list is kept in order of posting, not of due
    // time.
    struct Job {
        Clock::time_point due;
        std::function<void()> fn;
    };
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool stop = false;
    std::thread thread;

    // Callable from any thread. Once stop is set, new jobs are dropped without a word.
    void Post(double seconds, std::function<void()> fn) {
        std::lock_guard guard(lock);
        if (stop) return;
        auto due = Clock::now() + std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
        jobs.push_back({due, std::move(fn)});
        wake.notify_one();
    }
    // Picks the job with the earliest due time on each pass. Both waits go back to the top of the
    // loop, since a wake may mean a new, earlier job, a stop or nothing at all. Jobs still queued
    // at a stop are never run.
    void Run() {
        std::unique_lock guard(lock);
        while (!stop) {
            if (jobs.empty()) {
                wake.wait(guard);
                continue;
            }
            auto next = jobs.begin();
            // The strict comparison lets the job posted first win when two are due at the same
            // moment.
            for (auto it = jobs.begin(); it != jobs.end(); ++it)
                if (it->due < next->due) next = it;
            if (Clock::now() < next->due) {
                wake.wait_until(guard, next->due);
                continue;
            }
            std::function<void()> fn = std::move(next->fn);
            jobs.erase(next);
            guard.unlock();  // the event handler takes its own lock
            fn();
            guard.lock();
        }
    }
};

DesktopAdMob::DesktopAdMob() : m_Worker(std::make_shared<Worker>()) {
    // The thread holds a plain pointer: the destructor joins it before m_Worker is released, so
    // the worker outlives its thread.
    m_Worker->thread = std::thread([w = m_Worker.get()] { w->Run(); });
}

DesktopAdMob::~DesktopAdMob() {
    {
        // Setting stop under the lock keeps the thread from missing the wake between its test of
        // stop and its wait. The join then waits for an event handler that is still running, so a
        // caller must not hold a lock which that handler needs.
        std::lock_guard guard(m_Worker->lock);
        m_Worker->stop = true;
        m_Worker->wake.notify_one();
    }
    m_Worker->thread.join();
}

void DesktopAdMob::Raise(double seconds, std::function<void()> fn) {
    if (!fn) return;
    // The wait runs on the game's real-time clock, which headless runs step frame by frame
    // however fast the machine is; the event itself still comes from the worker thread.
    CoroutineManager* timers = seconds > 0 ? CoroutineManager::Instance() : nullptr;
    // With no delay, or no coroutine manager, the job goes straight to the worker, which then does
    // any waiting on its own clock.
    if (!timers) {
        m_Worker->Post(seconds, std::move(fn));
        return;
    }
    // A weak pointer, so a timer that fires after this library is destroyed does nothing.
    std::weak_ptr<Worker> worker = m_Worker;
    timers->DelayRealTime(static_cast<float>(seconds), [worker, fn = std::move(fn)]() mutable {
        if (auto w = worker.lock()) w->Post(0, std::move(fn));
    });
}

void DesktopAdMob::Initialize(const std::string&, AdMobEvents events) {
    m_Events = std::move(events);
    Log::Info("AdMob (desktop stand-in) started");
}

void DesktopAdMob::CreateBanner(const std::string&) {
    DesktopAdViews::HideBanner();
    m_HasBanner = true;
}

void DesktopAdMob::LoadBanner() {
    bool online = Platform::NetworkReachable();
    // The outcome is fixed now, not half a second later: a network lost in between still yields
    // bannerLoaded.
    Raise(0.5, online ? m_Events.bannerLoaded : m_Events.bannerLoadFailed);
}

void DesktopAdMob::ShowBanner() {
    DesktopAdViews::ShowBanner("AdMob");
}

void DesktopAdMob::HideBanner() {
    DesktopAdViews::HideBanner();
}

void DesktopAdMob::LoadRewarded(const std::string&) {
    if (!Platform::NetworkReachable()) {
        Raise(1.0, m_Events.rewardLoadFailed);
        return;
    }
    auto loaded = m_RewardLoaded;
    auto event = m_Events.rewardLoaded;
    // The flag is set before the event, so a handler that asks IsRewardedLoaded finds the video
    // ready. A failed load leaves the flag alone, so a video loaded earlier stays available.
    Raise(1.0, [loaded, event] {
        loaded->store(true);
        if (event) event();
    });
}

void DesktopAdMob::ShowRewarded() {
    // The exchange tests and clears in one step, so one load pays for one show; without a loaded
    // video nothing happens and no event is raised.
    if (!m_RewardLoaded->exchange(false)) return;
    Raise(0, m_Events.rewardStarted);
    std::weak_ptr<Worker> worker = m_Worker;
    AdMobEvents events = m_Events;
    DesktopAdViews::PlayVideo("AdMob", [worker, events] {
        if (auto w = worker.lock()) {
            // The reward is due at once and the close 50 ms later, so the worker raises the reward
            // first.
            if (events.rewarded) w->Post(0, events.rewarded);
            if (events.rewardClosed) w->Post(0.05, events.rewardClosed);
        }
    });
}

void DesktopAdMob::LoadInterstitial(const std::string&) {
    Raise(1.0, m_Events.interLoadFailed);  // the desktop has no interstitial
}

// --- ByteDance host ---

namespace {

// A missing argument, or one that isn't a string, gives an empty string.
std::string TextArg(const std::vector<JavaArg>& args, size_t i) {
    if (i < args.size())
        if (const auto* s = std::get_if<std::string>(&args[i])) return *s;
    return {};
}

// The host answers on the main loop, in the next frame, like a message from the Java side.
void CallBack(const char* method, std::string slot) {
    // Waiting a frame means the call that caused the callback has already returned:
    // ShowRewardVideo gives true before the start event arrives.
    CoroutineManager::Instance()->DelayFrame(
        [method, slot] { AdManager::Instance()->ReceiveHostCallback(method, slot); });
}

}  // namespace

// Only failed loads call back. A successful one just sets a flag, which the next show call reads.
void DesktopByteDanceHost::Call(const std::string& method, const std::vector<JavaArg>& args) {
    if (method == "Init") {
        Log::Info("ByteDance (desktop stand-in) started");
    } else if (method == "LoadBanner") {
        m_BannerLoaded = Platform::NetworkReachable();
        if (!m_BannerLoaded) CallBack("OnByteDanceBannerLoadFailed", TextArg(args, 0));
    } else if (method == "LoadRewardVideoAd") {
        *m_RewardLoaded = Platform::NetworkReachable();
        m_RewardSlot = TextArg(args, 0);
        if (!*m_RewardLoaded) CallBack("OnByteDanceRewardVideoLoadFailed", m_RewardSlot);
    } else if (method == "LoadInteractionAd") {
        CallBack("OnByteDanceInterVideoLoadFailed", TextArg(args, 0));
    } else if (method == "HideBanner") {
        DesktopAdViews::HideBanner();
    } else {
        Log::Warning("ByteDance (desktop stand-in): no Java method \"" + method + "\"");
    }
}

bool DesktopByteDanceHost::CallBool(const std::string& method, const std::vector<JavaArg>& args) {
    if (method == "ShowBanner") {
        if (m_BannerLoaded) DesktopAdViews::ShowBanner("ByteDance");
        return m_BannerLoaded;
    }
    if (method == "ShowRewardVideo") {
        // The loaded video is used up here, so a second show during playback returns false.
        if (!*m_RewardLoaded) return false;
        *m_RewardLoaded = false;
        std::string slot = TextArg(args, 0);
        CallBack("OnByteDanceVideoStart", slot);
        DesktopAdViews::PlayVideo("ByteDance", [loaded = m_RewardLoaded, slot] {
            CallBack("OnByteDanceVideoClose", slot);
            // The next video loads at once, as the host activity does after a close.
            *loaded = Platform::NetworkReachable();
        });
        return true;
    }
    if (method == "ShowInterVideo") return false;
    Log::Warning("ByteDance (desktop stand-in): no Java method \"" + method + "\"");
    return false;
}

}  // namespace tessaly
