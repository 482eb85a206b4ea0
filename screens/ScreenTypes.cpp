#include "screens/ScreenTypes.h"

#include "screens/Window_Game.h"

namespace tessaly {

void RegisterScreenTypes() {
    RegisterType<Window_Game>();
}

}  // namespace tessaly
