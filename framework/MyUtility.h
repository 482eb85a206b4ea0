#pragma once
// Vibration and sharing the last screenshot, through the phone-side utility class.

#include <memory>
#include <string>

#include "framework/PhoneUtility.h"

namespace tessaly {

class MyUtility {
public:
    // Vibrates when the saved "Shake" of "GameGlobal" (default "True") reads as true. The type
    // is not consulted.
    static void Shake(int type = 1);
    // Shares the screenshot the UI root writes: the data folder's "ScreenShot.jpg".
    static void Share();
    static float ScreenScale() { return 1; }

    // The path Share hands over.
    static std::string ScreenShotPath();

    // The utility class in use; the desktop stand-in until another is set. Null restores it.
    static void SetPhoneUtility(std::shared_ptr<PhoneUtility> utility);
    static PhoneUtility& Phone();
};

}  // namespace tessaly
