#pragma once
// The thin bridge to the ByteDance network's Java methods on the host activity. Every call is
// skipped (a boolean one gives false) unless CN holds. Main thread only.

#include <memory>
#include <string>

#include "services/AdNetworks.h"

namespace tessaly {

class ByteDanceManager {
public:
    // The system language is simplified Chinese and the network's app is configured.
    static bool CN;
    // The host activity; the desktop stand-in unless one was set before first use.
    static std::shared_ptr<ByteDanceHost> jo;

    // Sets CN, then the Java "Init" when it holds.
    static void Init(const std::string& appId, const std::string& appName, bool debug);
    static void LoadBanner(const std::string& slotId, int width, int height, int horizontal,
                           int vertical);
    static void LoadRewardVideo(const std::string& slotId, int orientation);
    static void LoadInterVideo(const std::string& slotId, int orientation);
    static bool ShowBanner(const std::string& slotId);
    static void HideBanner(const std::string& slotId);
    static bool ShowInter(const std::string& slotId);
    static bool ShowReward(const std::string& slotId);

    // Back to a fresh start: CN false, no host (tests).
    static void Reset();

private:
    static ByteDanceHost* Host();
};

}  // namespace tessaly
