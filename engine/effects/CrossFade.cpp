/*
 * Fades a graphic's colour through a value tween and keeps that tween in a map, so that the next
 * fade of the same graphic can find and kill it first.
 */
#include "engine/effects/CrossFade.h"

#include <unordered_map>

#include "engine/tween/ValueTween.h"
#include "engine/ui/Graphic.h"

namespace tessaly {
namespace {

// The running cross-fade of each graphic, by handle slot; dead entries are replaced.
std::unordered_map<uint32_t, Tween>& Running() {
    static std::unordered_map<uint32_t, Tween> running;
    return running;
}

}  // namespace

Tween CrossFadeColor(Graphic& graphic, Color target, double duration, bool unscaledTime) {
    auto& running = Running();
    if (auto it = running.find(graphic.HandleIndex()); it != running.end()) {
        Tweener* t = it->second.Get();
        // Handle slots can be reused, so the entry may belong to another graphic; the target check
        // keeps that one's tween running.
        if (t && t->Target() == &graphic) it->second.Kill();
        running.erase(it);
    }
    Graphic* g = &graphic;
    Tween tween = TweenValue<Color>([g] { return g->GetColor(); },
                                    [g](const Color& c) {
                                        Color out = c;
                                        // Alpha is read afresh at each step, so target.a has no
                                        // effect and a separate alpha fade can run alongside.
                                        out.a = g->GetColor().a;
                                        g->SetColor(out);
                                    },
                                    target, duration, &graphic);
    tween.SetEase(Ease::Linear).SetRealTime(unscaledTime);
    running[graphic.HandleIndex()] = tween;
    return tween;
}

}  // namespace tessaly
