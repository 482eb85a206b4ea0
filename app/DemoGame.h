#pragma once
// A small stand-in scene: a coloured panel with the title that changes colour when tapped.
// The player shows it with --demo, to check a window, drawing and the pointer without the
// game's packs.

namespace tessaly {

class World;

void DemoGameEntry(World& world);

}  // namespace tessaly
