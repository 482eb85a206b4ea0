#pragma once
// Registers every screen class for templates (idempotent).

namespace tessaly {

void RegisterScreenTypes();
// The same, under the name the screens' notes use.
void RegisterScreensTypes();

}  // namespace tessaly
