// The bag on a slot template made in code: recipes of the open level, and a drag that the
// bag's closing ends.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "framework/GameDataManager.h"
#include "levelengine/LevelBase.h"
#include "screens/ScreenTypes.h"
#include "screens/Window_Bag.h"
#include "screens/Window_Game.h"

namespace tessaly {
namespace {

// World, level and bag are wired by hand. m_World is a member, so it exists before SetUp creates
// the objects and is still alive in TearDown.
class BagFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScreenTypes();
        // GetItem makes no slot for a name missing from this table, so an item used by a test has
        // to be listed here first.
        for (const char* n : {"Rope", "Hook", "Grapple", "Lamp"})
            GameDataManager::m_Dataes[DataFile::Items][n] = {n, "", "0"};
        m_Game = GameObject::Create("Window_Game")->AddComponent<Window_Game>();
        m_Level = GameObject::Create("L9")->AddComponent<LevelBase>();
        m_Game->m_LevelNow = m_Level;

        GameObject* bagGo = GameObject::Create("Window_Bag");
        m_Bag = bagGo->AddComponent<Window_Bag>();
        GameObject* slot = GameObject::Create("Slot", bagGo);
        slot->AddComponent<BagItem>();
        GameObject::Create("Icon", slot)->AddComponent<Image>();
        m_Bag->m_BagItemPrefab = slot;
        m_Bag->m_ContentTrans = &GameObject::Create("Content", bagGo)->Transform();
        m_Bag->m_WidnowGame = m_Game;
        slot->SetActive(false);
    }
    void TearDown() override { GameDataManager::Reset(); }

    World m_World;
    Window_Game* m_Game = nullptr;
    LevelBase* m_Level = nullptr;
    Window_Bag* m_Bag = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(BagFixture, RecipesOfTheOpenLevel) {
    // The flags tell whether each part is used up: Rope and Hook leave the bag when they make
    // Grapple, while Grapple and Lamp both stay when they make Rope.
    m_Level->m_Combinations = {
        CombinationInfo{{"Rope", "Hook"}, {true, true}, "Grapple"},
        CombinationInfo{{"Grapple", "Lamp"}, {false, false}, "Rope"},
    };
    m_Bag->GetItem("Lamp", false);
    m_Bag->GetItem("Rope", false);
    EXPECT_EQ(m_Bag->ItemNames(), (Names{"Lamp", "Rope"}));
    m_Bag->GetItem("Hook", false);
    // Rope + Hook -> Grapple, which with Lamp gives a Rope again; the second recipe does not
    // refire on that Rope, nor does the first (no Hook).
    EXPECT_EQ(m_Bag->ItemNames(), (Names{"Lamp", "Grapple", "Rope"}));
    m_Bag->DeleteItem("Rope");
    // Deleting a name the bag does not hold changes nothing, so the list below lacks only Rope.
    m_Bag->DeleteItem("Nothing");
    EXPECT_EQ(m_Bag->ItemNames(), (Names{"Lamp", "Grapple"}));
    // Names the table lacks never make a slot.
    m_Bag->GetItem("Unknown", false);
    EXPECT_EQ(m_Bag->ItemNames(), (Names{"Lamp", "Grapple"}));

    m_Game->m_LevelNow = nullptr;  // no open level: no recipe
    m_Bag->GetItem("Rope", false);
    m_Bag->GetItem("Hook", false);
    // Both parts stay, though the same pair made a Grapple above, because the recipes belong to
    // the open level.
    EXPECT_EQ(m_Bag->ItemNames(), (Names{"Lamp", "Grapple", "Rope", "Hook"}));
}

TEST_F(BagFixture, SelectionAndADragEndedByClosing) {
    m_Bag->GetItem("Rope", false);
    m_Bag->GetItem("Hook", false);
    BagItem* rope = m_Bag->m_BusyItems[0].Get();
    BagItem* hook = m_Bag->m_BusyItems[1].Get();
    m_Bag->SelectItem(rope);
    EXPECT_TRUE(m_Bag->IsSelect("Rope"));
    m_Bag->SelectItem(hook);
    EXPECT_TRUE(m_Bag->IsSelect("Hook"));
    // Selecting the selected item again clears the selection, while selecting another item moves
    // it.
    m_Bag->SelectItem(hook);
    EXPECT_FALSE(m_Bag->IsSelect("Hook"));

    m_Bag->DragStart(rope);
    EXPECT_TRUE(m_Bag->m_IsDragItemNow);
    EXPECT_FALSE(rope->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(m_Bag->m_DragFloating);
    // The raw pointer is kept because OnClose empties m_DragFloating; the image itself is only
    // disabled, so it can still be read afterwards.
    Image* picture = m_Bag->m_DragFloating.Get();
    m_Bag->OnClose();
    EXPECT_FALSE(m_Bag->m_IsDragItemNow);
    EXPECT_FALSE(m_Bag->m_DragFloating);
    EXPECT_FALSE(picture->Enabled());
    EXPECT_TRUE(rope->GetGameObject()->ActiveSelf());
    // Nothing was selected when the drag began, so this selection comes from the drag or its
    // ending, and the closed bag keeps it.
    EXPECT_TRUE(m_Bag->IsSelect("Rope"));
}

}  // namespace
}  // namespace tessaly
