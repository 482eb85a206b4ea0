// The shared level idioms on their own: the fades, endless loops bound to an owner, and the
// model of each level script that the content checker walks, held against the level classes.

#include "levelengine/LevelConventions.h"

#include <gtest/gtest.h>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/FrameworkTypes.h"
#include "framework/GameDataManager.h"
#include "framework/LanguageManager.h"
#include "framework/WindowName.h"
#include "levelengine/LevelBase.h"
#include "levels/LevelTypes.h"
#include "tools/check/LevelScripts.h"

namespace tessaly {
namespace {

// Steps a bare world frame by frame to time the fade, loop and bubble chat helpers, then compares
// the checker's tables with the registered types and window names. The fixture supplies an owner
// object and a transparent mask; a test starts a helper, advances game time with Run, and reads
// back the mask, the callbacks' marks or the chat state. The plain TEST cases at the end step no
// world: they register the level types where needed and walk the tables.
class LevelConventionsTest : public ::testing::Test {
protected:
    LevelConventionsTest() {
        RegisterUiTypes();
        UiSystem::Install(world);
        mask = owner->AddComponent<Image>();
        mask->SetColor({0, 0, 0, 0});
        mask->SetRaycastTarget(false);
    }
    void Run(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands just
        // under a whole number doesn't lose a step: Run(0.25) is 15 steps and Run(0.05) is 3.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world.Step(1.0 / 60);
    }

