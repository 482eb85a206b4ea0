/*
 * Checks the easing curves at known points, then the life of single tweens: when they start and
 * end, how they loop, how handles control them and what ends them early. Most tests make a tween
 * of the fixture's float, step the world by hand and compare the float with a value worked out
 * from the elapsed time. A tween made between frames counts the next frame's time in full, while
 * one made inside a frame starts counting with the following one. Completed tweens are killed
 * automatically unless told otherwise, so tests that reuse a handle after the end switch that off
 * first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "tests/engine/tween/TweenFixture.h"

namespace tessaly {
namespace {

using testing::TweenFixture;

// --- eases ----------------------------------------------------------------------------------

TEST(EaseTest, FixedPoints) {
    struct Row {
        Ease ease;
        float t;
        float expected;
    };
    // InOut curves are sampled at a quarter or three quarters, the middle of one half. InOutQuad
    // at 0.25 is half of InQuad at 0.5, 0.25 / 2 = 0.125, and at 0.75 it mirrors that to 1 - 0.125
    // = 0.875. InOutBack does not follow this: half of InBack's -0.0877 is not the -0.0997
    // expected here.
    const Row rows[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.75f, 0.984375f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.13397460f},
        {Ease::OutCirc, 0.5f, 0.86602540f},
        {Ease::InOutCirc, 0.25f, 0.0669873f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InElastic, 0.5f, -0.0156250f},
        {Ease::OutElastic, 0.5f, 1.0156250f},
        {Ease::InOutElastic, 0.25f, -0.0078125f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(Evaluate(r.ease, r.t), r.expected, 1e-4f)
            << "ease " << static_cast<int>(r.ease) << " at " << r.t;
    // Every curve starts at exactly 0 and ends at exactly 1.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        // Compared exactly, unlike the rows above, so that a finished tween lands on its end value
        // without a rounding error.
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 0), 0.0f);
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 1), 1.0f);
    }
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

// --- timing ---------------------------------------------------------------------------------

TEST_F(TweenFixture, EndsInTheFirstFrameAtOrPastItsDuration) {
    // Made between frames: the next frame's time counts.
    ValueTo(10, 0.3).SetEase(Ease::Linear);
    // 0.2 s of 0.3 s gives 10 * 2 / 3, about 6.67; the third frame reaches the duration and must
    // give exactly 10.
    Step(0.1, 2);
    EXPECT_LT(value, 10);
    EXPECT_NEAR(value, 10 * 2 / 3.0, 1e-4);
    Step(0.1);
    EXPECT_EQ(value, 10);
}

TEST_F(TweenFixture, MadeInsideAFrameDoesNotSeeThatFramesTime) {
    Tween t;
    // The tween is born in the Update stage of a 0.1 s frame. If that frame counted, the two
    // frames after it would already finish the 0.3 s.
    DuringNextFrame(0.1, [&] { t = ValueTo(10, 0.3).SetEase(Ease::Linear); });
    EXPECT_EQ(value, 0);
    Step(0.1, 2);
    EXPECT_LT(value, 10);
    Step(0.1);
    EXPECT_EQ(value, 10);
    EXPECT_FALSE(t.IsActive());  // auto-killed on completion
}

TEST_F(TweenFixture, DefaultCurveIsOutQuad) {
    // No SetEase here. OutQuad at one half is 0.75, hence 75 rather than the 50 of a linear tween.
    ValueTo(100, 1.0);
    Step(0.5);
    EXPECT_NEAR(value, 75, 1e-3);
}

TEST_F(TweenFixture, DelayPostponesTheStartAndTheStartValue) {
    ValueTo(10, 1.0).SetEase(Ease::Linear).SetDelay(0.5);
    Step(0.25);
    value = 4;  // changed during the delay: the tween starts from here
    // The delay is used up exactly here, so the tween stands at its start and takes 4 as its start
    // value. Half of its second later it is at 4 + (10 - 4) / 2 = 7.
    Step(0.25);
    EXPECT_EQ(value, 4);
    Step(0.5);
    EXPECT_NEAR(value, 7, 1e-4);
    Step(0.5);
    EXPECT_EQ(value, 10);
}

TEST_F(TweenFixture, RealTimeTweenFinishesWhileTimeIsStopped) {
    world.SetTimeScale(0);
    float onGameTime = 0;
    bool done = false;
    ValueTo(1, 0.5).SetRealTime().OnComplete([&] { done = true; });
    // Same length as the real-time tween but on game time, as a control: it shows that the stopped
    // clock really stops tweens.
    TweenValue<float>([&] { return onGameTime; }, [&](const float& v) { onGameTime = v; }, 1.0f,
                      0.5);
    Step(0.25, 2);
    EXPECT_TRUE(done);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(onGameTime, 0);  // game time stood still
}

TEST_F(TweenFixture, LoopsYoyoAndIncremental) {
    struct Row {
        LoopType type;
        std::vector<float> expected;  // after each 0.5 s frame, Linear 0 -> 10 over 1 s
    };
    // At 1.0 s, the seam between the loops, Restart already shows the second loop's start (0),
    // while at the very end it shows 10. Incremental starts its second loop where the first ended,
    // so it goes from 10 to 20.
    const Row rows[] = {
        {LoopType::Restart, {5, 0, 5, 10}},
        {LoopType::Yoyo, {5, 10, 5, 0}},
        {LoopType::Incremental, {5, 10, 15, 20}},
    };
    for (const Row& r : rows) {
        // A tween starts from the current value, so what the previous row left behind has to go.
        value = 0;
        int steps = 0;
        ValueTo(10, 1.0).SetEase(Ease::Linear).SetLoops(2, r.type).OnStepComplete([&] { ++steps; });
        for (size_t i = 0; i < r.expected.size(); ++i) {
            Step(0.5);
            EXPECT_NEAR(value, r.expected[i], 1e-4)
                << "loop type " << static_cast<int>(r.type) << " frame " << i;
        }
        EXPECT_EQ(steps, 2);
        // The finished tween was auto-killed, so rows cannot disturb one another.
        EXPECT_EQ(Tweens::ActiveCount(world), 0u);
    }
}

TEST_F(TweenFixture, EndlessLoopsNeverComplete) {
    bool done = false;
    Tween t = ValueTo(10, 0.5).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { done = true; });
    Step(0.1, 100);
    EXPECT_FALSE(done);
    EXPECT_TRUE(t.IsPlaying());
    // 100 frames of 0.1 s are 10 s, which is 20 loops of 0.5 s.
    EXPECT_EQ(t.CompletedLoops(), 20);
}

TEST_F(TweenFixture, FromAndRelativeValues) {
    value = 3;
    // The current 3 becomes the end and 10 the start.
    ValueTo(10, 1.0).SetEase(Ease::Linear).From();
    EXPECT_EQ(value, 10);  // shown at once
    Step(1.0);
    EXPECT_EQ(value, 3);

    // Relative makes the end an offset: 3 + 10 = 13.
    ValueTo(10, 1.0).SetEase(Ease::Linear).SetRelative();
    Step(1.0);
    EXPECT_EQ(value, 13);
}

// --- control --------------------------------------------------------------------------------

TEST_F(TweenFixture, BackwardsReachingStartFiresItsCallbackButARestartDoesNot) {
    int reached = 0;
    Tween t = ValueTo(10, 0.5).SetEase(Ease::Linear).SetAutoKill(false).OnReachedStart([&] {
        ++reached;
    });
    // Playing back needs a tween that stands at its end and is still alive, hence auto-kill off
    // above.
    Step(0.5);
    EXPECT_EQ(value, 10);
    EXPECT_TRUE(t.IsComplete());

    t.PlayBackwards();
    Step(0.25);
    EXPECT_NEAR(value, 5, 1e-4);
    EXPECT_EQ(reached, 0);
    Step(0.25);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(reached, 1);
    // With no loops left to run back, it stops at the start.
    EXPECT_FALSE(t.IsPlaying());

    t.Restart();
    // One second in all, twice the duration, so the tween is complete again before the two jumps
    // to the start that follow. Neither jump may raise the count.
    Step(0.25, 4);
    t.Restart();
    t.Rewind();
    Step(0.25);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(t.IsActive());  // auto-kill off keeps it
}

TEST_F(TweenFixture, PauseRestartCompleteAndGoto) {
    int completed = 0;
    Tween t =
        ValueTo(10, 1.0).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completed; });
    // Paused before its first frame, so the 0.5 s step below is not counted and Play begins from
    // 0.
    t.Pause();
    Step(0.5);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Step(0.5);
    EXPECT_NEAR(value, 5, 1e-4);
    // Takes effect without a frame: 0.8 s of 1 s gives 8. It also leaves the tween paused, and
    // Complete must work from that state.
    t.Goto(0.8);
    EXPECT_NEAR(value, 8, 1e-4);
    EXPECT_FALSE(t.IsPlaying());
    t.Complete();
    EXPECT_EQ(value, 10);
    EXPECT_EQ(completed, 1);
    // Shows the start value at once and resumes playing, so 0.25 s later the value is 2.5.
    t.Restart();
    EXPECT_EQ(value, 0);
    Step(0.25);
    EXPECT_NEAR(value, 2.5, 1e-4);
}

TEST_F(TweenFixture, KillWithAndWithoutCompleting) {
    bool done = false;
    Tween a = ValueTo(10, 1.0).OnComplete([&] { done = true; });
    Step(0.5);
    float mid = value;
    // A plain kill leaves the value midway and does not call OnComplete.
    a.Kill();
    EXPECT_FALSE(a.IsActive());
    Step(0.5);
    EXPECT_EQ(value, mid);
    EXPECT_FALSE(done);

    Tween b = ValueTo(20, 1.0).OnComplete([&] { done = true; });
    // No frame has run yet, so the jump to 20 and the callback both come from this call.
    b.Kill(true);
    EXPECT_EQ(value, 20);
    EXPECT_TRUE(done);
    a.Restart().Kill();  // dead handles ignore everything
}

TEST_F(TweenFixture, KillByTargetLeavesTheValueWhereItWas) {
    GameObject* other = GameObject::Create("Other");
    float otherValue = 0;
    ValueTo(10, 1.0);
    TweenValue<float>([&] { return otherValue; }, [&](const float& v) { otherValue = v; }, 10.0f,
                      1.0, other);
    Step(0.5);
    float mid = value;
    // Returns how many tweens were killed: the one bound to box, not the one bound to other, which
    // goes on and reaches 10 after its full second.
    EXPECT_EQ(Tweens::Kill(box), 1);
    EXPECT_FALSE(Tweens::IsTweening(box));
    Step(0.5);
    EXPECT_EQ(value, mid);
    EXPECT_EQ(otherValue, 10);
}

TEST_F(TweenFixture, TargetDestroyedMidFlightKillsWithoutCompleting) {
    auto* target = box->AddComponent<Component>();
    // Lives apart from the component, so the test can still look for late writes after the
    // component is freed.
    int* heapValue = new int(0);
    bool done = false;
    Tween t = TweenValue<float>([heapValue] { return static_cast<float>(*heapValue); },
                                [target, heapValue](const float& v) {
                                    (void)target->Name();  // a use after free once it is gone
                                    *heapValue = static_cast<int>(v);
                                },
                                100.0f, 1.0, target)
                  .OnComplete([&] { done = true; });
    Step(0.25);
    GameObject::Destroy(box);
    Step(0.25);  // the sweep at the end of this frame frees the component
    EXPECT_FALSE(t.IsActive());
    int before = *heapValue;
    Step(0.5, 2);
    EXPECT_EQ(*heapValue, before);
    EXPECT_FALSE(done);
    // These calls ask a dead tween to jump to its end. They must not run the setter, which would
    // touch the freed component.
    t.Complete();
    t.Kill(true);
    // The tween is dead by now, so its getter and setter no longer use the int.
    delete heapValue;
}

class Owner : public Component {
    TESSALY_COMPONENT(Owner, Component)
};

TEST_F(TweenFixture, OwnerDestroyedKillsTheTween) {
    GameObject* level = GameObject::Create("Level");
    auto* owner = level->AddComponent<Owner>();
    bool done = false;
    // The target is the fixture's box, which stays alive; only the owner, on another object, goes
    // away.
    Tween t = ValueTo(10, 1.0).SetOwner(owner).OnComplete([&] { done = true; });
    Step(0.25);
    Component::Destroy(owner);
    // With the first step this makes 1.25 s, longer than the tween, so a surviving tween would
    // have brought value to 10.
    Step(0.25, 4);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(done);
    EXPECT_LT(value, 10);
}

TEST_F(TweenFixture, CallbacksMayKillAndMakeTweens) {
    Tween second;
    // The callback captures first by reference and runs during a later Step, when the handle has
    // been assigned.
    Tween first = ValueTo(10, 0.5).OnComplete([&] {
        first.Kill();
        // Made inside a frame, so it waits for the next one; a single 0.5 s step then takes it
        // from 10 to 0.
        second = ValueTo(0, 0.5).SetEase(Ease::Linear);
    });
    Step(0.5);
    EXPECT_EQ(value, 10);
    EXPECT_TRUE(second.IsActive());
    Step(0.5);
    EXPECT_EQ(value, 0);
}

TEST(TweenWorldTest, ManagerGoesWithItsWorld) {
    {
        World world;
        GameObject* box = GameObject::Create("Box");
        float v = 0;
        // Ten seconds long, so it is still active when its world is destroyed at the end of the
        // block.
        TweenValue<float>([&] { return v; }, [&](const float& x) { v = x; }, 1.0f, 10.0, box);
        world.Step(0.1);
        EXPECT_EQ(Tweens::ActiveCount(world), 1u);
    }
    World next;  // may reuse the address: must get a fresh manager
    EXPECT_EQ(Tweens::ActiveCount(next), 0u);
    float v = 0;
    // Has no target; it must be run by the new world, not by anything kept from the old one.
    TweenValue<float>([&] { return v; }, [&](const float& x) { v = x; }, 1.0f, 0.5);
    next.Step(0.5);
    EXPECT_EQ(v, 1);
}

}  // namespace
}  // namespace tessaly
