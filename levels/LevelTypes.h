#pragma once
// Registers the level scripts, and the level engine's widgets they use, for the level
// templates.
namespace tessaly {
void RegisterLevelTypes();
}  // namespace tessaly
