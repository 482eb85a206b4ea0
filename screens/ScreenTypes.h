#pragma once
// Registers every screen class for templates (idempotent).

namespace tessaly {

void RegisterScreenTypes();

}  // namespace tessaly
