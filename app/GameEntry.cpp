// Until the game's start-up exists, the player starts the stand-in scene.

#include "app/GameEntry.h"

#include "app/DemoGame.h"

namespace tessaly {

void GameEntry(World& world) { DemoGameEntry(world); }

}  // namespace tessaly
