/*
 * Tests what the levels share through LevelBase: the static dialogue numbers, calling level
 * methods by name, the step flags, reading chat rows, and the endings. An ending goes through
 * GetAchieve, Success, Failed or TimeFinish, which block input or wait, then run a callback or
 * show the result screen, which closes the level. Progress is written to saved data that outlives
 * a level, so the loops can open a level again and see what an earlier play left. Those that go
 * through several endings also put the result screen and the input block back by hand.
 */
#include <gtest/gtest.h>

#include "engine/tween/TransformTweens.h"
#include "levelengine/Asides.h"
#include "levelengine/NewAchievementHint.h"
#include "levelengine/SetPaintingChat.h"
#include "tests/levelengine/LevelEngineFixture.h"
#include "tests/support/LogCapture.h"

namespace tessaly::testing {
namespace {

class LevelBaseTest : public LevelEngineTest {};

TEST_F(LevelBaseTest, InitResetsTheSharedDialogueStateAndAllocatesTheSteps) {
    // Values no fresh level would have, so the checks below can only pass if opening the level
    // really resets them.
    LevelBase::chatNumber = 1234;
    LevelBase::choiceNumber = 77;
    FixtureLevel* level = OpenLevel("L50", 50);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(LevelBase::chatNumber, 1000);
    EXPECT_EQ(LevelBase::choiceNumber, 10);
    EXPECT_EQ(level->m_Steps, std::vector<bool>(3, false));
    EXPECT_EQ(level->m_WindowGame.Get(), game);
    EXPECT_EQ(level->m_Trans.Get(), &level->Transform());
}

TEST_F(LevelBaseTest, OperationSplitsTheStringAndCallsTheLevelMethodByName) {
    FixtureLevel* level = OpenLevel("L51", 51);
    // The string is split at underscores: the first part names the method, the second is its
    // argument and later parts are dropped, so SetL51Tap_2_3 passes 2. With no second part the
    // argument is empty. An empty string or an unknown name calls nothing.
    struct Case {
        std::string parameter;
        std::vector<std::string> calls;
    } cases[] = {
        {"SetL51Tap_1", {"SetL51Tap:1"}},
        {"SetL51Tap", {"SetL51Tap:"}},
        {"SetL51Tap_2_3", {"SetL51Tap:2"}},
        {"SetL51Key_", {"SetL51Key"}},
        {"", {}},
        {"NoSuchMethod_1", {}},
    };
    for (const Case& c : cases) {
        // The record belongs to the level, which all cases share, so it is emptied before each
        // one.
        level->operations.clear();
        level->Operation(c.parameter);
        EXPECT_EQ(level->operations, c.calls) << c.parameter;
    }
    // The dictionary keeps an entry for each name that was looked up, even one with no method
    // behind it, but none for an empty string.
    EXPECT_TRUE(level->m_OperationDic.contains("SetL51Tap"));
    EXPECT_TRUE(level->m_OperationDic.contains("NoSuchMethod"));
    EXPECT_FALSE(level->m_OperationDic.contains(""));
}

TEST_F(LevelBaseTest, StepNowReadsTheFirstOpenStepAndWritingSavesTheStepKey) {
    FixtureLevel* level = OpenLevel("L51", 51);
    EXPECT_EQ(static_cast<int>(level->m_StepNow), 0);
    // Writing n sets flag n instead of storing n, and reading gives the index of the first flag
    // still unset. Writing 0 and then 2 therefore reads back as 1.
    level->m_StepNow = 0;
    level->m_StepNow = 2;
    EXPECT_EQ(static_cast<int>(level->m_StepNow), 1);  // flags (true, false, true)
    EXPECT_EQ(Saved(AppConst::GameInfoFile, "L51H2"), "True");
    level->m_StepNow = 1;
    EXPECT_EQ(static_cast<int>(level->m_StepNow), 2);  // all reached: the last index
    {
        LogCapture log;
        // With three steps the valid indices are 0 to 2, so 3 logs an error instead of setting a
        // flag.
        level->m_StepNow = 3;  // outside the level's steps: refused
        EXPECT_TRUE(log.Has(LogKind::Error, "outside"));
    }
    // Init allocates the flags from m_StepMax, so it has to run again after the change. With no
    // steps at all, reading gives -1.
    level->m_StepMax = 0;
    level->Init();
    EXPECT_EQ(static_cast<int>(level->m_StepNow), -1);
}

TEST_F(LevelBaseTest, RefreshChatInfoReadsTheCellsAndTheSpeakerNumber) {
    FixtureLevel* level = OpenLevel("L50", 50);
    struct Case {
        int number;
        int roleID;
        int posID;
        std::string expression, choice, operation;
    } cases[] = {
        {1000, 0, 0, "", "", ""},
        {1003, 1, 1, "0,QuestionMark", "", ""},
        {1006, 0, 0, "", "L50C10", "Aside2"},
        {1020, -1, 0, "", "", ""},
    };
    for (const Case& c : cases) {
        LevelBase::chatNumber = c.number;
        ASSERT_TRUE(level->RefreshChatInfo());
        EXPECT_EQ(level->roleID, c.roleID) << c.number;
        EXPECT_EQ(level->posID, c.posID) << c.number;
        EXPECT_EQ(level->expressionID, c.expression) << c.number;
        EXPECT_EQ(LevelBase::chatChoiceID, c.choice) << c.number;
        EXPECT_EQ(level->chatOperationID, c.operation) << c.number;
    }
    LevelBase::chatNumber = 1000;
    level->RefreshChatInfo();
    EXPECT_EQ(level->chatTxt, "Morning. The kettle is singing again.");
    // A variant portrait id parses up to the underscore.
    GameDataManager::GetData(DataFile::Chat, "L50W1000")[2] = "Role12_1";
    level->RefreshChatInfo();
    EXPECT_EQ(level->roleID, 12);
    LogCapture log;
    // No row exists for this number. The key looked up is the level name, W and the number, which
    // is why the log names L50W999.
    LevelBase::chatNumber = 999;
    EXPECT_FALSE(level->RefreshChatInfo());
    EXPECT_TRUE(log.Has(LogKind::Error, "L50W999"));
    EXPECT_EQ(level->roleID, 12);  // the fields stay as they were
}

TEST_F(LevelBaseTest, RoleColourTable) {
    FixtureLevel* level = OpenLevel("L50", 50);
    Color c0 = level->HexaToColor(0);
    EXPECT_FLOAT_EQ(c0.r, 1.0f);
    EXPECT_FLOAT_EQ(c0.g, 0xF9 / 255.0f);
    EXPECT_FLOAT_EQ(c0.b, 0xDC / 255.0f);
    EXPECT_FLOAT_EQ(c0.a, 0.8f);
    // The table has 25 entries, so 24 is the last index, and it has the same colour as entry 6.
    EXPECT_EQ(level->HexaToColor(24), level->HexaToColor(6));
    EXPECT_FLOAT_EQ(level->HexaToColor(24).r, 0xEC / 255.0f);
    EXPECT_EQ(level->chatBGColor.size(), 25u);
}

// A chat level (icon digit 1) and a puzzle level (icon digit 0), each won first and then again.
TEST_F(LevelBaseTest, GetAchieveFirstAndSecondTime) {
    struct Case {
        const char* level;
        int index;
        bool puzzle;
    } cases[] = {{"L50", 0, false}, {"L51", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The first play leaves the achievement in the saved data, and that alone makes the second
        // one count as a win seen before.
        for (int play = 0; play < 2; ++play) {
            SCOPED_TRACE(play == 0 ? "first" : "second");
            FixtureLevel* level = OpenLevel(c.level, 50);
            level->m_windowTop = top;
            // Read before the win, because the battery goes up by 5 only for the first win with
            // index 0; the other plays must leave it as it was.
            const std::string before = Battery();
            int followUps = 0;
            LogCapture log;
            level->GetAchieve(c.index, [&] { ++followUps; });
            EXPECT_TRUE(InputBlocked());
            const std::string key = std::string(c.level) + "A" + std::to_string(c.index);
            EXPECT_EQ(Saved(AppConst::GameInfoFile, key), "True");
            const bool first = play == 0;
            EXPECT_EQ(log.Has(LogKind::Info, "获得成就：" + std::to_string(c.index)), first);
            EXPECT_EQ(Battery(),
                      first && c.index == 0 ? std::to_string(std::stoi(before) + 5) : before);
            // The banner appears only for a first win on a chat level. The icon on the top window
            // depends on the kind of level alone and is enabled for the puzzle level on both
            // plays.
            auto* banner = level->GetGameObject()->GetComponentInChildren<NewAchievementHint>();
            EXPECT_EQ(banner != nullptr, first && !c.puzzle);
            Image* icon = top->m_Achievements[static_cast<size_t>(c.index)].Get();
            EXPECT_EQ(icon->Enabled(), c.puzzle);
            if (first && !c.puzzle) {
                EXPECT_EQ(banner->achievementText->GetText(), "Kettle maestro");
                EXPECT_EQ(banner->m_TitleText->GetText(), "New achievement");
            }
            // Follow-up: 4.5 s after a new banner, 2 s after a win seen before, never for a
            // new win of a puzzle level.
            double delay = first ? (c.puzzle ? -1 : 4.5) : 2.0;
            // The callback is bracketed by 0.05 s on each side: for 4.5 s it must not have run at
            // 4.45 s and must have run once at 4.55 s.
            if (delay > 0) {
                Wait(delay - 0.05);
                EXPECT_EQ(followUps, 0);
                Wait(0.1);
                EXPECT_EQ(followUps, 1);
            } else {
                // Longer than the 4.5 s of the slowest follow-up, so a callback that was merely
                // late would be caught.
                Wait(6);
                EXPECT_EQ(followUps, 0);
            }
            game->CloseLevelNow();
            Frames(1);
            // The win leaves the loading background blocking input, and closing the level is not
            // relied on to lift it, so it is cleared here for the next play.
            uiRoot->m_LoadingBG->SetRaycastTarget(false);
        }
    }
}

TEST_F(LevelBaseTest, ASecondEndingWhileOneIsUnderWayIsIgnored) {
    FixtureLevel* level = OpenLevel("L50", 50);
    int first = 0, second = 0;
    level->GetAchieve(0, [&] { ++first; });
    level->GetAchieve(1, [&] { ++second; });
    // The second call is dropped as a whole: its achievement is not saved and its callback does
    // not run.
    EXPECT_NE(Saved(AppConst::GameInfoFile, "L50A1"), "True");
    Wait(5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);

    LogCapture log;
    int results = 0;
    // Success is still accepted once the achievement's follow-up has run. Failed comes while
    // Success is waiting and is ignored, even though its delay of 0.1 s would end before the 0.5 s
    // of Success.
    level->Success(1, 1, 0.5f, [&] { ++results; });
    level->Failed(0, 0, 0.1f, [&] { ++results; });
    Wait(1);
    EXPECT_EQ(results, 1);
    EXPECT_TRUE(log.Has(LogKind::Info, "成功"));
    EXPECT_FALSE(log.Has(LogKind::Info, "失败"));
}

TEST_F(LevelBaseTest, SuccessUnlocksOnlyTheFurthestRegularLevel) {
    // The saved number goes up by one only when the level just won is the one it names: 5 with 5
    // saved gives 6, while 5 with 7 saved leaves 7. Levels 39 and 41 unlock nothing further, and
    // an empty value counts as 0, so winning level 0 gives 1.
    struct Case {
        int levelIndex;
        const char* levelNow;
        const char* expected;
    } cases[] = {{5, "5", "6"}, {5, "7", "7"}, {39, "39", "39"}, {41, "41", "41"}, {0, "", "1"}};
    for (const Case& c : cases) {
        GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeyLevelNow,
                                          c.levelNow);
        FixtureLevel* level = OpenLevel("L50", c.levelIndex);
        level->Success(1, 1, 0);
        // Checked with no frame in between, so the unlock must happen inside the Success call and
        // not when the result appears.
        EXPECT_EQ(Saved(AppConst::GameGlobalFile, AppConst::KeyLevelNow), c.expected)
            << c.levelIndex;
        // Lets the ending with its delay of 0 run its course before the level is closed.
        Frames(5);
        game->CloseLevelNow();
        Frames(1);
    }
}

TEST_F(LevelBaseTest, SuccessAndFailedWaitThenShowTheResultAndRunTheCallback) {
    struct Case {
        bool success;
        const char* line;
    } cases[] = {{true, "成功"}, {false, "失败"}};
    for (const Case& c : cases) {
        FixtureLevel* level = OpenLevel("L51", 51);
        level->m_windowTop = top;
        // Plays the part of the running level timer. A turn of 45 s could not end by itself during
        // the test, so if it is no longer alive, the ending stopped it.
        Tween timer = TweenRotate(*top->m_PointerTrans, {0, 0, -360}, 45, RotateMode::By);
        // Becomes empty when the level is destroyed, so the closing can be checked without
        // touching a level that is gone.
        Ref<FixtureLevel> ref(level);
        int callbacks = 0;
        LogCapture log;
        if (c.success)
            level->Success(1, 1, 1.0f, [&] { ++callbacks; });
        else
            level->Failed(0, 0, 1.0f, [&] { ++callbacks; });
        EXPECT_TRUE(InputBlocked());
        EXPECT_FALSE(timer.IsAlive());  // the level timer stopped
        // The result must not show 0.95 s into the 1 s delay, and must be there by 1.15 s, with
        // the callback run exactly once.
        Wait(0.95);
        EXPECT_FALSE(log.Has(LogKind::Info, c.line));
        Wait(0.2);  // the capture, then one frame later the result
        EXPECT_TRUE(log.Has(LogKind::Info, c.line));
        EXPECT_EQ(callbacks, 1);
        EXPECT_TRUE(result->GetGameObject()->ActiveSelf());
        Frames(1);
        EXPECT_FALSE(ref);  // the result screen closed the level
        // The result screen and the input block outlive the level, so they are put back before the
        // second case, which checks both again.
        result->GetGameObject()->SetActive(false);
        uiRoot->m_LoadingBG->SetRaycastTarget(false);
    }
}

TEST_F(LevelBaseTest, AResultWhoseLevelWasClosedMeanwhileNeverShows) {
    FixtureLevel* level = OpenLevel("L50", 50);
    int callbacks = 0;
    level->Failed(0, 0, 1.0f, [&] { ++callbacks; });
    // Lets the wait get under way, so the level is closed in the middle of it. The 2 s afterwards
    // go well past the 1 s delay, when the result would have been due.
    Frames(2);
    game->CloseLevelNow();
    Wait(2);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(result->GetGameObject()->ActiveSelf());
}

TEST_F(LevelBaseTest, TimeFinishFailsWithoutAchievementAfterOneAndAHalfSeconds) {
    FixtureLevel* level = OpenLevel("L51", 51);
    LogCapture log;
    level->TimeFinish();
    // Running out of time ends the level as a failure after 1.5 s, so the log is checked at 1.45 s
    // and again at 1.65 s.
    Wait(1.45);
    EXPECT_FALSE(log.Has(LogKind::Info, "失败"));
    Wait(0.2);
    EXPECT_TRUE(log.Has(LogKind::Info, "失败"));
    EXPECT_NE(Saved(AppConst::GameInfoFile, "L51A0"), "True");
}

TEST_F(LevelBaseTest, OnCloseStopsTheLevelTimerAndHides) {
    FixtureLevel* level = OpenLevel("L51", 51);
    Tween timer = TweenRotate(*top->m_PointerTrans, {0, 0, -360}, 45, RotateMode::By);
    level->OnClose();
    // Both checks follow with no frame in between, so OnClose has to stop the tween and hide the
    // level itself.
    EXPECT_FALSE(timer.IsAlive());
    EXPECT_FALSE(level->GetGameObject()->ActiveSelf());
}

TEST_F(LevelBaseTest, LoadPrefabAndLoadAsideMakeAWidgetOnceAndKeepItSecondToLast) {
    FixtureLevel* level = OpenLevel("L50", 50);
    Ref<SetPaintingChat> chat;
    SetPaintingChat* made = level->LoadPrefab(chat, "SetPaintingChat");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_LevelName, "L50");
    EXPECT_EQ(made->GetGameObject()->Name(), "SetPaintingChat(Clone)");
    const int children = static_cast<int>(level->GetGameObject()->ChildCount());
    // Counting from 0, children - 2 is the second to last place, so one sibling stays after the
    // widget.
    EXPECT_EQ(made->GetGameObject()->SiblingIndex(), children - 2);
    made->Init();
    EXPECT_EQ(LevelBase::chatNumber, 1000);
    Wait(0.2);
    Tap(made->clickTrigger->GetGameObject());
    EXPECT_EQ(LevelBase::chatNumber, 1001);
    // Again: the same widget, its Init run again (the line at the chat number shown again).
    EXPECT_EQ(level->LoadPrefab(chat, "SetPaintingChat"), made);
    EXPECT_EQ(LevelBase::chatNumber, 1001);
    EXPECT_EQ(made->texts[0]->GetText(), "It only knows one song.");

    Ref<BottomAside> aside;
    BottomAside* panel = level->LoadAside(aside, "BottomAside");
    ASSERT_NE(panel, nullptr);
    // Moved out of place on purpose, so the next LoadAside has to bring the panel back to second
    // to last.
    panel->GetGameObject()->SetAsFirstSibling();
    LevelBase::chatNumber = 1020;
    EXPECT_EQ(level->LoadAside(aside, "BottomAside"), panel);
    // Unlike LoadPrefab, which runs Init again on a widget it already has, LoadAside only returns
    // the panel and puts it in its place.
    EXPECT_EQ(LevelBase::chatNumber, 1020);  // no Init: the chat number stays
    EXPECT_EQ(panel->GetGameObject()->SiblingIndex(),
              static_cast<int>(level->GetGameObject()->ChildCount()) - 2);
}

}  // namespace
}  // namespace tessaly::testing
