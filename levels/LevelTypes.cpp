#include "levels/LevelTypes.h"

#include "engine/core/TypeRegistry.h"
#include "levels/Level0.h"
#include "levels/Level1.h"

namespace tessaly {

void RegisterLevelTypes() {
    RegisterType<Level0>();
    RegisterType<Level1>();
}

}  // namespace tessaly
