#pragma once
// Registration of this library's template types.

namespace tessaly {

// Registers the frame animator, the UI effects and the enums of tweens and animations (Ease,
// LoopType, AnimProperty), so templates can name them. The game calls it once at start.
void RegisterTweenAndAnimTypes();

}  // namespace tessaly
