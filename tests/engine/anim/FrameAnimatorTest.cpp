/*
 * Builds an object tree from a JSON template, steps a World by fixed times and looks at what the
 * FrameAnimator leaves behind: sprites, the lid's position and colour, and the calls its events
 * made. The template names components and sprites by string, so the types must be registered and
 * the asset resolver set before it is instantiated. Setting a parameter changes no state by
 * itself; the transition is taken in the next step. The last test builds its animator in code
 * instead.
 */
#include <gtest/gtest.h>

#include "engine/anim/FrameAnimator.h"
#include "engine/anim/TweenAnimTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

// Receives the clip events. An event holds just a method name and perhaps an argument, so the
// names registered in Describe must match those in the template.
class SwordSound : public Component {
    TESSALY_COMPONENT(SwordSound, Component)
public:
    static void Describe(TypeBuilder<SwordSound>& t) {
        t.Method("PlayEffect_Sword", &SwordSound::PlayEffect_Sword).Method("Say", &SwordSound::Say);
    }
    void PlayEffect_Sword() { ++plays; }
    // Appends rather than assigns, so a second call shows as "xx".
    void Say(std::string text) { said += text; }
    int plays = 0;
    std::string said;
};

// Eyes that blink while "IsPlay" is set: Idle shows "Open", Blink runs "Shut" then "Open" and
// moves the lid; an event at 0.1 s of the blink calls the sword sound and one at 0.3 s says "x".
const char* kTemplate = R"({
  "name": "Role",
  "components": [
    {"type": "SwordSound"},
    {"type": "FrameAnimator", "m_DefaultState": "Idle",
     "m_Parameters": [{"name": "IsPlay", "value": false}],
     "m_Clips": [
       {"name": "Idle", "tracks": [{"path": "Eyes", "property": "Sprite", "keys": [{"t": 0, "v": "Open"}]}]},
       {"name": "Blink", "length": 0.4, "loop": true,
        "tracks": [
          {"path": "Eyes", "property": "Sprite", "keys": [{"t": 0, "v": "Shut"}, {"t": 0.2, "v": "Open"}]},
          {"path": "Eyes/Lid", "property": "Position", "keys": [{"t": 0, "v": [0, 0]}, {"t": 0.4, "v": [0, 40]}]},
          {"path": "Eyes/Lid", "property": "Color", "keys": [{"t": 0, "v": "#FF0000FF"}]}
        ],
        "events": [{"t": 0.1, "method": "PlayEffect_Sword"}, {"t": 0.3, "method": "Say", "arg": "x"}]}
     ],
     "m_States": [{"name": "Idle", "clip": "Idle"}, {"name": "Blink", "clip": "Blink"}],
     "m_Transitions": [
       {"from": "Idle", "to": "Blink", "conditions": [{"parameter": "IsPlay", "value": true}]},
       {"from": "Blink", "to": "Idle", "conditions": [{"parameter": "IsPlay", "value": false}]}
     ]}
  ],
  "children": [{"name": "Eyes", "components": [{"type": "Image"}],
                "children": [{"name": "Lid", "components": [{"type": "Image"}]}]}]
})";

class FrameAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTweenAndAnimTypes();
        RegisterType<Image>();
        RegisterType<SwordSound>();
        // Answers only for sprites, and only for the two names in the template. The tests can then
        // compare an Image's sprite with open or shut by pointer.
        Assets::SetResolver(
            [this](std::string_view kind, std::string_view name) -> std::shared_ptr<Asset> {
                if (kind != Sprite::kKind) return nullptr;
                if (name == "Open") return open;
                if (name == "Shut") return shut;
                return nullptr;
            });
        role = Templates::Instantiate(Json::parse(kTemplate), "Role");
        ASSERT_NE(role, nullptr);
        animator = role->GetComponent<FrameAnimator>();
        sound = role->GetComponent<SwordSound>();
        eyes = role->Find("Eyes")->GetComponent<Image>();
        lid = &role->Find("Eyes/Lid")->Transform();
        ASSERT_NE(animator, nullptr);
    }
    // The resolver captures this, so it must not outlive the fixture.
    void TearDown() override { Assets::SetResolver(nullptr); }

    void Step(double dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }

    World world;
    std::shared_ptr<Sprite> open = Sprite::FromPixels("Open", 1, 1, {255, 255, 255, 255});
    std::shared_ptr<Sprite> shut = Sprite::FromPixels("Shut", 1, 1, {0, 0, 0, 255});
    // These pointers are borrowed from the instantiated tree; the fixture deletes none of them.
    GameObject* role = nullptr;
    FrameAnimator* animator = nullptr;
    SwordSound* sound = nullptr;
    Image* eyes = nullptr;
    RectTransform* lid = nullptr;
};

