/*
 * Passes advertisement requests to the host activity as a method name plus a list of arguments.
 * Init decides CN once from the system language and the app id, and the other calls test that flag
 * before they touch the host.
 */
#include "services/ByteDanceManager.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "services/DesktopAds.h"

namespace tessaly {

bool ByteDanceManager::CN = false;
std::shared_ptr<ByteDanceHost> ByteDanceManager::jo;

// Case and separator are evened out first, then script is tested before region: "zh_Hans_HK"
// becomes "zh-hans-hk" and passes at "hans", while "zh-HK" reaches the region list and fails.
bool IsSimplifiedChinese(const std::string& languageTag) {
    std::string tag;
    for (char c : languageTag) tag.push_back(c == '_' ? '-' : static_cast<char>(std::tolower(c)));
    if (tag == "zh") return true;
    if (tag.rfind("zh-", 0) != 0) return false;
    if (tag.find("hant") != std::string::npos) return false;
    if (tag.find("hans") != std::string::npos) return true;
    for (const char* region : {"-tw", "-hk", "-mo"})
        if (tag.find(region) != std::string::npos) return false;
    return true;
}

ByteDanceHost* ByteDanceManager::Host() {
    if (!jo) jo = std::make_shared<DesktopByteDanceHost>();
    return jo.get();
}

void ByteDanceManager::Reset() {
    CN = false;
    jo.reset();
}

void ByteDanceManager::Init(const std::string& appId, const std::string& appName, bool debug) {
    // An empty app id keeps CN false even on a simplified-Chinese device, so no host gets created.
    CN = IsSimplifiedChinese(Platform::SystemLanguage()) && !appId.empty();
    if (CN) Host()->Call("Init", {appId, appName, debug});
}

void ByteDanceManager::LoadBanner(const std::string& slotId, int width, int height, int horizontal,
                                  int vertical) {
    // The arguments travel by position, so their order is part of the contract with the host.
    if (CN) Host()->Call("LoadBanner", {slotId, width, height, horizontal, vertical});
}

void ByteDanceManager::LoadRewardVideo(const std::string& slotId, int orientation) {
    if (CN) Host()->Call("LoadRewardVideoAd", {slotId, orientation});
}

void ByteDanceManager::LoadInterVideo(const std::string& slotId, int orientation) {
    if (CN) Host()->Call("LoadInteractionAd", {slotId, orientation});
}

bool ByteDanceManager::ShowBanner(const std::string& slotId) {
    return CN && Host()->CallBool("ShowBanner", {slotId});
}

void ByteDanceManager::HideBanner(const std::string& slotId) {
    if (CN) Host()->Call("HideBanner", {slotId});
}

bool ByteDanceManager::ShowInter(const std::string& slotId) {
    return CN && Host()->CallBool("ShowInterVideo", {slotId});
}

bool ByteDanceManager::ShowReward(const std::string& slotId) {
    return CN && Host()->CallBool("ShowRewardVideo", {slotId});
}

}  // namespace tessaly
