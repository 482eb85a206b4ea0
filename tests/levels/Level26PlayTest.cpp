// Level 26 played on the built packs: the dormitory opening, then the horror escape room with
// its pop-ups, the keypad and the door, to each ending and the timer's failure, and its blows
// on a wide screen.

#include "framework/LanguageManager.h"
#include "levels/Level26.h"
#include "tests/levels/LevelPlayFixture.h"
#include "tests/support/OnScreen.h"

namespace tessaly::testing {
namespace {

class Level26PlayTest : public LevelPlayTest {
protected:
    void StartInRoom() {
        m_Level26 = Start<Level26>(26);
        ASSERT_TRUE(m_Level26);
        TapThroughOpening();
    }
    // Opens the keypad and keys in the digits, one key at a time.
    void Key(const std::string& digits) {
        if (!m_Level26->inputBG->LocalScale().x) {
            ASSERT_TRUE(TapScene("Computer", 0.3));
        }
        for (char d : digits) ASSERT_TRUE(TapScene(std::string("Keypad/Pad/Key") + d));
    }
    void Enter() { ASSERT_TRUE(TapScene("Keypad/Pad/KeyEnter", 0.3)); }
    void TakeHalfKey() { ASSERT_TRUE(TapScene("Skull", 0.7)); }
    bool KeypadOpen() const { return m_Level26->inputBG->LocalScale().x > 0.5f; }

