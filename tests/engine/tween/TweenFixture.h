#pragma once
// A world stepped by hand and one object to tween.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

namespace tessaly::testing {

class TweenFixture : public ::testing::Test {
protected:
    World world;
    GameObject* box = GameObject::Create("Box");
    float value = 0;

    RectTransform& Rect() { return box->Transform(); }

    // A tween of `value` from its current value to `end`, bound to the box.
    Tween ValueTo(float end, double duration) {
        return TweenValue<float>([this] { return value; }, [this](const float& v) { value = v; },
                                 end, duration, box);
    }

    void Step(double dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }

    // Runs fn inside the Update stage of the next frame (as game code does).
    void DuringNextFrame(double dt, std::function<void()> fn) {
        bool done = false;
        World::HookId id = world.AddHook(FrameStage::Update, [&] {
            if (!done) fn();
            done = true;
        });
        world.Step(dt);
        world.RemoveHook(id);
    }
};

}  // namespace tessaly::testing
