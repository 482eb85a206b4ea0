// The firework burst loop on its own: one cycle's rise, flash, burst and fade, fresh colours
// every cycle, one loop per firework however often it is set off, and the end of every loop
// with the level that owns it.

#include "levelengine/FireworkBursts.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

namespace tessaly {
namespace {

class FireworkBurstsTest : public ::testing::Test {
protected:
    FireworkBurstsTest() {
        RegisterUiTypes();
        RegisterEaseNames();
        UiSystem::Install(world);
        Random::Seed(39);
    }

    // A firework as the templates hold it: hidden, its rocket resting at local y 40, the flash
    // clear, the burst hidden at a quarter of its size.
    RectTransform& MakeFirework(const char* name) {
        GameObject* fw = GameObject::Create(name, level);
        for (const char* part : {"Rocket", "Flash", "Burst"}) {
            GameObject* child = GameObject::Create(part, fw);
            child->AddComponent<Image>()->SetColor({1, 1, 1, 0});
        }
        fw->Child(0)->Transform().SetLocalPosition({0, 40, 0});
        fw->Child(2)->Transform().SetLocalScale({0.25f, 0.25f, 1});
        fw->Child(2)->SetActive(false);
        fw->SetActive(false);
        return fw->Transform();
    }
    static Image& Part(RectTransform& fw, size_t i) {
        return *fw.GetGameObject()->Child(i)->GetComponent<Image>();
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world.Step(1.0 / 60);
    }

    World world;
    GameObject* level = GameObject::Create("Level");
    FireworkBursts bursts{*level, false};
};

TEST_F(FireworkBurstsTest, ACycleRisesFlashesBurstsFadesAndStartsAgainInNewColours) {
    RectTransform& fw = MakeFirework("Firework");
    Image& rocket = Part(fw, 0);
    Image& flash = Part(fw, 1);
    Image& burst = Part(fw, 2);
    ASSERT_TRUE(bursts.SetOff(fw));
    EXPECT_TRUE(fw.GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(rocket.Transform().LocalPosition().y, FireworkBursts::kRocketStartY);
    EXPECT_FLOAT_EQ(rocket.GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(flash.GetColor().a, 0.0f);
    for (Image* part : {&rocket, &flash, &burst})
        for (float channel : {part->GetColor().r, part->GetColor().g, part->GetColor().b}) {
            EXPECT_GE(channel, 130.0f / 255);
            EXPECT_LE(channel, 254.0f / 255);
        }
    const Color first = rocket.GetColor();

    Run(0.55);
    EXPECT_NEAR(rocket.Transform().LocalPosition().y, 40.0f, 0.01) << "risen to its rest";
    Run(0.25);  // 0.8 s: the rocket has faded in 0.2 s, the flash is on its way up
    EXPECT_FLOAT_EQ(rocket.GetColor().a, 0.0f);
    EXPECT_GT(flash.GetColor().a, 0.2f);
    EXPECT_FALSE(burst.GetGameObject()->ActiveSelf());
    Run(0.3);  // 1.1 s
    EXPECT_FLOAT_EQ(flash.GetColor().a, 0.0f);
    EXPECT_TRUE(burst.GetGameObject()->ActiveSelf());
    EXPECT_GT(burst.Transform().LocalScale().x, 0.25f);
    Run(0.45);  // 1.55 s: full size, swelling and fading
    EXPECT_NEAR(burst.Transform().LocalScale().x, 1.0f, 0.05);
    Run(0.9);  // 2.45 s
    EXPECT_LT(burst.GetColor().a, 0.1f);
    EXPECT_GT(burst.Transform().LocalScale().x, 1.4f);
    Run(0.15);  // 2.6 s: gone, shrinking out of sight
    EXPECT_FALSE(burst.GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(burst.GetColor().a, 1.0f);
    Run(0.95);  // 3.55 s: the next cycle
    EXPECT_NEAR(burst.Transform().LocalScale().x, 0.25f, 0.01);
    EXPECT_FLOAT_EQ(rocket.GetColor().a, 1.0f);
    EXPECT_LT(rocket.Transform().LocalPosition().y, 40.0f);
    const Color second = rocket.GetColor();
    EXPECT_FALSE(first.r == second.r && first.g == second.g && first.b == second.b);
}

TEST_F(FireworkBurstsTest, AFireworkSetOffTwiceKeepsOneLoop) {
    RectTransform& fw = MakeFirework("Firework");
    ASSERT_TRUE(bursts.SetOff(fw));
    Run(0.3);
    const size_t once = Tweens::ActiveCount(world);
    EXPECT_FALSE(bursts.SetOff(fw));
    EXPECT_TRUE(bursts.IsBursting(fw));
    EXPECT_EQ(Tweens::ActiveCount(world), once);
    // Over several cycles the rocket keeps one rhythm: at rest from 0.5 s into each cycle.
    Run(FireworkBursts::kCycle * 2 + 0.3);
    EXPECT_NEAR(Part(fw, 0).Transform().LocalPosition().y, 40.0f, 0.01);
}

TEST_F(FireworkBurstsTest, FireworksSetOffTogetherStayInStep) {
    RectTransform& a = MakeFirework("A");
    RectTransform& b = MakeFirework("B");
    bursts.SetOff(a);
    bursts.SetOff(b);
    for (double t : {0.3, 1.0, 2.2, 3.1}) {
        Run(t);
        EXPECT_FLOAT_EQ(Part(a, 2).Transform().LocalScale().x,
                        Part(b, 2).Transform().LocalScale().x);
        EXPECT_FLOAT_EQ(Part(a, 0).Transform().LocalPosition().y,
                        Part(b, 0).Transform().LocalPosition().y);
    }
}

TEST_F(FireworkBurstsTest, TheLoopsEndWithTheirLevel) {
    RectTransform& fw = MakeFirework("Firework");
    bursts.SetOff(fw);
    Run(1.2);
    GameObject::Destroy(level);
    Run(0.1);
    EXPECT_EQ(Tweens::ActiveCount(world), 0u);
    Run(FireworkBursts::kCycle * 2);  // nothing left to run, nothing touches the gone objects
    EXPECT_EQ(Tweens::ActiveCount(world), 0u);
}

}  // namespace
}  // namespace tessaly
