#pragma once
// Registers the level engine's classes and enums for templates. Once per process.

namespace tessaly {

void RegisterLevelEngineTypes();

}  // namespace tessaly
