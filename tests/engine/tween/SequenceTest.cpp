/*
 * Drives sequences through a world stepped by hand and checks where their children and callbacks
 * land in time. A test builds a timeline from float tweens, advances the world in fixed steps,
 * then compares the floats and recorded game times with values worked out from the timeline.
 * Nearly all tests share the fixture's world and box; the last one needs there to be no world at
 * all, so it stands outside the fixture. Expected values rest on linear children, so a float's
 * distance along its range equals the share of its duration that has passed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/tween/TweenFixture.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

class SequenceTest : public testing::TweenFixture {
protected:
    float a = 0, b = 0, c = 0;

    // The lambdas hold v by reference, so v must outlive the tween; the fixture's floats do.
    // Linear replaces the default curve, which would break the halfway values the tests expect.
    Tween Linear(float& v, float end, double duration) {
        return TweenValue<float>([&v] { return v; }, [&v](const float& x) { v = x; }, end, duration,
                                 box)
            .SetEase(Ease::Linear);
    }
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
    std::vector<std::pair<std::string, double>> calls;
    auto at = [&](std::string name) {
        // Records the game time of the frame in which the callback runs, not its position on the
        // timeline.
        return [&calls, this, name] { calls.emplace_back(name, world.GameTime()); };
    };
    Sequence s = Tweens::NewSequence();
    s.AppendCallback(at("start"));
    s.Append(Linear(a, 10, 1.0));       // 0 .. 1
    s.Join(Linear(b, 10, 0.5));         // 0 .. 0.5
    // Insert takes an absolute time. This child ends at 0.75, before the current end of 1, so the
    // interval that follows still begins at 1.
    s.Insert(0.25, Linear(c, 1, 0.5));  // 0.25 .. 0.75
    s.AppendInterval(0.5);              // 1 .. 1.5
    s.AppendCallback(at("after interval"));
    // Inserted at 0.5 although it is added after later items: firing order follows timeline
    // position, not the order of the calls.
    s.InsertCallback(0.5, at("inserted"));
    s.Append(Linear(a, 0, 0.5));  // 1.5 .. 2
    s.OnComplete(at("complete"));
    EXPECT_DOUBLE_EQ(s.Duration(), 2.0);

    // At 0.25 s a has done a quarter of its second (2.5) and b half of its 0.5 s (5), while c is
    // only just starting and still reads 0.
    Step(0.25);
    EXPECT_FLOAT_EQ(a, 2.5f);
    EXPECT_FLOAT_EQ(b, 5);
    EXPECT_FLOAT_EQ(c, 0);
    Step(0.25);
    EXPECT_FLOAT_EQ(b, 10);
    EXPECT_FLOAT_EQ(c, 0.5f);
    Step(0.25);
    EXPECT_FLOAT_EQ(c, 1);
    Step(0.25);
    EXPECT_FLOAT_EQ(a, 10);
    // Two frames lead from 1.0 to 1.5, across the interval, during which a must hold its value.
    Step(0.25, 2);
    EXPECT_FLOAT_EQ(a, 10);  // the second move of a starts only now
    Step(0.25);
    EXPECT_FLOAT_EQ(a, 5);
    Step(0.25);
    EXPECT_FLOAT_EQ(a, 0);

    // "start" sits at 0 on the timeline but reads 0.25, because the first frame to run it ends at
    // that time.
    std::vector<std::pair<std::string, double>> expected = {
        {"start", 0.25}, {"inserted", 0.5}, {"after interval", 1.5}, {"complete", 2.0}};
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].first, expected[i].first);
        EXPECT_NEAR(calls[i].second, expected[i].second, 1e-9) << calls[i].first;
    }
}

TEST_F(SequenceTest, CallbackFiresInTheFrameThatPassesItsTime) {
    double firedAt = -1;
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(0.3);
    s.AppendCallback([&] { firedAt = world.GameTime(); });
    // Two frames reach 0.2 s, short of 0.3, so the marker must still be -1; the third frame
    // reaches the callback.
    Step(0.1, 2);
    EXPECT_EQ(firedAt, -1);
    Step(0.1);
    EXPECT_NEAR(firedAt, 0.3, 1e-9);
}

TEST_F(SequenceTest, NestedSequencesAndAnEaseOverTheWhole) {
    Sequence inner = Tweens::NewSequence();
    inner.Append(Linear(b, 10, 0.5));
    Sequence outer = Tweens::NewSequence();
    outer.Append(Linear(a, 10, 0.5)).Append(inner);
    // InQuad squares the progress: 0.5 * 0.5 = 0.25. At that point a is halfway through its 0.5 s
    // and inner, which begins at 0.5, has not moved b.
    outer.SetEase(Ease::InQuad);  // 1 s in all: at 0.5 s the timeline stands at 0.25 s
    Step(0.5);
    EXPECT_NEAR(a, 5, 1e-4);
    EXPECT_EQ(b, 0);
    Step(0.5);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 10);
    EXPECT_FALSE(inner.IsActive());  // killed with the outer sequence
}

TEST_F(SequenceTest, PlayedBackwardsItReachesItsStartOnceAndRestartDoesNotFire) {
    int reached = 0;
    Sequence fly = Tweens::NewSequence();
    // From swaps the ends: a runs from 10 to the 0 it held when the tween was made.
    fly.Append(Linear(a, 10, 0.5).From());
    fly.Join(Linear(b, 20, 0.5).From());
    // Without this the sequence would be killed on completing, and PlayBackwards would have
    // nothing left to play.
    fly.SetAutoKill(false);
    fly.OnReachedStart([&] { ++reached; });
    fly.Pause();
    EXPECT_EQ(a, 10);  // From values show at once

    fly.Restart();
    Step(0.5);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    fly.PlayBackwards();
    Step(0.25);
    EXPECT_EQ(reached, 0);
    Step(0.25);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 20);

    // Jumps back to the start from there, which must not count as reaching it by playing.
    fly.Restart();
    Step(0.5);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(reached, 1);
}

TEST_F(SequenceTest, RestartLoopsRewindEveryChild) {
    Sequence s = Tweens::NewSequence();
    s.Append(Linear(a, 10, 0.5));
    s.Append(Linear(b, 10, 0.5));
    int steps = 0;
    s.SetLoops(2).OnStepComplete([&] { ++steps; });
    Step(0.75);
    EXPECT_EQ(a, 10);
    EXPECT_FLOAT_EQ(b, 5);
    Step(0.5);  // 1.25: second loop, a halfway again and b back at its start
    EXPECT_FLOAT_EQ(a, 5);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(steps, 1);
    // Reaches 2.0 s, the end of the last loop. The children stay at their ends instead of
    // rewinding, and the final loop counts as a step too.
    Step(0.75);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 10);
    EXPECT_EQ(steps, 2);
}

TEST_F(SequenceTest, YoyoSequenceRunsItsTimelineBack) {
    Sequence s = Tweens::NewSequence();
    s.Append(Linear(a, 10, 1.0));
    // The second loop runs the same second in reverse, so the finished sequence leaves a at 0, not
    // 10.
    s.SetLoops(2, LoopType::Yoyo);
    Step(0.5, 2);
    EXPECT_EQ(a, 10);
    Step(0.5);
    EXPECT_FLOAT_EQ(a, 5);
    Step(0.5);
    EXPECT_EQ(a, 0);
}

TEST_F(SequenceTest, RewindPutsChildrenBackAndPauses) {
    Sequence s = Tweens::NewSequence();
    s.Append(Linear(a, 10, 0.5)).Append(Linear(b, 10, 0.5));
    s.SetAutoKill(false);
    Step(0.75);
    s.Rewind();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // Rewind also paused the sequence, so this frame must not move a.
    Step(0.5);
    EXPECT_EQ(a, 0);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(SequenceTest, KillingTheSequenceFromItsOwnCallbackIsSafe) {
    Sequence s = Tweens::NewSequence();
    // Fires at time 0, in the first frame and ahead of the tween appended after it, so a never
    // leaves 0.
    s.AppendCallback([&] { s.Kill(); });
    s.Append(Linear(a, 10, 0.5));
    Step(0.25, 4);
    EXPECT_EQ(a, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ChildWhoseTargetDiesIsSkipped) {
    GameObject* other = GameObject::Create("Other");
    float o = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(
        TweenValue<float>([&] { return o; }, [&](const float& x) { o = x; }, 10.0f, 0.5, other));
    s.Append(Linear(a, 10, 0.5));
    Step(0.25);
    GameObject::Destroy(other);
    // Sweeps the destroyed object without running a frame, so the sequence meets a dead target on
    // its next step.
    world.DestroyPending();
    Step(0.25, 3);
    EXPECT_EQ(a, 10);
    EXPECT_LT(o, 10);
}

TEST_F(SequenceTest, NearlyEndlessWaveAppendedToAnIntroRewindsAtOnce) {
    // A letter of the result screen: it falls from 500 to 0, then waves 2^31 - 1 times.
    Sequence wave = Tweens::NewSequence();
    wave.Append(Linear(b, 30, 0.1).SetLoops(2, LoopType::Yoyo));
    wave.AppendInterval(1);
    // One wave takes 0.1 up, 0.1 down and a 1 s rest, 1.2 s in all, so the whole runs for about
    // 2.6 billion seconds.
    wave.SetLoops(2147483647);
    Sequence intro = Tweens::NewSequence();
    intro.Append(Linear(a, 500, 0.5).From());
    intro.Append(wave);
    intro.SetRealTime().SetAutoKill(false).Pause();
    EXPECT_EQ(a, 500);  // waits up high until its text plays

    // Game time stands still from here on; the frames below move the sequence only because it runs
    // on real time.
    world.SetTimeScale(0);
    intro.Restart();
    Step(0.05, 10);
    EXPECT_EQ(a, 0);
    Step(0.05, 2);  // 0.1 s into the wave: at the top of its first rise
    EXPECT_NEAR(b, 30, 1e-3);
    Step(0.05, 200);  // ten more seconds of waves
    EXPECT_TRUE(intro.IsPlaying());

    // Must go straight to the start: undoing loop after loop of such a count would not end in a
    // usable time.
    intro.Rewind();
    EXPECT_EQ(a, 500);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(intro.IsPlaying());
    intro.Restart();
    Step(0.5);
    EXPECT_EQ(a, 0);
}

// A plain TEST, because the fixture would create a world and make it current.
TEST(TweenNoWorldTest, MadeWithoutAWorldIsDeadAndLogged) {
    ASSERT_EQ(World::Current(), nullptr);
    testing::LogCapture log;
    float v = 0;
    Tween t = TweenValue<float>([&] { return v; }, [&](const float& x) { v = x; }, 1.0f, 1.0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log.Has(LogKind::Error, "A tween was made with no world to run it"));
    // Calls on the dead handle must still chain and do nothing.
    t.SetLoops(2).Restart().Kill();
}

}  // namespace
}  // namespace tessaly
