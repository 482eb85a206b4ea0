/*
 * Runs tweens on a box in a simulated world, advancing time by chosen steps and reading the
 * property after each one. Values carry over within a test: a later tween starts from where the
 * earlier one left the box, so the order of the blocks matters. Tweens checked for an exact value
 * midway use a linear ease, while the others are checked at their end or only loosely on the way.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/tween/TweenFixture.h"

namespace tessaly {
namespace {

using PropertyTweens = testing::TweenFixture;

TEST(ShortestRotationTest, Table) {
    struct Row {
        float start, end, expectedEnd;
    };
    // The expected end may lie outside 0 to 360, because the tween runs straight from start to it:
    // 350 to 370 turns by +20 instead of -340. The table also fixes an asymmetry: from 0, -1080
    // still turns twice, while 720 does not turn at all.
    const Row rows[] = {
        {0, -1080, -720},   // two full turns clockwise, ending upright
        {30, -1080, -720},  // from a rest angle s the change is -720 - s
        {0, 90, 90},       {0, 270, -90}, {350, 10, 370},
        {0, 720, 0},       {-90, 0, 360},  // a start of -90 reads as 270
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(ShortestRotationEnd(r.start, r.end), r.expectedEnd)
            << r.start << " -> " << r.end;
}

TEST_F(PropertyTweens, RotationModes) {
    TweenRotate(Rect(), {0, 0, -1080}, 0.5, RotateMode::Shortest).SetEase(Ease::Linear);
    Step(0.25);
    // Halfway from 0 to the shortened end of -720, not to -1080, which would give -540 here.
    EXPECT_FLOAT_EQ(Rect().LocalEulerAngles().z, -360);
    Step(0.25);
    EXPECT_FLOAT_EQ(Rect().LocalEulerAngles().z, -720);

    Rect().SetLocalEulerAngles({0, 0, 10});
    // The turn is added to the current angle without wrapping: 10 - 360 = -350.
    TweenRotate(Rect(), {0, 0, -360}, 1.0, RotateMode::By);
    Step(1.0);
    EXPECT_FLOAT_EQ(Rect().LocalEulerAngles().z, -350);

    // With no mode given, the angles must arrive exactly as written, neither shortened nor
    // wrapped.
    TweenRotate(Rect(), {0, 180, -290}, 1.0);
    Step(1.0);
    EXPECT_EQ(Rect().LocalEulerAngles(), Vector3(0, 180, -290));
}

TEST_F(PropertyTweens, MovesInEachSpaceAndOneAxis) {
    GameObject* parent = GameObject::Create("Parent");
    parent->Transform().SetAnchoredPosition({100, 0});
    box->SetParent(parent, false);
    // The parent's offset of 100 makes world and anchored x differ, so a tween working in the
    // wrong space would miss the target.
    TweenMove(Rect(), {50, 60, 0}, 0.5, TweenSpace::World);
    Step(0.5);
    EXPECT_NEAR(Rect().Position().x, 50, 1e-3);
    EXPECT_NEAR(Rect().Position().y, 60, 1e-3);

    TweenMoveX(Rect(), 550, 0.5);
    Step(0.5);
    EXPECT_FLOAT_EQ(Rect().AnchoredPosition().x, 550);
    // Moving x alone must leave y at the 60 set by the previous tween.
    EXPECT_NEAR(Rect().AnchoredPosition().y, 60, 1e-3);

    TweenMoveY(Rect(), -10, 0.5, TweenSpace::Local);
    Step(0.5);
    EXPECT_FLOAT_EQ(Rect().LocalPosition().y, -10);
}

TEST_F(PropertyTweens, JumpHopsAndLands) {
    Rect().SetAnchoredPosition({0, 0});
    // Two hops in one second take 0.5 s each, so the first peaks at 0.25 s with x = 25 and y = 50,
    // and touches down at 0.5 s. The x axis moves steadily throughout.
    TweenJump(Rect(), {100, 0, 0}, 50, 2, 1.0).SetEase(Ease::Linear);
    Step(0.25);  // top of the first hop
    EXPECT_NEAR(Rect().AnchoredPosition().x, 25, 1e-3);
    EXPECT_NEAR(Rect().AnchoredPosition().y, 50, 1e-3);
    Step(0.25);  // between hops
    EXPECT_NEAR(Rect().AnchoredPosition().y, 0, 1e-3);
    Step(0.5);
    EXPECT_EQ(Rect().AnchoredPosition(), Vector2(100, 0));
}

TEST_F(PropertyTweens, ScaleAndSize) {
    TweenScale(Rect(), 0.0f, 0.2).SetEase(Ease::Linear);
    Step(0.1);
    EXPECT_NEAR(Rect().LocalScale().x, 0.5, 1e-4);
    Step(0.1);
    EXPECT_EQ(Rect().LocalScale(), Vector3(0, 0, 0));
    // Both tweens run at once on the same transform. Only the y scale may change, so x and z keep
    // the 0 left by the shrinking above.
    TweenScaleY(Rect(), 0.3f, 0.1);
    TweenSize(Rect(), {750, 20}, 0.1);
    Step(0.1);
    EXPECT_EQ(Rect().LocalScale(), Vector3(0, 0.3f, 0));
    EXPECT_EQ(Rect().SizeDelta(), Vector2(750, 20));
}

TEST_F(PropertyTweens, PopOpenOnRealTimeKeptAndRestarted) {
    Rect().SetLocalScale({0, 0, 0});
    // Keeping the tween after it completes is what allows the second Restart below.
    Tween pop = TweenScale(Rect(), 1.0f, 0.15)
                    .SetEase(Ease::OutBack)
                    .SetRealTime()
                    .SetAutoKill(false)
                    .Pause();
    // World time stands still from here on, so only a tween on real time can advance. The first
    // step still changes nothing because the tween is paused.
    world.SetTimeScale(0);
    Step(0.1);
    EXPECT_EQ(Rect().LocalScale().x, 0);
    pop.Restart();
    Step(0.05);
    // A third of the way through, a linear ease would give only 0.33; OutBack rushes ahead and is
    // already past a half.
    EXPECT_GT(Rect().LocalScale().x, 0.5f);
    Step(0.1);
    EXPECT_EQ(Rect().LocalScale().x, 1);
    pop.Restart();  // a second opening pops from 0 again
    // Read without a step in between: Restart itself must put the start value back.
    EXPECT_EQ(Rect().LocalScale().x, 0);
    Step(0.15);
    EXPECT_EQ(Rect().LocalScale().x, 1);
}

TEST_F(PropertyTweens, ShakesEndWhereTheyStarted) {
    // A fixed seed makes the random offsets the same on each run.
    Random::Seed(7);
    Rect().SetAnchoredPosition({10, 20});
    Rect().SetLocalEulerAngles({0, 0, 5});
    TweenShakePosition(Rect(), 0.2, 20, 50, 90, true);
    TweenShakeRotation(Rect(), 0.1, 60, 1, 90, true);
    TweenShakeScale(Rect(), 0.3, 0.5f);
    Step(0.05);
    EXPECT_NE(Rect().AnchoredPosition(), Vector2(10, 20));
    EXPECT_NE(Rect().LocalEulerAngles().z, 5);
    float maxOffset = 0;
    // With the step above, five more of 0.05 s make 0.3 s, just enough for the longest of the
    // three shakes. The offset is sampled before each step, and may exceed the strength of 20 by
    // half at most.
    for (int i = 0; i < 5; ++i) {
        maxOffset = std::max(maxOffset, (Rect().AnchoredPosition() - Vector2(10, 20)).Length());
        Step(0.05);
    }
    EXPECT_LE(maxOffset, 20 * 1.5f);
    EXPECT_EQ(Rect().AnchoredPosition(), Vector2(10, 20));
    EXPECT_EQ(Rect().LocalEulerAngles().z, 5);
    EXPECT_EQ(Rect().LocalScale(), Vector3(1, 1, 1));

    GameObject* camera = GameObject::Create("Main Camera");
    camera->Transform().SetPosition({0, 0, -10});
    TweenShakeCamera(*camera, 1.0, 5, 100).SetEase(Ease::OutCubic);
    Step(0.3);
    EXPECT_NE(camera->Transform().Position(), Vector3(0, 0, -10));
    Step(0.7);
    // An exact comparison: the shake must restore the stored position, not merely fade close to
    // it.
    EXPECT_EQ(camera->Transform().Position(), Vector3(0, 0, -10));
}

TEST_F(PropertyTweens, FadesColourAndFill) {
    auto* image = box->AddComponent<Image>();
    auto* group = box->AddComponent<CanvasGroup>();
    image->SetColor({1, 0, 0, 1});
    image->SetFillAmount(0);
    TweenFade(*image, 0, 1.0).SetEase(Ease::Linear);
    TweenFade(*group, 0.5f, 1.0);
    // Shares the image with the fade but ends at half its time, which shows that the two neither
    // block nor overwrite each other.
    TweenFill(*image, 1, 0.5);
    Step(0.5);
    EXPECT_NEAR(image->GetColor().a, 0.5, 1e-4);
    EXPECT_EQ(image->GetColor().r, 1);
    EXPECT_EQ(image->FillAmount(), 1);
    Step(0.5);
    EXPECT_EQ(image->GetColor().a, 0);
    EXPECT_EQ(group->Alpha(), 0.5f);

    // Covers all four channels, so it also brings back the alpha that the fade left at 0.
    TweenColor(*image, Color::White(), 0.2);
    Step(0.2);
    EXPECT_EQ(image->GetColor(), Color::White());
}

TEST_F(PropertyTweens, TypingAndErasingAtFixedPoints) {
    auto* label = box->AddComponent<Text>();
    struct Row {
        double at;
        const char* shown;
    };
    TweenTypeText(*label, "Hello", 1.0).SetEase(Ease::Linear);
    // The number of characters shown is rounded down: at 0.5 s, 2.5 of 5 gives "He", and at 0.1 s,
    // half a character gives nothing.
    const Row typing[] = {{0.1, ""}, {0.2, "H"}, {0.5, "He"}, {0.8, "Hell"}, {1.0, "Hello"}};
    double now = 0;
    for (const Row& r : typing) {
        // Step takes an increment while the table holds absolute times, hence the subtraction.
        Step(r.at - now);
        now = r.at;
        EXPECT_EQ(label->GetText(), r.shown) << "at " << r.at;
    }

    TweenEraseText(*label, 0.5).SetEase(Ease::Linear);
    Step(0.2);
    // At 0.2 of 0.5 s, two of the five characters have gone from the end.
    EXPECT_EQ(label->GetText(), "Hel");
    Step(0.3);
    EXPECT_EQ(label->GetText(), "");

    // Code points, not bytes; tags count as nothing and come with the next character.
    label->SetText("");
    // Three visible characters in 0.3 s make one per step. The closing tag appears only together
    // with the third.
    TweenTypeText(*label, "<b>你好</b>吗", 0.3, true).SetEase(Ease::Linear);
    Step(0.1);
    EXPECT_EQ(label->GetText(), "<b>你");
    Step(0.1);
    EXPECT_EQ(label->GetText(), "<b>你好");
    Step(0.1);
    EXPECT_EQ(label->GetText(), "<b>你好</b>吗");

    // Typing over an old text replaces it from the front.
    label->SetText("abcd");
    // Progress is counted over the longer text, here four places: halfway, two are replaced and
    // "cd" is still there. The second half then removes those two.
    TweenTypeText(*label, "XY", 0.4).SetEase(Ease::Linear);
    Step(0.2);
    EXPECT_EQ(label->GetText(), "XYcd");
    Step(0.2);
    EXPECT_EQ(label->GetText(), "XY");
}

}  // namespace
}  // namespace tessaly