    // Members initialise in declaration order, so the world exists before the owner is created.
    // Keep it first.
    World world;
    GameObject* owner = GameObject::Create("Level");
    Image* mask = nullptr;
};

TEST_F(LevelConventionsTest, FadesDarkenHoldAndClearInOrder) {
    struct Case {
        const char* name;
        bool black;  // the black fade catches input throughout; the plain one never
    };
    for (const Case& c : {Case{"black", true}, Case{"plain", false}}) {
        SCOPED_TRACE(c.name);
        mask->SetColor({0, 0, 0, 0});
        // -1 means "not called yet"; a real callback time is never negative.
        double blackAt = -1, clearAt = -1;
        const double start = world.GameTime();
        FadeSteps steps{.onBlack = [&] { blackAt = world.GameTime() - start; },
                        .holdBlack = 1.0,
                        .onClear = [&] { clearAt = world.GameTime() - start; }};
        if (c.black)
            BlackFade(owner, *mask, std::move(steps));
        else
            PlainFade(owner, *mask, std::move(steps));
        // Read before any frame runs, so the call itself must have set the input block.
        EXPECT_EQ(mask->RaycastTarget(), c.black);
        // The three runs end at 1.1, 1.9 and 3.1 s: just after black at 1.0, inside the one-second
        // hold, and just after clear at 3.0.
        Run(1.1);
        EXPECT_NEAR(blackAt, 1.0, 0.05);
        EXPECT_FLOAT_EQ(mask->GetColor().a, 1.0f);
        Run(0.8);
        EXPECT_FLOAT_EQ(mask->GetColor().a, 1.0f) << "held black";
        EXPECT_EQ(clearAt, -1);
        Run(1.2);
        EXPECT_NEAR(clearAt, 3.0, 0.05);
        EXPECT_FLOAT_EQ(mask->GetColor().a, 0.0f);
        EXPECT_FALSE(mask->RaycastTarget());
    }
}

TEST_F(LevelConventionsTest, AFadeAndALoopStopWithTheirOwner) {
    int loops = 0;
    bool cleared = false;
    OwnedLoop(owner, 0.5, [&] { ++loops; });
    BlackFade(owner, *mask, {.onClear = [&] { cleared = true; }});
    Run(1.2);
    EXPECT_EQ(loops, 3);  // at 0, 0.5 and 1.0 s
    GameObject::Destroy(owner);
    // A surviving loop would fire six more times here, from 1.5 to 4.0 s.
    Run(3);
    EXPECT_EQ(loops, 3);
    EXPECT_FALSE(cleared);
}

TEST_F(LevelConventionsTest, BubbleChatPopsTheSameSpeakerAndSwapsForAnother) {
    NullAudioBackend::Install();
    RegisterEaseNames();
    RegisterFrameworkTypes();
    // Only the chat table gets rows; every other table loads as an empty list. The third column is
    // the speaker, whose number picks the bubble.
    GameDataManager::LoadTablesFrom([](const std::string& asset) -> std::string {
        auto line = [](int n, const char* speaker) {
            const std::string key = "L99W" + std::to_string(n);
            return "{\"Data\":[\"" + key + "\",\"" + key + "\",\"" + speaker +
                   "\",\"\",\"0\",\"\",\"0\",\"\"]}";
        };
        if (asset == "GameData_Chat")
            return "{\"Datas\":[" + line(1001, "Role0") + "," + line(1002, "Role0") + "," +
                   line(1003, "Role2") + "]}";
        return "{\"Datas\":[]}";
    });
    LanguageManager::Instance()->InitLanguage(1);
    auto* level = owner->AddComponent<LevelBase>();
    level->m_LevelName = "L99";
    // One before the first row, because a step moves to the next line before showing it: the first
    // shows L99W1001. The level name must match the rows' key prefix.
    LevelBase::chatNumber = 1000;
    std::vector<Ref<RectTransform>> bubbles;
    std::vector<Ref<Text>> texts;
    // Bubbles are indexed by role number, so Role2 needs three of them although Role1 never
    // speaks.
    for (int i = 0; i < 3; ++i) {
        GameObject* bubble = GameObject::Create("Bubble" + std::to_string(i), owner);
        bubble->Transform().SetLocalScale({0, 0, 0});
        bubbles.emplace_back(&bubble->Transform());
        texts.emplace_back(bubble->AddComponent<Text>());
    }
    BubbleChatState state;
    auto scale = [&](int i) { return bubbles[static_cast<size_t>(i)]->LocalScale().x; };

    ASSERT_TRUE(BubbleChatStep(*level, *mask, bubbles, texts, state));
    EXPECT_FALSE(mask->RaycastTarget()) << "no second tap while the bubble moves";
    Run(0.25);
    EXPECT_TRUE(mask->RaycastTarget());
    EXPECT_FLOAT_EQ(scale(0), 1.0f);
    EXPECT_EQ(state.currentRoleID, 0);
    EXPECT_EQ(texts[0]->GetText(), level->chatTxt);

    ASSERT_TRUE(BubbleChatStep(*level, *mask, bubbles, texts, state));
    Run(0.05);
    // Three frames in, a bubble that had simply stayed open would still be at 1.
    EXPECT_LT(scale(0), 1.0f) << "the same speaker pops the bubble again from 0";
    Run(0.2);
    EXPECT_FLOAT_EQ(scale(0), 1.0f);

    ASSERT_TRUE(BubbleChatStep(*level, *mask, bubbles, texts, state));
    Run(0.25);
    EXPECT_FLOAT_EQ(scale(2), 1.0f);
    EXPECT_FLOAT_EQ(scale(0), 0.0f);
    EXPECT_EQ(state.lastChat.Get(), bubbles[0].Get());
    EXPECT_EQ(state.currentChat.Get(), bubbles[2].Get());

    // Past the last line: nothing changes and the tap area comes back.
    EXPECT_FALSE(BubbleChatStep(*level, *mask, bubbles, texts, state));
    Run(0.25);
    EXPECT_TRUE(mask->RaycastTarget());
    EXPECT_EQ(state.currentRoleID, 2);
}

TEST(LevelScriptModelTest, EveryLevelClassHasItsCheckerModelAndTheReverse) {
    RegisterLevelTypes();
    for (int i = 0; i < 44; ++i) {
        const std::string n = std::to_string(i);
        // Compares presence on both sides, so a number missing from both passes and a number on
        // one side only fails.
        EXPECT_EQ(TypeRegistry::Find("Level" + n) != nullptr,
                  tools::FindLevelScript("L" + n) != nullptr)
            << "Level" << n << " and tools/check/levels/L" << n << ".cpp come together";
    }
}

TEST(LevelScriptModelTest, TheCheckersWindowNamesAreTheGames) {
    // The enum's names start at value 1 while the table starts at index 0, hence the i + 1.
    for (size_t i = 0; i < tools::kWindowNames.size(); ++i)
        EXPECT_EQ(WindowNameText(static_cast<WindowName>(i + 1)), tools::kWindowNames[i]);
    // The value just past the table must have no name, which catches a window added to the game
    // but not to the checker.
    EXPECT_EQ(WindowNameText(static_cast<WindowName>(tools::kWindowNames.size() + 1)), "");
}

TEST(LevelScriptModelTest, TheCheckersModelNamesMethodsTheLevelsRegister) {
    RegisterLevelTypes();
    for (const tools::LevelScript& script : tools::LevelScripts()) {
        // Drops the leading letter: "L7" becomes "Level7".
        const std::string type = "Level" + std::string(script.level).substr(1);
        SCOPED_TRACE(type);
        const TypeInfo* info = TypeRegistry::Find(type);
        ASSERT_NE(info, nullptr);
        // A copy, so the ending methods can be appended without changing the shared script.
        std::vector<const char*> methods = script.methods;
        for (const auto& [method, ending] : script.sceneEndings) methods.push_back(method);
        for (const char* method : methods) {
            bool found = false;
            // Climbs the base types, so a method registered on a parent class counts as the
            // level's own.
            for (const TypeInfo* t = info; t && !found; t = t->base) found = t->FindMethod(method);
            EXPECT_TRUE(found) << method;
        }
    }
}

}  // namespace
}  // namespace tessaly