TEST_F(FrameAnimatorTest, BoolParameterSwitchesStates) {
    Step(0.1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(eyes->GetSprite(), open);

    animator->SetBool("IsPlay", true);
    EXPECT_TRUE(animator->GetBool("IsPlay"));
    // One step both takes the transition and advances the new state by its full 0.1 s. The lid is
    // then at 40 * 0.1 / 0.4 = 10, and the sprite is still Shut because its next key is at 0.2 s.
    // Sprites switch at their keys while positions are interpolated.
    Step(0.1);
    EXPECT_EQ(animator->CurrentState(), "Blink");
    EXPECT_EQ(eyes->GetSprite(), shut);
    EXPECT_NEAR(lid->AnchoredPosition().y, 10, 1e-4);
    EXPECT_EQ(role->Find("Eyes/Lid")->GetComponent<Image>()->GetColor(), Color(1, 0, 0, 1));
    Step(0.1);
    EXPECT_EQ(eyes->GetSprite(), open);

    animator->SetBool("IsPlay", false);
    Step(0.1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    // A parameter that was never defined reads as false.
    EXPECT_FALSE(animator->GetBool("Unknown"));
}

TEST_F(FrameAnimatorTest, EventsCallMethodsByNameEachTimeTheyArePassed) {
    animator->SetBool("IsPlay", true);
    Step(0.05);  // enters Blink, whose time counts from this frame on
    EXPECT_EQ(sound->plays, 0);
    // Blink reaches 0.1 s, exactly the time of the sword event, so an event on the boundary of a
    // step counts as passed.
    Step(0.05);
    EXPECT_EQ(sound->plays, 1);
    Step(0.1, 2);
    EXPECT_EQ(sound->said, "x");
    // Goes from 0.3 s to 0.7 s, across the loop's end at 0.4 s. The events of the second round
    // fall at 0.5 s and 0.7 s, so each fires once more and neither is lost or doubled at the wrap.
    Step(0.1, 4);  // one more loop of 0.4 s
    EXPECT_EQ(sound->plays, 2);
    EXPECT_EQ(sound->said, "xx");
}

TEST_F(FrameAnimatorTest, SpeedZeroHoldsAndPlaybackModeStopsTheUpdate) {
    animator->SetBool("IsPlay", true);
    Step(0.1, 2);
    float held = lid->AnchoredPosition().y;
    animator->SetSpeed(0);
    Step(0.1, 3);
    EXPECT_EQ(lid->AnchoredPosition().y, held);
    animator->SetSpeed(1);

    // IsPlay turns false during playback mode, which would normally lead back to Idle. The change
    // waits until playback stops.
    animator->StartPlayback();
    animator->SetBool("IsPlay", false);
    Step(0.1, 5);
    EXPECT_EQ(animator->CurrentState(), "Blink");  // no transitions either
    EXPECT_EQ(lid->AnchoredPosition().y, held);
    // Poses the objects at once, without a step: 40 * 0.2 / 0.4 = 20.
    animator->SetPlaybackTime(0.2f);
    EXPECT_NEAR(lid->AnchoredPosition().y, 20, 1e-4);
    animator->StopPlayback();
    // The parameter set during playback takes effect in this first ordinary step.
    Step(0.1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(FrameAnimatorTest, DisabledAnimatorDoesNotRunAndReenablingStartsOver) {
    animator->SetBool("IsPlay", true);
    Step(0.1, 2);
    animator->SetEnabled(false);
    float held = lid->AnchoredPosition().y;
    Step(0.1, 2);
    EXPECT_EQ(lid->AnchoredPosition().y, held);
    animator->SetEnabled(true);
    // Enabling goes back to the default state immediately, before any step. IsPlay is still true,
    // so the next step leaves for Blink again.
    EXPECT_EQ(animator->CurrentState(), "Idle");
    Step(0.1);
    EXPECT_EQ(animator->CurrentState(), "Blink");  // the parameter kept its value
}

TEST_F(FrameAnimatorTest, BuiltInCodeAndEventWithoutReceiverIsLogged) {
    testing::LogCapture log;
    GameObject* plain = GameObject::Create("Plain");
    plain->SetActive(false);  // wakes once its definition is complete
    auto* a = plain->AddComponent<FrameAnimator>();
    AnimClip clip;
    clip.name = "Odd";
    clip.length = 0.2f;
    // At 0.1 s in a clip of 0.2 s, so the single step below passes it. No component on the object
    // offers a method of this name.
    clip.events.push_back({0.1f, "NoSuchMethod", nullptr});
    a->m_Clips.push_back(clip);
    a->m_States.push_back({"Odd", "Odd", 1});
    plain->SetActive(true);
    // The default state was not set, yet the only state is current as soon as the object wakes.
    EXPECT_EQ(a->CurrentState(), "Odd");
    Step(0.1);
    EXPECT_TRUE(log.Has(LogKind::Warning, "Animation event 'NoSuchMethod' has no receiver"));
}

}  // namespace
}  // namespace tessaly
