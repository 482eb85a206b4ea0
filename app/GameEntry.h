#pragma once
// Where the game starts: called once by the desktop player after the window, the screen, the
// renderer, sound and the UI hooks are ready, before the first frame. It builds whatever the
// game shows and registers its own script commands.

namespace tessaly {

class World;

void GameEntry(World& world);

}  // namespace tessaly
