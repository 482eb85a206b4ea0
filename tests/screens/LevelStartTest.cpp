// Starting a level from the list through the phone panel's fly-out: the battery text drops at
// once, the level opens (and pays) only when the panel is back at its start, input is blocked
// meanwhile, and the fly-in of every return to the list never opens a level by itself.

#include <gtest/gtest.h>

#include "tests/screens/ShellFixture.h"

namespace tessaly::testing {
namespace {

class LevelStartTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        GameObject* go = game->GetGameObject();
        GameObject* phone = Child(go, "Phone");
        phone->Transform().SetAnchoredPosition({0, -40});
        game->m_UIPhoneTrans = &phone->Transform();
        game->m_UILevelTrans = &Child(go, "LevelInfo")->Transform();
        game->Init();  // again, now with the panels: the two tweens are made
        game->OnOpen();
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    Vector2 PhoneAt() const { return game->m_UIPhoneTrans->AnchoredPosition(); }
};

TEST_F(LevelStartTest, TheLevelOpensWhenThePhoneIsBack) {
    Seconds(0.6);
    EXPECT_NEAR(PhoneAt().x, 0, 0.5);
    EXPECT_NEAR(PhoneAt().y, -40, 0.5);
    EXPECT_FALSE(game->m_LevelNow) << "the fly-in opens nothing";

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::string before = Battery();
        int lower = std::stoi(before) - 10;
        game->Btn_OpenLevelInfo(5);
        Seconds(0.3);
        EXPECT_NEAR(game->m_UILevelTrans->LocalScale().x, 1, 0.01) << "the info panel popped";
        game->Btn_Start();
        EXPECT_EQ(game->m_BatteryText->GetText(), std::to_string(lower) + "%");
        EXPECT_EQ(Battery(), before) << "nothing is paid before the level opens";
        EXPECT_TRUE(uiRoot->InputBlocked());
        Seconds(0.25);
        EXPECT_FALSE(game->m_LevelNow);
        Seconds(0.35);
        ASSERT_TRUE(game->m_LevelNow);
        EXPECT_EQ(game->m_LevelNow->m_LevelName, "L5");
        EXPECT_EQ(Battery(), std::to_string(lower));
        EXPECT_FALSE(uiRoot->InputBlocked());
        EXPECT_EQ(game->m_UILevelTrans->LocalScale().x, 0) << "the info panel is shut";

        // Home: the list flies in again and stays on the list.
        game->BackMain();
        Seconds(1);
        EXPECT_FALSE(game->m_LevelNow);
        EXPECT_EQ(Battery(), std::to_string(lower));
        EXPECT_NEAR(PhoneAt().y, -40, 0.5);
    }
}

TEST_F(LevelStartTest, OneShortTheOfferInsteadAndThePhoneStays) {
    Seconds(0.6);
    SetBattery(9);
    game->Btn_OpenLevelInfo(5);
    game->Btn_Start();
    EXPECT_EQ(DialogText(), "Watch a video for battery?");
    EXPECT_FALSE(uiRoot->InputBlocked());
    Seconds(1);
    EXPECT_FALSE(game->m_LevelNow);
    EXPECT_EQ(Battery(), "9");
    EXPECT_NEAR(PhoneAt().y, -40, 0.5);
}

// A level the packs cannot make (no LevelInfo row, so no template): its card stays open and
// says so, nothing is paid; a button without a web address says so too.
TEST_F(LevelStartTest, ACardOfALevelThatCannotBeMadeSaysSo) {
    Text* floating = uiRoot->m_FloatText.Get();
    ASSERT_NE(floating, nullptr);
    Seconds(0.6);
    const std::string before = Battery();
    game->Btn_OpenLevelInfo(7);
    Seconds(0.3);
    game->Btn_Start();
    Seconds(1);
    EXPECT_FALSE(game->m_LevelNow);
    EXPECT_EQ(Battery(), before);
    EXPECT_FALSE(uiRoot->InputBlocked());
    EXPECT_NEAR(game->m_UILevelTrans->LocalScale().x, 1, 0.01) << "the card stays open";
    EXPECT_EQ(floating->GetText(), "Damaged");

    floating->SetText("");
    game->Btn_Like();
    EXPECT_EQ(floating->GetText(), "No link") << "no store address is configured";
    floating->SetText("");
    game->Btn_MoreGame();
    EXPECT_EQ(floating->GetText(), "No link");
}

}  // namespace
}  // namespace tessaly::testing
