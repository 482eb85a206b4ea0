/*
 * Looks up the outside-service settings by name, one accessor per setting. Each accessor passes
 * its own name as the key to OperatorSettings::Get and keeps no copy here, so the spelling of the
 * key ties the code to the operator's configuration: renaming an accessor without its key still
 * works, while changing the key reads another setting. The result is returned by value, so a
 * caller that stores it keeps the old text if the setting changes later.
 */
#include "framework/AppConst.h"

#include "framework/OperatorSettings.h"

namespace tessaly {

std::string AppConst::BaiDuTTSAppKey() {
    return OperatorSettings::Get("BaiDuTTSAppKey");
}
std::string AppConst::BaiDuTTSSecretKey() {
    return OperatorSettings::Get("BaiDuTTSSecretKey");
}
std::string AppConst::LikeUrl() {
    return OperatorSettings::Get("LikeUrl");
}
std::string AppConst::MoreGameUrl() {
    return OperatorSettings::Get("MoreGameUrl");
}
std::string AppConst::GAID() {
    return OperatorSettings::Get("GAID");
}
std::string AppConst::GAChannel() {
    return OperatorSettings::Get("GAChannel");
}
std::string AppConst::AdMobID() {
    return OperatorSettings::Get("AdMobID");
}
std::string AppConst::AdMobBannerMedID() {
    return OperatorSettings::Get("AdMobBannerMedID");
}
std::string AppConst::AdMobRewardID() {
    return OperatorSettings::Get("AdMobRewardID");
}
std::string AppConst::ByteDanceAppID() {
    return OperatorSettings::Get("ByteDanceAppID");
}
std::string AppConst::ByteDanceBannerID() {
    return OperatorSettings::Get("ByteDanceBannerID");
}
std::string AppConst::ByteDanceRewardVideoID() {
    return OperatorSettings::Get("ByteDanceRewardVideoID");
}
std::string AppConst::TimeServiceHost() {
    return OperatorSettings::Get("TimeServiceHost");
}
std::string AppConst::TTSTokenHost() {
    return OperatorSettings::Get("TTSTokenHost");
}
std::string AppConst::TTSSynthesisHost() {
    return OperatorSettings::Get("TTSSynthesisHost");
}

}  // namespace tessaly
