/*
 * Makes the level engine's play-frame enums and its component classes known to the type registry,
 * in one flat list that runs from top to bottom without conditions.
 */
#include "levelengine/LevelEngineTypes.h"

#include "engine/core/TypeRegistry.h"
#include "levelengine/Asides.h"
#include "levelengine/ChoiceBG.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/NewAchievementHint.h"
#include "levelengine/OperationGetSet.h"
#include "levelengine/Phone.h"
#include "levelengine/SceneAnimation.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

void RegisterLevelEngineTypes() {
    // Names and numbers are written out by hand, so a value added or renumbered in the enum does
    // not reach this list by itself.
    RegisterEnum<PlayFrameType>({{"Forward", 0}, {"PingPong", 1}});
    RegisterEnum<PlayFrameEndType>({{"None", 0}, {"Disable", 1}, {"Destroy", 2}});
    RegisterType<LevelBase>();
    RegisterType<NewAchievementHint>();
    RegisterType<SetPaintingChat>();
    RegisterType<ChoiceBG>();
    RegisterType<Phone>();
    RegisterType<BottomAside>();
    RegisterType<CenterAside>();
    RegisterType<DormitoryChat>();
    RegisterType<OperationGetSet>();
    RegisterType<PlayFrameBySprites>();
    RegisterType<RoleEyes>();
    RegisterType<WorldPosStay>();
    RegisterType<CutAnimation>();
    RegisterType<AnimationEvent>();
    RegisterType<FadeWith>();
}

}  // namespace tessaly
