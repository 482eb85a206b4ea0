/*
 * Makes the screen classes known to the type registry, after the framework and level engine types
 * they build on. RegisterLevelTypes calls in here before adding the levels, so one call there
 * brings in the whole stack.
 */
#include "screens/ScreenTypes.h"

#include "framework/FrameworkTypes.h"
#include "framework/WindowName.h"
#include "levelengine/LevelEngineTypes.h"
#include "screens/Button_Setting.h"
#include "screens/ItemInfo.h"
#include "screens/SystemButton.h"
#include "screens/Window_Achievement.h"
#include "screens/Window_Bag.h"
#include "screens/Window_CW.h"
#include "screens/Window_Game.h"
#include "screens/Window_Hint.h"
#include "screens/Window_Pause.h"
#include "screens/Window_Result.h"
#include "screens/Window_Setting.h"
#include "screens/Window_Top.h"

namespace tessaly {

void RegisterScreenTypes() {
    // Everything beneath the screens, and the level engine they build with.
    RegisterFrameworkTypes();
    RegisterLevelEngineTypes();
    // Ties the name "Normal" to 0; other item type numbers have no name here and reach ItemInfo as
    // plain numbers from the table.
    RegisterEnum<ItemType>({{"Normal", 0}});
    RegisterType<Window_Game>();
    RegisterType<Window_CW>();
    RegisterType<Window_Setting>();
    RegisterType<Window_Pause>();
    RegisterType<Button_Setting>();
    RegisterType<Window_Bag>();
    RegisterType<BagItem>();
    RegisterType<Window_Result>();
    RegisterType<Window_Top>();
    RegisterType<Window_Achievement>();
    RegisterType<Window_Hint>();
    RegisterType<SystemButton>();
}

// Only forwards, so the two names cannot drift apart in what they register.
void RegisterScreensTypes() {
    RegisterScreenTypes();
}

}  // namespace tessaly
