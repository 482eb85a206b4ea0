#include "levels/LevelTypes.h"

#include "engine/core/TypeRegistry.h"
#include "screens/ScreenTypes.h"
#include "levels/Level0.h"
#include "levels/Level1.h"

namespace tessaly {

void RegisterLevelTypes() {
    // The scripts need every layer beneath them; registering twice is harmless.
    RegisterScreenTypes();
    RegisterType<Level0>();
    RegisterType<Level1>();
}

}  // namespace tessaly
