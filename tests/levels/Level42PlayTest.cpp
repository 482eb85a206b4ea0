// Level 42, a hidden chat level, played through on the built packs: the birthday in the dark,
// the two knocks, the fade to the party and its bubbles, and the tap after the "Success" line;
// a line at the party whose id ends nothing gives the tap back to the bubbles.

#include "levels/Level42.h"
#include "tests/levels/LevelPlayFixture.h"

namespace tessaly::testing {
namespace {

class Level42PlayTest : public LevelPlayTest {
protected:
    void Start() {
        SaveBefore(AppConst::GameGlobalFile, AppConst::KeyLevelNow, "39");
        SaveBefore(AppConst::GameGlobalFile, "L42", "True");
        GameDataManager::Reset();
        Boot();
        m_Level42 = dynamic_cast<Level42*>(Open(42));
        ASSERT_TRUE(m_Level42);
        SetSceneTaps({"FinalBG/ClickTrigger"});
    }
    // Taps the dialogue on until the party's first bubble takes taps.
    void PlayToTheParty() {
        for (int tap = 0; tap < 200 && !PartyTaps(); ++tap) {
            if (GameObject* area = TapArea()) Tap(*area);
            Wait(0.3);
        }
        ASSERT_TRUE(PartyTaps()) << "the party never came";
    }
    bool PartyTaps() const {
        return m_Level42->AtTheParty() && Tappable(m_Level42->clickTrigger->GetGameObject());
    }
    void TapTheParty() {
        Tap(*m_Level42->clickTrigger->GetGameObject());
        Wait(0.3);
    }

    Ref<Level42> m_Level42;
};

TEST_F(Level42PlayTest, ThePartyEndsOnTheTapAfterItsLastLine) {
    Start();
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    PlayToTheParty();
    // The party's first line, in Ned's bubble: no bubble before it, so only it grew.
    EXPECT_EQ(LevelBase::chatNumber, 1015);
    EXPECT_FLOAT_EQ(m_Level42->chatBG[1]->LocalScale().x, 1.0f);
    EXPECT_EQ(m_Level42->Chat().lastChat.Get(), nullptr);
    for (int line = 1016; line <= 1019; ++line) {
        TapTheParty();
        EXPECT_EQ(LevelBase::chatNumber, line);
    }
    EXPECT_FALSE(Ended()) << "the \"Success\" line shows in a bubble first";
    TapTheParty();
    ASSERT_TRUE(Ended());
    // The banner of a first win, then the result 4.5 s later.
    Wait(4.0);
    EXPECT_EQ(ResultsShown(), 0u);
    EXPECT_EQ(ExpectOneResult(0.8), true);
    ExpectEndingSaved("L42", 0, 1);
    EXPECT_EQ(Global(AppConst::KeyBattery), "95");
    EXPECT_EQ(Global(AppConst::KeyLevelNow), "39") << "a hidden level unlocks nothing";
}

TEST_F(Level42PlayTest, APartyLineWhoseIdEndsNothingGivesTheTapBack) {
    Start();
    // A line at the party with an id the level does not know.
    DataRow& row = GameDataManager::GetData(DataFile::Chat, "L42W1016");
    ASSERT_EQ(row.size(), 8u);
    row[7] = "Wave";
    PlayToTheParty();
    TapTheParty();  // 1016, with its id
    EXPECT_EQ(LevelBase::chatNumber, 1016);
    TapTheParty();  // the id: nothing to do, the tap goes back to the bubbles
    EXPECT_EQ(LevelBase::chatNumber, 1016);
    TapTheParty();
    EXPECT_EQ(LevelBase::chatNumber, 1017) << "the bubbles go on";
    EXPECT_FALSE(Ended());
    row[7].clear();
}

}  // namespace
}  // namespace tessaly::testing
