/*
 * Drives CoroutineManager by stepping a World in fixed frames, so delays pass without real waiting
 * and always end on the same frame. Callbacks made by Mark append their names to the shared calls
 * list, which lets a test check what ran and in which order with one comparison. Keys are followed
 * through IsWaiting, both while a callback is pending and after it ran or was removed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/CoroutineManager.h"
#include "framework/StartupObject.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

// Sixty steps make one second, so Frames(120) is two seconds at time scale 1.
constexpr double kFrame = 1.0 / 60.0;

class CoroutineManagerTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Steps until the given game time has been reached.
    void UntilGameTime(double t) {
        while (world.GameTime() + 1e-9 < t) world.Step(kFrame);
    }
    // The callback holds this, so it must not run after the fixture is gone.
    CoroutineManager::Callback Mark(const std::string& name) {
        return [this, name] { calls.push_back(name); };
    }

    // Members initialise in declaration order, so the world exists by the time Instance() is
    // called below.
    World world;
    CoroutineManager* co = CoroutineManager::Instance();
    std::vector<std::string> calls;
};

TEST_F(CoroutineManagerTest, LivesOnTheStartupObject) {
    EXPECT_EQ(co->GetGameObject(), &StartupObject());
    EXPECT_EQ(CoroutineManager::Instance(), co);
}

// Only a matching key replaces: "first" is lost, while "L" is untouched and comes due at 0.5,
// ahead of "second" at 1.
TEST_F(CoroutineManagerTest, ALaterCallbackUnderTheSameKeyReplacesTheWaitingOne) {
    co->DelayTime(1, Mark("first"), "K");
    co->DelayTime(1, Mark("second"), "K");
    co->DelayTime(0.5f, Mark("other key"), "L");
    EXPECT_TRUE(co->IsWaiting("K"));
    Frames(120);
    EXPECT_EQ(calls, (std::vector<std::string>{"other key", "second"}));
    EXPECT_FALSE(co->IsWaiting("K"));  // a callback that ran leaves its key free
    EXPECT_FALSE(co->IsWaiting("L"));
}

// Callbacks due in the same frame run in the order they were registered, across both clocks.
TEST_F(CoroutineManagerTest, CallbacksWithoutKeyAllRun) {
    co->DelayTime(0.2f, Mark("a"));
    co->DelayTime(0.2f, Mark("b"));
    co->DelayRealTime(0.2f, Mark("c"));
    Frames(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(CoroutineManagerTest, GameTimeStandsStillAtTimeScaleZeroButRealTimeGoesOn) {
    world.SetTimeScale(0);
    co->DelayTime(1, Mark("game"));
    co->DelayRealTime(1, Mark("real"));
    // 59 and then 61 frames lie just either side of one second, which avoids depending on rounding
    // at frame 60.
    Frames(59);
    EXPECT_TRUE(calls.empty());
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"real"}));
    Frames(600);
    EXPECT_EQ(calls.size(), 1u);
    world.SetTimeScale(1);
    Frames(61);
    EXPECT_EQ(calls, (std::vector<std::string>{"real", "game"}));
}

TEST_F(CoroutineManagerTest, DelayFrameRunsInTheFollowingFrame) {
    std::vector<uint64_t> frames;
    co->DelayFrame([&] {
        frames.push_back(Time::FrameCount());
        co->DelayFrame([&] { frames.push_back(Time::FrameCount()); });
    });
    EXPECT_TRUE(frames.empty());  // not at once
    Frames(1);
    ASSERT_EQ(frames.size(), 1u);
    Frames(1);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);  // registered during a frame: the next one
}

// Calls come at 0, 0.5 and 1.0, and the finish at 3 * 0.5 = 1.5. One frame late would be about
// 0.017 off, far outside the tolerance.
TEST_F(CoroutineManagerTest, RepeatCallsAtEachIntervalThenFinishesOneIntervalLater) {
    std::vector<double> at;
    double finishedAt = -1;
    co->Repeat(
        0.5f, 3, [&] { at.push_back(Time::GameTime()); }, [&] { finishedAt = Time::GameTime(); },
        "R");
    EXPECT_EQ(at.size(), 1u);  // the first call is at once
    EXPECT_TRUE(co->IsWaiting("R"));
    Frames(120);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 0.0, 1e-6);
    EXPECT_NEAR(at[1], 0.5, 1e-6);
    EXPECT_NEAR(at[2], 1.0, 1e-6);
    EXPECT_NEAR(finishedAt, 1.5, 1e-6);
    EXPECT_FALSE(co->IsWaiting("R"));
}

TEST_F(CoroutineManagerTest, RepeatWithNoTimesOnlyFinishes) {
    int finished = 0;
    co->Repeat(
        0.5f, 0, Mark("call"), [&] { ++finished; }, "R");
    // With a count of zero the finish runs inside Repeat itself, before any frame.
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(co->IsWaiting("R"));
}

// The key must be released before the callback runs or matched to its own registration; clearing
// it blindly afterwards would drop the new wait.
TEST_F(CoroutineManagerTest, ACallbackThatReRegistersItsOwnKeyKeepsTheNewOne) {
    int blinks = 0;
    // The lambda refers to the blink variable itself, which must therefore outlive every pending
    // wait.
    std::function<void()> blink = [&] {
        if (++blinks < 3) co->DelayTime(0.5f, blink, "Blink");
    };
    co->DelayTime(0.5f, blink, "Blink");
    UntilGameTime(0.6);
    EXPECT_EQ(blinks, 1);
    EXPECT_TRUE(co->IsWaiting("Blink"));
    Frames(120);
    EXPECT_EQ(blinks, 3);
    EXPECT_FALSE(co->IsWaiting("Blink"));

    // A repeat whose callback registers its key again is replaced and calls no more.
    int repeats = 0;
    bool finished = false;
    co->Repeat(
        0.5f, 5,
        [&] {
            if (++repeats == 2) co->DelayTime(0.1f, Mark("replacement"), "R");
        },
        [&] { finished = true; }, "R");
    // Five seconds is well past 2.5, when the undisturbed repeat would have finished.
    Frames(300);
    EXPECT_EQ(repeats, 2);
    EXPECT_FALSE(finished);
    EXPECT_EQ(calls, (std::vector<std::string>{"replacement"}));
}

TEST_F(CoroutineManagerTest, StoppedCallbacksNeverRun) {
    co->DelayTime(0.5f, Mark("removed"), "K");
    co->Remove("K");
    co->Remove("nothing there");
    co->DelayTime(0.5f, Mark("keyed"), "A");
    co->DelayRealTime(0.5f, Mark("unkeyed"));
    co->Repeat(0.1f, 10, Mark("repeat"));
    bool routineEnded = false;
    // The flag is passed as a parameter because the coroutine keeps its parameters, whereas
    // captures would die with the temporary lambda.
    co->AddCoroutine([](bool& ended) -> Routine {
        co_await Seconds(0.5);
        ended = true;
    }(routineEnded));
    calls.clear();  // the repeat's first call
    co->RemoveAll();
    Frames(120);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(routineEnded);
    EXPECT_FALSE(co->IsWaiting("A"));
    EXPECT_EQ(world.Routines().Count(), 0u);
}

// The exception stops at the manager: it is logged, the next callback still runs in that frame,
// and the key is freed.
TEST_F(CoroutineManagerTest, AFailingCallbackIsLoggedAndTheOthersGoOn) {
    testing::LogCapture log;
    co->DelayFrame([] { throw std::runtime_error("boom"); }, "K");
    co->DelayFrame(Mark("next"));
    Frames(1);
    EXPECT_TRUE(log.Has(LogKind::Error, "A timed callback failed: boom"));
    EXPECT_EQ(calls, (std::vector<std::string>{"next"}));
    EXPECT_FALSE(co->IsWaiting("K"));
}

}  // namespace
}  // namespace tessaly
