#pragma once
// Registers the level scripts for the level templates. Once per process, after the level
// engine's and the screens' types.
namespace tessaly {
void RegisterLevelTypes();
}  // namespace tessaly
