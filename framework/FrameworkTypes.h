#pragma once
// Registers every framework component and enumeration for templates (idempotent).

namespace tessaly {

void RegisterFrameworkTypes();

}  // namespace tessaly
