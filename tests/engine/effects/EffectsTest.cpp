/*
 * Steps a world by fixed times and reads back what the visual effects did to an image, a canvas
 * group or a shine band. The tests share one Mark object with an Image; effects are added to it or
 * started on it, and time moves only through Step. Expected values are therefore exact points on a
 * curve, such as half the change after half the duration.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/effects/CrossFade.h"
#include "engine/effects/ShineEffect.h"
#include "engine/effects/ToneEffect.h"
#include "engine/effects/TransitionEffect.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace tessaly {
namespace {

class EffectsTest : public ::testing::Test {
protected:
    void Step(double dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }
    // Members are built in declaration order, so the world exists before Mark is created and
    // before the image is added to it.
    World world;
    GameObject* mark = GameObject::Create("Mark");
    Image* image = mark->AddComponent<Image>();
};

TEST_F(EffectsTest, CrossFadeMovesColourChannelsOnly) {
    image->SetColor({1, 1, 1, 0.5f});
    CrossFadeColor(*image, {0, 0, 0, 1}, 0.5);
    Step(0.25);
    EXPECT_NEAR(image->GetColor().r, 0.5, 1e-4);
    // The cross-fade aims at alpha 1 while this tween takes alpha from 0.5 to 0. Ending at 0 shows
    // that the cross-fade leaves alpha alone.
    TweenFade(*image, 0.0f, 0.25).SetEase(Ease::Linear);  // alpha driven elsewhere meanwhile
    Step(0.25);
    EXPECT_EQ(image->GetColor().r, 0);
    EXPECT_EQ(image->GetColor().a, 0);

    // A new cross-fade replaces the running one.
    CrossFadeColor(*image, {1, 0, 0, 1}, 1.0);
    Step(0.5);
    // Starts halfway through the red fade and ends at the same moment it would have. Had the red
    // fade kept running, the result would not be pure blue.
    CrossFadeColor(*image, {0, 0, 1, 1}, 0.5);
    Step(0.5);
    EXPECT_EQ(image->GetColor(), Color(0, 0, 1, 0));
}

TEST_F(EffectsTest, TransitionShowsAndHidesWithItsCallback) {
    auto* group = mark->AddComponent<CanvasGroup>();
    auto* transition = mark->AddComponent<TransitionEffect>();
    transition->SetDuration(1);
    int hidden = 0;
    transition->Hide([&] { ++hidden; });
    // Half of the one second is over, so alpha is 0.5 and the callback has to wait for the end.
    Step(0.5);
    EXPECT_NEAR(group->Alpha(), 0.5, 1e-4);
    EXPECT_EQ(hidden, 0);
    Step(0.5);
    EXPECT_EQ(group->Alpha(), 0);
    EXPECT_EQ(hidden, 1);
    transition->Show();
    Step(1.0);
    EXPECT_EQ(transition->EffectFactor(), 1);
    EXPECT_EQ(group->Alpha(), 1);

    // Without a canvas group it drives the graphic's alpha up to the one it woke with.
    GameObject* plain = GameObject::Create("Plain");
    auto* img = plain->AddComponent<Image>();
    img->SetColor({1, 1, 1, 0.8f});
    auto* fade = plain->AddComponent<TransitionEffect>();
    // The factor scales the alpha the image had when the effect was added: 0.5 * 0.8 = 0.4.
    fade->SetEffectFactor(0.5f);
    EXPECT_NEAR(img->GetColor().a, 0.4f, 1e-5);
}

TEST_F(EffectsTest, ToneStrengthTintsAndKeepsAlpha) {
    image->SetColor({1, 0.5f, 1, 0.7f});
    auto* tone = mark->AddComponent<ToneEffect>();
    // The tone multiplies each colour channel at full strength: 1 * 0.5 = 0.5 for red and 0.5 *
    // 0.5 = 0.25 for green.
    tone->SetToneColor({0.5f, 0.5f, 0.5f, 1});
    EXPECT_NEAR(image->GetColor().r, 0.5f, 1e-5);
    EXPECT_NEAR(image->GetColor().g, 0.25f, 1e-5);
    // At strength 0 the image must get back its own colour, so the effect has to remember it
    // rather than multiply the shown one again.
    tone->SetEffectFactor(0);
    EXPECT_EQ(image->GetColor(), Color(1, 0.5f, 1, 0.7f));
    image->SetColor({0, 1, 0, 0.7f});  // recoloured by someone else: the new own colour
    tone->SetEffectFactor(1);
    EXPECT_EQ(image->GetColor(), Color(0, 0.5f, 0, 0.7f));
}

TEST_F(EffectsTest, ShineBandCrossesTheRectangleAndStaysInside) {
    mark->Transform().SetSizeDelta({100, 40});
    auto* shine = mark->AddComponent<ShineEffect>();
    shine->Play();
    GameObject* band = shine->Band();
    EXPECT_EQ(band->Parent(), mark);
    // Play alone does not show the band; it appears with the first step.
    EXPECT_FALSE(band->ActiveSelf());
    for (int i = 0; i < 5; ++i) {
        Step(0.1);
        ASSERT_TRUE(band->ActiveSelf()) << "frame " << i;
        RectTransform& r = band->Transform();
        EXPECT_GE(r.AnchoredPosition().x, 0);
        // The band is cut to the 100 wide rectangle, so its left edge plus its width may not pass
        // 100, apart from float rounding.
        EXPECT_LE(r.AnchoredPosition().x + r.SizeDelta().x, 100 + 1e-3f);
        EXPECT_GT(r.SizeDelta().x, 0);
    }
    Step(0.1);
    EXPECT_FALSE(band->ActiveSelf());  // past the right edge
    EXPECT_FALSE(shine->IsPlaying());

    shine->Play();
    Step(0.3);
    EXPECT_TRUE(band->ActiveSelf());
    GameObject::Destroy(mark);  // the sweep dies with its object
    // Steps on after the destroy, so a sweep that still held the band would be run here.
    Step(0.3, 3);
}

}  // namespace
}  // namespace tessaly
