/*
 * Checks components that change a scene over time: frame-by-frame pictures, an object pinned under
 * a moving parent, a plate fading with a text, blinking eyes and spinning pieces. Each test builds
 * its objects under uiRoot, advances the simulated world by frames or seconds, then reads back
 * sprites, colours, positions or flags. The picture tests share MakeAnimation, which configures
 * and starts an animation, and several of them pass it to Watch, which collects its observations
 * in the fixture's shown and hiddenAt.
 */
#include <gtest/gtest.h>

#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Text.h"
#include "levelengine/SceneAnimation.h"
#include "tests/levelengine/LevelEngineFixture.h"

namespace tessaly::testing {
namespace {

// GoogleTest builds a new fixture for each test, so shown starts empty and hiddenAt at -1. Watch
// adds to them without resetting, so a test that watches a second animation has to clear both
// first.
class SceneAnimationTest : public LevelEngineTest {
protected:
    // A frame animation of n frames named "F0", "F1", ...; started once everything is set.
    PlayFrameBySprites* MakeAnimation(int frames, PlayFrameType type, int repeat, float loopDelay,
                                      PlayFrameEndType end, bool realTime = false,
                                      float startDelay = 0, float frameTime = 0.1f) {
        GameObject* go = GameObject::Create("Anim", uiRoot->GetGameObject());
        // The object stays inactive while its fields are filled in. Activating it is what starts
        // the animation, so a field set after SetActive(true) could come too late for the first
        // frame.
        go->SetActive(false);
        auto* image = go->AddComponent<Image>();
        // "Start" is not in the sprite list, so a test can tell an untouched image from one
        // already showing frame 0.
        image->SetSprite(Picture("Start"));
        auto* anim = go->AddComponent<PlayFrameBySprites>();
        for (int i = 0; i < frames; ++i)
            anim->m_SpriteList.push_back(Picture("F" + std::to_string(i)));
        anim->m_PlayType = type;
        anim->m_RepeatTime = repeat;
        anim->m_PlaySpd = frameTime;
        anim->m_LoopDelay = loopDelay;
        anim->m_EndType = end;
        anim->m_RealTime = realTime;
        anim->m_StartDelay = startDelay;
        go->SetActive(true);
        return anim;
    }
    // Steps for seconds, noting every change of the shown picture and when the object hid.
    void Watch(PlayFrameBySprites* anim, double seconds) {
        Image* image = anim->GetComponent<Image>();
        // Real time is used for the limit because game time stands still at time scale 0, and the
        // loop below would then never end.
        const double start = world.RealTime();
        const double until = world.RealTime() + seconds;
        while (world.RealTime() < until) {
            // The state is read before the step, so the picture set during activation is noted
            // too.
            if (anim->GetGameObject()->ActiveSelf()) {
                std::string name = image->GetSprite() ? image->GetSprite()->Name() : "";
                // A picture held over several steps gives one entry. Holding times therefore don't
                // show in this list; tests check them through hiddenAt.
                if (shown.empty() || shown.back() != name) shown.push_back(name);
            } else if (hiddenAt < 0) {
                hiddenAt = world.RealTime() - start;
            }
            world.Step(kFrame);
        }
    }
    std::vector<std::string> shown;
    // Seconds from the start of Watch to the first step that found the object inactive; -1 while
    // it has not been seen hidden.
    double hiddenAt = -1;
};

TEST_F(SceneAnimationTest, ForwardPassesWithLoopDelayThenDisable) {
    PlayFrameBySprites* anim =
        MakeAnimation(4, PlayFrameType::Forward, 2, 0.5f, PlayFrameEndType::Disable);
    // Watching goes on 0.7 s past the expected end, so a third pass would add more names.
    Watch(anim, 2.5);
    EXPECT_EQ(shown, (std::vector<std::string>{"F0", "F1", "F2", "F3", "F0", "F1", "F2", "F3"}));
    // 2 x (4 x 0.1 + 0.5) = 1.8 s, within the frame the schedule falls in.
    EXPECT_NEAR(hiddenAt, 1.8, 2 * kFrame);
}

TEST_F(SceneAnimationTest, PingPongTurnsAtBothEnds) {
    PlayFrameBySprites* anim =
        MakeAnimation(3, PlayFrameType::PingPong, 2, 0.25f, PlayFrameEndType::Disable);
    Watch(anim, 2.0);
    // F2 is expected once at the turn. If it were played twice the list would look the same, but
    // the object would hide at 0.85 s instead of 0.75 s.
    EXPECT_EQ(shown, (std::vector<std::string>{"F0", "F1", "F2", "F1", "F0"}));
    // Five frames of 0.1 s, the last one (a return to frame 0) held 0.25 s longer.
    EXPECT_NEAR(hiddenAt, 0.75, 2 * kFrame);
}

TEST_F(SceneAnimationTest, NoRepeatsEndsAtOnceWithoutChangingThePicture) {
    PlayFrameBySprites* anim =
        MakeAnimation(3, PlayFrameType::Forward, 0, 0, PlayFrameEndType::Disable, false, 0.3f);
    Watch(anim, 0.6);
    // With a repeat count of 0 only the 0.3 s start delay runs before the end action, and no
    // sprite from the list is ever set.
    EXPECT_EQ(shown, (std::vector<std::string>{"Start"}));
    EXPECT_NEAR(hiddenAt, 0.3, 2 * kFrame);
}

TEST_F(SceneAnimationTest, ZeroFrameTimesRepeatingEndlesslyShowOnePictureAFrame) {
    for (PlayFrameType type : {PlayFrameType::Forward, PlayFrameType::PingPong}) {
        SCOPED_TRACE(type == PlayFrameType::Forward ? "forward" : "ping-pong");
        // Hung inside SetActive: no wait ever gave the frame back.
        PlayFrameBySprites* anim =
            MakeAnimation(3, type, -1, 0, PlayFrameEndType::None, false, 0, 0);
        Image* image = anim->GetComponent<Image>();
        // Frame 0 is already showing when SetActive returns, before the world has stepped.
        EXPECT_EQ(image->GetSprite()->Name(), "F0");
        std::vector<std::string> frames;
        for (int i = 0; i < 4; ++i) {
            world.Step(kFrame);
            frames.push_back(image->GetSprite()->Name());
        }
        // Four steps are enough to pass the wrap: forward goes from F2 to F0, while ping-pong
        // turns back through F1.
        EXPECT_EQ(frames, (type == PlayFrameType::Forward
                               ? std::vector<std::string>{"F1", "F2", "F0", "F1"}
                               : std::vector<std::string>{"F1", "F2", "F1", "F0"}));
        GameObject::Destroy(anim->GetGameObject());
        world.Step(kFrame);
    }
}

TEST_F(SceneAnimationTest, RealTimeAnimationsPlayWhileTheGameIsPaused) {
    for (bool realTime : {true, false}) {
        shown.clear();
        hiddenAt = -1;
        world.SetTimeScale(0);
        PlayFrameBySprites* anim =
            MakeAnimation(2, PlayFrameType::Forward, -1, 0, PlayFrameEndType::None, realTime);
        Watch(anim, 0.5);
        // In 0.5 s at 0.1 s a frame, the real-time animation alternates F0 and F1 and gives more
        // than two entries. The other one depends on game time, which is stopped, so it cannot get
        // that far.
        EXPECT_EQ(shown.size() > 2, realTime);
        world.SetTimeScale(1);
        GameObject::Destroy(anim->GetGameObject());
        Frames(1);
    }
}

TEST_F(SceneAnimationTest, APinnedObjectStaysWhereItStartedUnderAMovingParent) {
    GameObject* parent = GameObject::Create("Parent", uiRoot->GetGameObject());
    GameObject* child = GameObject::Create("Pinned", parent);
    child->Transform().SetAnchoredPosition({40, 30});
    child->AddComponent<WorldPosStay>();
    Frames(1);
    const Vector3 start = child->Transform().Position();
    TweenMove(parent->Transform(), {300, -200, 0}, 0.5);
    Frames(10);
    EXPECT_NEAR(child->Transform().Position().x, start.x, 1e-3);
    EXPECT_NEAR(child->Transform().Position().y, start.y, 1e-3);
    // Shows that the parent really moved; otherwise a child standing still would prove nothing.
    EXPECT_NE(parent->Transform().AnchoredPosition().x, 0);
}

TEST_F(SceneAnimationTest, APlateFadesWithItsTextAndKeepsItsLastAlphaWhenTheTextIsGone) {
    GameObject* label = GameObject::Create("Text", uiRoot->GetGameObject());
    auto* text = label->AddComponent<Text>();
    // The text starts at alpha 0 and the plate at 1, so the first frame has a visible change to
    // make.
    text->SetColor({0.4f, 0.2f, 0.4f, 0});
    GameObject* plateGo = GameObject::Create("Plate", uiRoot->GetGameObject());
    auto* plate = plateGo->AddComponent<Image>();
    plate->SetColor({1, 0.9f, 0.8f, 1});
    auto* follow = plateGo->AddComponent<FadeWith>();
    follow->m_Leader = text;
    follow->m_MaxAlpha = 0.5f;
    Frames(1);
    EXPECT_FLOAT_EQ(plate->GetColor().a, 0) << "hidden with its text";
    EXPECT_FLOAT_EQ(plate->GetColor().r, 1) << "only the alpha follows";
    TweenFade(*text, 1, 1.0);
    Wait(0.5);
    // Compared with the text's current alpha instead of a fixed number, so the check holds for
    // whatever curve the tween follows and notices a plate that lags a frame behind.
    EXPECT_NEAR(plate->GetColor().a, 0.5f * text->GetColor().a, 1e-4) << "the same frame's alpha";
    Wait(0.6);
    // 1.1 s have passed since the 1 s fade began, so the text is at 1 and the plate at 1 x 0.5.
    EXPECT_FLOAT_EQ(plate->GetColor().a, 0.5f);
    GameObject::Destroy(label);
    Frames(2);
    EXPECT_FLOAT_EQ(plate->GetColor().a, 0.5f);
}

TEST_F(SceneAnimationTest, EyesBlinkEndlessly) {
    GameObject* go = GameObject::Create("Eyes", uiRoot->GetGameObject());
    auto* animator = go->AddComponent<FrameAnimator>();
    go->AddComponent<RoleEyes>();
    Frames(1);
    EXPECT_TRUE(animator->GetBool("IsPlay"));
    Wait(0.55);
    EXPECT_FALSE(animator->GetBool("IsPlay"));
    Wait(5.0);
    // True at the start, false about 0.55 s later and true again 5 s after that: the flag is
    // raised repeatedly, not just once.
    EXPECT_TRUE(animator->GetBool("IsPlay"));
}

TEST_F(SceneAnimationTest, TheClosingAnimationSpinsEveryPiece) {
    GameObject* go = Templates::InstantiateNamed("CutAnimation", uiRoot->GetGameObject());
    ASSERT_NE(go, nullptr);
    GameObject* found = go->Find("Pieces/Piece3");
    ASSERT_NE(found, nullptr);
    RectTransform& piece = found->Transform();
    Wait(1.1);  // past the first full turn: the next one adds to it
    const float before = piece.LocalEulerAngles().z;
    Wait(0.25);
    // Adding 720 keeps the dividend positive when the angle wraps between the samples. From 350 to
    // 80 degrees the difference is -270, plus 720 is 450, and the remainder is 90.
    float turned = std::fmod(piece.LocalEulerAngles().z - before + 720.0f, 360.0f);
    EXPECT_NEAR(turned, 90, 1);  // 360 degrees a second
}

}  // namespace
}  // namespace tessaly::testing