    Ref<Level26> m_Level26;
};

struct Route {
    const char* name;
    const char* code;  // keyed in before the door; empty: none
    bool useKey;
    int ending;  // -1: a failure without achievement
};

class Level26RouteTest : public Level26PlayTest, public ::testing::WithParamInterface<Route> {};

TEST_P(Level26RouteTest, EndsWithItsAchievementAndOneResult) {
    const Route& r = GetParam();
    StartInRoom();
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    if (r.useKey) TakeHalfKey();
    if (*r.code) {
        Key(r.code);
        Enter();
    }
    if (r.useKey) {
        ASSERT_TRUE(UseItem("L26Key2", "LockTarget"));
    }
    if (r.ending == -1) Wait(m_Level26->m_Time);
    ASSERT_TRUE(Ended());
    const bool success = r.ending == 0;
    EXPECT_EQ(ExpectOneResult(11), success);
    ExpectEndingSaved("L26", r.ending);
    EXPECT_EQ(Global(AppConst::KeyBattery), success ? "95" : "90");
    EXPECT_EQ(Global(AppConst::KeyLevelNow), success ? "27" : "26");
}

INSTANTIATE_TEST_SUITE_P(Routes, Level26RouteTest,
                         ::testing::Values(Route{"TheCoffeeOrderOpensTheDoor", "8365", true, 0},
                                           Route{"TheCountOfTheRoomOpensTheDoor", "7294", true, 0},
                                           Route{"TheRoomNumberIsTheClown", "4603", false, 1},
                                           Route{"HalfAKeyWithoutACodeWakesTheZombie", "", true, 2},
                                           Route{"TimeRunsOut", "", false, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// On a wide screen the room is stretched to it: Dot still kicks the door where it is and
// punches the clown in its hatch, and the pair that leaves through the door leaves the screen.
struct WideBlow {
    const char* name;
    const char* code;
    bool useKey;
    const char* pose;
    const char* target;
};

class Level26WideTest : public Level26PlayTest, public ::testing::WithParamInterface<WideBlow> {};

TEST_P(Level26WideTest, TheBlowLandsOnItsTarget) {
    const WideBlow& b = GetParam();
    Screen::Set(1280, 720, 96);
    StartInRoom();
    if (b.useKey) TakeHalfKey();
    Key(b.code);
    Enter();
    if (b.useKey) {
        ASSERT_TRUE(UseItem("L26Key2", "LockTarget"));
    }
    GameObject* pose = m_Level26->GetGameObject()->Find(b.pose);
    GameObject* target = m_Level26->GetGameObject()->Find(b.target);
    ASSERT_TRUE(pose && target);
    ASSERT_TRUE(WaitUntil([pose] { return pose->ActiveSelf(); }, 8));
    // They overlap as at the reference shape (the fist over a fifth of the clown).
    const Rect blow = ScreenRectOf(pose->Transform()), aim = ScreenRectOf(target->Transform());
    const float smaller = std::min(blow.width * blow.height, aim.width * aim.height);
    EXPECT_GT(SharedArea(blow, aim), smaller / 10);
    if (!b.useKey) return;
    Wait(2);  // through the door and away
    for (const char* walker : {"Pip", "Dot"}) {
        GameObject* go = m_Level26->GetGameObject()->Find(walker);
        ASSERT_NE(go, nullptr);
        EXPECT_LT(ScreenRectOf(go->Transform()).xMax(), 0) << walker;
    }
}

INSTANTIATE_TEST_SUITE_P(Blows, Level26WideTest,
                         ::testing::Values(WideBlow{"TheKick", "8365", true, "DotKick", "DoorOpen"},
                                           WideBlow{"ThePunch", "4603", false, "DotPunch",
                                                    "ClownKO"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Level26PlayTest, TheKeypadTakesFourDigitsAndKeepsAWrongCode) {
    StartInRoom();
    Key("7");
    EXPECT_EQ(m_Level26->Code(), "7");
    ASSERT_TRUE(TapScene("Keypad/Pad/KeyBack"));
    ASSERT_TRUE(TapScene("Keypad/Pad/KeyBack"));  // on an empty display: only the key sound
    EXPECT_EQ(m_Level26->Code(), "");
    Key("123");
    Enter();  // three digits: nothing
    EXPECT_TRUE(KeypadOpen());
    Key("45");  // the fifth digit is refused
    EXPECT_EQ(m_Level26->Code(), "1234");
    Enter();  // neither the trap nor a good code: the digits stay, the keypad stays open
    EXPECT_EQ(m_Level26->Code(), "1234");
    EXPECT_TRUE(KeypadOpen());
    EXPECT_FALSE(Ended());
    EXPECT_FALSE(m_Level26->isSuccess);
    // A tap beside the pop-up lands on the close area behind it, which closes it.
    const Vector2 beside = RectTransformUtility::ScreenCenterOf(m_Level26->inputBG->Transform()) -
                           Vector2{static_cast<float>(Screen::Width()) * 0.45f, 0};
    TapAt(beside);
    Wait(0.4);
    EXPECT_FALSE(KeypadOpen());
    EXPECT_FALSE(m_Level26->colseTrigger->RaycastTarget());
}

TEST_F(Level26PlayTest, AGoodCodeUnlocksOnceAndTheComputerStaysShut) {
    StartInRoom();
    Key("8365");
    Enter();
    EXPECT_TRUE(m_Level26->isSuccess);
    EXPECT_EQ(Info("L26H1"), "True");
    EXPECT_FALSE(KeypadOpen());
    Wait(1);
    EXPECT_TRUE(m_Level26->noticeBG->ActiveSelf());
    // The keypad cannot be opened again.
    EXPECT_FALSE(Tappable(Scene("Computer")));
    EXPECT_FALSE(Ended());
}

TEST_F(Level26PlayTest, TheNotesGiveTheCodes) {
    // The room's notes carry what a player needs: the trap is the room number on the door note,
    // the cup's order number is a good code (the other is the count the wall note asks for).
    StartInRoom();
    LanguageManager* texts = LanguageManager::Instance();
    EXPECT_NE(texts->GetLanguage("L26DoorNote").find(Level26::kTrapCode), std::string::npos);
    EXPECT_NE(texts->GetLanguage("L26Coffee").find(Level26::kCoffeeCode), std::string::npos);
    for (const char* note :
         {"CoffeePop/Paper/Text", "NotePop/Paper/Text", "DoorNotePop/Paper/Text"})
        EXPECT_FALSE(Scene(note)->GetComponent<Text>()->GetText().empty()) << note;
    ASSERT_TRUE(TapScene("DoorNote", 0.4));
    EXPECT_GT(m_Level26->doorNote->LocalScale().x, 0.9f);
}

}  // namespace
}  // namespace tessaly::testing
