#include "levels/LevelTypes.h"

#include "engine/core/TypeRegistry.h"
#include "levelengine/LevelEngineTypes.h"
#include "levels/Level0.h"
#include "levels/Level1.h"

namespace tessaly {

void RegisterLevelTypes() {
    // The scripts need their widgets; registering twice is harmless.
    RegisterLevelEngineTypes();
    RegisterType<Level0>();
    RegisterType<Level1>();
}

}  // namespace tessaly
