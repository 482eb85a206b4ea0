#include "levels/LevelTypes.h"

#include "engine/core/TypeRegistry.h"
#include "screens/ScreenTypes.h"
// Every levels/Level<n>.h, and TESSALY_EACH_LEVEL over their classes; made by the build.
#include "levels/LevelList.inc"

namespace tessaly {

void RegisterLevelTypes() {
    // The scripts need every layer beneath them; registering twice is harmless.
    RegisterScreenTypes();
#define TESSALY_REGISTER_LEVEL(T) RegisterType<T>();
    TESSALY_EACH_LEVEL(TESSALY_REGISTER_LEVEL)
#undef TESSALY_REGISTER_LEVEL
}

}  // namespace tessaly
