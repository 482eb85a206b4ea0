/*
 * Enters the engine's and the framework's types and enumerations in the registry that templates
 * draw on, all in one function. The engine's registrations run first, then the framework's
 * components, then the window enumerations and the sound names.
 */
#include "framework/FrameworkTypes.h"

#include "engine/anim/TweenAnimTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UiSystem.h"
#include "framework/AssetBundleManager.h"
#include "framework/CoroutineManager.h"
#include "framework/FPSCounter.h"
#include "framework/GameBase.h"
#include "framework/GameManager.h"
#include "framework/LogToScreen.h"
#include "framework/ScreenShot.h"
#include "framework/SoundManager.h"
#include "framework/UIRoot.h"
#include "framework/WindowBase.h"
#include "framework/WindowManager.h"

namespace tessaly {

void RegisterFrameworkTypes() {
    // The engine's own types first: the framework's templates use them.
    RegisterUiTypes();
    RegisterAudioTypes();
    RegisterEaseNames();
    RegisterTweenAndAnimTypes();
    AssetBundleManager::RegisterTypes();
    RegisterType<CoroutineManager>();
    RegisterType<GameManager>();
    RegisterType<SoundManager>();
    RegisterType<GameBase>();
    RegisterType<WindowBase>();
    RegisterType<WindowManager>();
    RegisterType<UIRoot>();
    RegisterType<LogToScreen>();
    RegisterType<ScreenShot>();
    RegisterType<FPSCounter>();
    RegisterWindowEnums();
    std::vector<std::pair<std::string, int>> sounds;
    // Each sound gets its index as its value, so SoundName must run from 0 to kSoundNameCount - 1
    // without gaps, and SoundNameText must have a text for each of them.
    for (int i = 0; i < kSoundNameCount; ++i)
        sounds.emplace_back(std::string(SoundNameText(static_cast<SoundName>(i))), i);
    RegisterEnum<SoundName>(std::move(sounds));
}

}  // namespace tessaly
