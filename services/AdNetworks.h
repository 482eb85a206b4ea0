#pragma once
// What the advertisement manager asks of the two networks. The ByteDance network lives in the
// host activity and is reached through its Java methods by name; its callbacks come back by
// name on the main loop. The AdMob library raises its events on threads of its own. Each has a
// desktop stand-in (DesktopAds.h) and a fake that tests drive.

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace tessaly {

using JavaArg = std::variant<std::string, int, bool>;

// The host activity of the ByteDance network.
class ByteDanceHost {
public:
    virtual ~ByteDanceHost() = default;
    // A Java method without result.
    virtual void Call(const std::string& method, const std::vector<JavaArg>& args) = 0;
    // A Java method giving a boolean.
    virtual bool CallBool(const std::string& method, const std::vector<JavaArg>& args) = 0;
};

// The AdMob library's events; each may run on any thread, and more than one at once.
struct AdMobEvents {
    std::function<void()> rewardStarted, rewardClosed, rewarded, rewardLoaded, rewardLoadFailed;
    std::function<void()> interStarted, interLoaded, interClosed, interLoadFailed;
    std::function<void()> bannerLoaded, bannerLoadFailed;
};

// The AdMob mobile advertisement library: one banner view (medium rectangle, centre of the
// screen), the one shared rewarded video and one interstitial. Called on the main thread.
class AdMobLibrary {
public:
    virtual ~AdMobLibrary() = default;
    virtual void Initialize(const std::string& appId, AdMobEvents events) = 0;
    // Destroys the banner there is and makes a new hidden one; then LoadBanner loads it.
    virtual void CreateBanner(const std::string& unitId) = 0;
    virtual bool HasBanner() const = 0;
    virtual void LoadBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void LoadRewarded(const std::string& unitId) = 0;
    virtual bool IsRewardedLoaded() const = 0;
    virtual void ShowRewarded() = 0;
    virtual void LoadInterstitial(const std::string& unitId) = 0;
    virtual bool IsInterstitialLoaded() const = 0;
    virtual void ShowInterstitial() = 0;
};

// "zh-CN", "zh-SG", "zh-Hans..." and a bare "zh"; not "zh-TW", "zh-HK", "zh-MO", "zh-Hant...".
bool IsSimplifiedChinese(const std::string& languageTag);

}  // namespace tessaly
