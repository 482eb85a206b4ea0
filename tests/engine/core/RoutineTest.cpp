/*
 * Checks coroutine routines that a component starts and a World resumes as it steps. StartRoutine
 * runs the body up to its first wait, and later parts run only when the test steps frames, so
 * results are compared with exact frame counts. Other tests cover how a routine ends: by
 * finishing, throwing, being stopped, or losing its owner to destruction or deactivation.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class Host : public Component {
    TESSALY_COMPONENT(Host, Component)
};

class RoutineTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    World world;
    // Declared after world, because objects need a living world when these initialisers run.
    GameObject* go = GameObject::Create("Host");
    Host* host = go->AddComponent<Host>();
};

// The coroutine keeps only a reference, so the list must outlive the routine.
Routine Steps(std::vector<std::string>& out) {
    out.push_back("start");
    co_await NextFrame();
    out.push_back("frame");
    co_await Seconds(1);
    out.push_back("1s");
}

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenWaitsInGameTime) {
    std::vector<std::string> out;
    host->StartRoutine(Steps(out));
    EXPECT_EQ(out, std::vector<std::string>{"start"});
    Frames(1);
    EXPECT_EQ(out.back(), "frame");
    // The one-second wait began in frame 1. After 59 more frames it is still one short of 60, and
    // the next frame completes it.
    Frames(59);
    EXPECT_EQ(out.back(), "frame");
    Frames(1);
    EXPECT_EQ(out.back(), "1s");
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameTimeWaitsButNotRealTimeWaits) {
    bool game = false, real = false;
    // State comes in as parameters, which the coroutine frame keeps. Captures would live in the
    // lambda object, a temporary that is gone before the routine resumes.
    host->StartRoutine([](bool& done) -> Routine {
        co_await Seconds(1);
        done = true;
    }(game));
    host->StartRoutine([](bool& done) -> Routine {
        co_await RealSeconds(1);
        done = true;
    }(real));
    world.SetTimeScale(0);
    // 120 frames are 2 s of real time, while game time stands still.
    Frames(120);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
    world.SetTimeScale(1);
    Frames(61);
    EXPECT_TRUE(game);
}

TEST_F(RoutineTest, ANextFrameWaitStartedDuringAFrameResumesInALaterFrame) {
    uint64_t startedIn = 0, resumedIn = 0;
    // Started from a routine that runs during the frame's routine step.
    host->StartRoutine([](Host* h, uint64_t& s, uint64_t& r) -> Routine {
        co_await NextFrame();
        h->StartRoutine([](uint64_t& s2, uint64_t& r2) -> Routine {
            s2 = Time::FrameCount();
            co_await NextFrame();
            r2 = Time::FrameCount();
        }(s, r));
    }(host, startedIn, resumedIn));
    // Frame 1 resumes the outer routine, which starts the inner one in the middle of the routine
    // step. The inner wait must then last until frame 2.
    Frames(1);
    EXPECT_EQ(startedIn, 1u);
    EXPECT_EQ(resumedIn, 0u) << "must not resume in the frame it waited in";
    Frames(1);
    EXPECT_EQ(resumedIn, 2u);
}

struct Probe {
    bool* destroyed;
    // As a local of the coroutine it is destroyed with the coroutine frame, which shows that the
    // frame was freed even though the body never went on.
    ~Probe() { *destroyed = true; }
};

TEST_F(RoutineTest, ARoutineDiesWithItsOwnerAndIsNeverResumed) {
    bool resumed = false, frameFreed = false;
    host->StartRoutine([](bool& r, bool& freed) -> Routine {
        Probe p{&freed};
        co_await Seconds(0.5);
        r = true;
    }(resumed, frameFreed));
    GameObject::Destroy(go);
    Frames(1);
    EXPECT_TRUE(frameFreed) << "the frame goes with its owner";
    // One second, well past the 0.5 s wait.
    Frames(60);
    EXPECT_FALSE(resumed);
}

TEST_F(RoutineTest, DeactivatingTheOwnerStopsItsRoutines) {
    bool resumed = false;
    host->StartRoutine([](bool& r) -> Routine {
        co_await NextFrame();
        r = true;
    }(resumed));
    go->SetActive(false);
    // Switching the object back on does not revive what was stopped.
    go->SetActive(true);
    Frames(3);
    EXPECT_FALSE(resumed);
}

TEST_F(RoutineTest, AwaitingANestedRoutineRunsItToItsEnd) {
    std::vector<std::string> out;
    host->StartRoutine([](std::vector<std::string>& o) -> Routine {
        o.push_back("outer");
        co_await Steps(o);
        o.push_back("after");
    }(out));
    EXPECT_EQ(out, (std::vector<std::string>{"outer", "start"}));
    // One frame for NextFrame and 60 for the second. The outer routine goes on in the same frame
    // in which the nested one ends.
    Frames(61);
    EXPECT_EQ(out, (std::vector<std::string>{"outer", "start", "frame", "1s", "after"}));
}

TEST_F(RoutineTest, UntilWaitsForItsCondition) {
    bool flag = false, done = false;
    host->StartRoutine([](bool& f, bool& d) -> Routine {
        co_await Until([&f] { return f; });
        d = true;
    }(flag, done));
    Frames(5);
    EXPECT_FALSE(done);
    flag = true;
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, AConditionAlreadyMetStillWaitsIntoTheNextFrame) {
    int passes = 0;
    host->StartRoutine([](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await Until([] { return true; });
        }
    }(passes));
    // If a condition already met did not wait, this endless loop would never return from
    // StartRoutine.
    EXPECT_EQ(passes, 1) << "the start ran to the first wait and gave the frame back";
    Frames(3);
    EXPECT_EQ(passes, 4) << "one pass a frame";
}

TEST_F(RoutineTest, AnExceptionIsLoggedWithTheOwner) {
    testing::LogCapture log;
    host->StartRoutine([]() -> Routine {
        // The wait moves the throw out of StartRoutine and into a world step.
        co_await NextFrame();
        throw std::runtime_error("broken step");
    }());
    Frames(1);
    auto entries = log.Entries();
    ASSERT_EQ(log.Count(LogKind::Error), 1u);
    EXPECT_NE(entries.back().text.find("broken step"), std::string::npos);
    EXPECT_NE(entries.back().context.find("Host"), std::string::npos);
}

TEST_F(RoutineTest, StoppingARoutineFromInsideItselfEndsItAtItsNextWait) {
    int steps = 0;
    RoutineId id = 0;
    // The id is passed by reference because the first pass runs before StartRoutine has returned
    // it. By the third pass it is set. That pass still runs up to its wait and is then not
    // resumed, so steps stays at 3 after ten frames.
    id = host->StartRoutine([](int& s, RoutineId& self, Host* h) -> Routine {
        for (;;) {
            ++s;
            if (s == 3) h->StopRoutine(self);
            co_await NextFrame();
        }
    }(steps, id, host));
    Frames(10);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(world.Routines().IsRunning(id));
}

}  // namespace
}  // namespace tessaly
