/*
 * Forwards vibration and screenshot sharing to one process-wide phone object, which starts as the
 * desktop one and can be swapped while the program runs.
 */
#include "framework/MyUtility.h"

#include "framework/AppConst.h"
#include "framework/Extension.h"
#include "framework/FileManager.h"
#include "framework/GameDataManager.h"

namespace tessaly {
namespace {

std::shared_ptr<PhoneUtility>& Current() {
    static std::shared_ptr<PhoneUtility> utility = std::make_shared<DesktopPhoneUtility>();
    return utility;
}

}  // namespace

void MyUtility::Shake(int type) {
    if (Extension::ToBool(GameDataManager::GetSerializeData(AppConst::GameGlobalFile,
                                                            AppConst::KeyShake, "True")))
        Phone().Shake();
}

void MyUtility::Share() {
    Phone().Share("", "", ScreenShotPath());
}

std::string MyUtility::ScreenShotPath() {
    return FileManager::DataFolder().string() + "/ScreenShot.jpg";
}

void MyUtility::SetPhoneUtility(std::shared_ptr<PhoneUtility> utility) {
    // Null becomes a fresh desktop object, so Phone has something to dereference. A reference
    // taken from Phone earlier dangles once the replaced object loses its last owner.
    Current() = utility ? std::move(utility) : std::make_shared<DesktopPhoneUtility>();
}

PhoneUtility& MyUtility::Phone() {
    return *Current();
}

}  // namespace tessaly
