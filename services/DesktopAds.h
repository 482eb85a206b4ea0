#pragma once
// The desktop stand-ins of the two advertisement networks. A banner is a placeholder panel in
// the UI root's top panel; a rewarded video is a full-screen overlay that counts down five
// seconds of real time and pays when it ends. The AdMob stand-in raises its events on a worker
// thread of its own, as the real library does; loads fail while the network is unreachable.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "services/AdNetworks.h"

namespace tessaly {

class Text;

// The overlay of a desktop video: counts down on real time, then runs its end and goes.
class AdVideoOverlay : public Component {
    TESSALY_COMPONENT(AdVideoOverlay, Component)

public:
    float m_Left = 5;
    std::string m_Label;
    Ref<Text> m_Countdown;
    std::function<void()> m_OnEnd;

protected:
    void Update() override;
};

class DesktopAdViews {
public:
    static constexpr float kVideoSeconds = 5;
    // The placeholder banner of that network, made on first use.
    static void ShowBanner(const std::string& network);
    static void HideBanner();
    static bool BannerShowing();
    // A full-screen overlay that runs onEnd on the main loop once it has counted down.
    static void PlayVideo(const std::string& network, std::function<void()> onEnd);
};

class DesktopAdMob final : public AdMobLibrary {
public:
    DesktopAdMob();
    ~DesktopAdMob() override;

    void Initialize(const std::string& appId, AdMobEvents events) override;
    void CreateBanner(const std::string& unitId) override;
    bool HasBanner() const override { return m_HasBanner; }
    void LoadBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    void LoadRewarded(const std::string& unitId) override;
    bool IsRewardedLoaded() const override { return m_RewardLoaded->load(); }
    void ShowRewarded() override;
    void LoadInterstitial(const std::string& unitId) override;
    bool IsInterstitialLoaded() const override { return false; }
    void ShowInterstitial() override {}

    // A worker thread that runs jobs after a delay; shared so late callers find it stopped.
    struct Worker;

private:
    void Raise(double seconds, std::function<void()> fn);
    std::shared_ptr<Worker> m_Worker;
    AdMobEvents m_Events;
    bool m_HasBanner = false;
    std::shared_ptr<std::atomic<bool>> m_RewardLoaded = std::make_shared<std::atomic<bool>>(false);
};

// The host activity on the desktop: its six callbacks come back by name on the main loop.
class DesktopByteDanceHost final : public ByteDanceHost {
public:
    void Call(const std::string& method, const std::vector<JavaArg>& args) override;
    bool CallBool(const std::string& method, const std::vector<JavaArg>& args) override;

private:
    bool m_BannerLoaded = false;
    // Shared with a playing overlay, which may outlive this host.
    std::shared_ptr<bool> m_RewardLoaded = std::make_shared<bool>(false);
    std::string m_RewardSlot;
};

}  // namespace tessaly
