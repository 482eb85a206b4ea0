// A bag item dragged and dropped on a scene target with the real pointer: the release frame
// delivers the drop before the bag's per-frame step ends the drag, so the target still sees the
// dragged item selected; the bag ends the drag in that same frame.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "levelengine/OperationGetSet.h"
#include "tests/screens/ShellFixture.h"
#include "tests/support/CaseName.h"

namespace tessaly::testing {
namespace {

class BagDropTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        level = Open(9);
        ASSERT_NE(level, nullptr);
        bag->OnOpen();
        float x = -150;
        for (const char* item : {"Rope", "Key", "Lamp"}) {
            bag->GetItem(item, false);
            // Side by side in the row (the slot container has no layout of its own here).
            bag->m_BusyItems.back()->Transform().SetAnchoredPosition({x, 0});
            x += 150;
        }
        Frames(1);
    }

    BagItem* Slot(const std::string& item) const {
        for (const Ref<BagItem>& s : bag->m_BusyItems)
            if (s && s->Info().m_ItemName == item) return s.Get();
        return nullptr;
    }
    Vector2 CenterOf(const std::string& path) const {
        GameObject* go = level->GetGameObject()->FindChild(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? RectTransformUtility::ScreenCenterOf(go->Transform()) : Vector2{};
    }
    Vector2 SlotCenter(const std::string& item) const {
        BagItem* s = Slot(item);
        EXPECT_NE(s, nullptr) << item;
        return s ? RectTransformUtility::ScreenCenterOf(s->m_Icon->Transform()) : Vector2{};
    }
    // Press on the item's slot, pull past the drag threshold, and hold over `to`, one frame
    // each.
    void DragHeld(const std::string& item, Vector2 to) {
        Vector2 from = SlotCenter(item);
        Input::FeedPointer(from, true);
        Frames(1);
        Input::FeedPointer(from + Vector2{0, 60}, true);
        Frames(1);
        Input::FeedPointer(to, true);
        Frames(1);
    }
    void Release(Vector2 at) {
        Input::FeedPointer(at, false);
        Frames(1);
    }

    ShellLevel* level = nullptr;
};

TEST_F(BagDropTest, TheDragImageFollowsLeftOfAndAboveTheFinger) {
    Vector2 over{375, 600};  // over no target
    DragHeld("Rope", over);
    ASSERT_TRUE(bag->m_IsDragItemNow);
    EXPECT_FALSE(Slot("Rope")->GetGameObject()->ActiveSelf()) << "the dragged slot is hidden";
    ASSERT_TRUE(bag->m_DragFloating);
    Vector2 at = RectTransformUtility::ScreenCenterOf(bag->m_DragFloating->Transform());
    EXPECT_NEAR(at.x - over.x, -30, 1);
    EXPECT_NEAR(at.y - over.y, 30, 1);
    EXPECT_FALSE(bag->m_DragFloating->RaycastTarget()) << "the picture must not catch the drop";
    EXPECT_EQ(bag->m_BagText->GetText(), "A rope") << "the dragged item's caption";

    Release(over);
    EXPECT_FALSE(bag->m_IsDragItemNow);
    EXPECT_FALSE(bag->m_DragFloating);
    EXPECT_TRUE(Slot("Rope")->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(bag->IsSelect("Rope"));
    EXPECT_TRUE(level->operations.empty());
}

struct DropCase {
    const char* name;
    const char* item;    // the slot dragged
    const char* target;  // "" for empty space
    std::vector<std::string> operations;
    const char* stepKey;  // saved by the target, "" for none
    std::vector<std::string> items;
    const char* selected;  // "" for none
};
void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

const DropCase kDrops[] = {
    {"the lamp on its target",
     "Lamp",
     "LampTarget",
     {"UseLamp"},
     "L9H0",
     {"Rope", "Key", "Lamp"},
     "Lamp"},
    // The target uses the rope up: deleting the dragged item ends the drag inside the drop.
    {"the rope on its target, which takes it",
     "Rope",
     "RopeTarget",
     {"UseRope"},
     "L9H1",
     {"Key", "Lamp"},
     ""},
    {"the lamp on the rope's target",
     "Lamp",
     "RopeTarget",
     {},
     "",
     {"Rope", "Key", "Lamp"},
     "Lamp"},
    {"the rope on empty space", "Rope", "", {}, "", {"Rope", "Key", "Lamp"}, "Rope"},
    // The key is a kind that is never dragged: there is no drop to take.
    {"the key is not dragged", "Key", "KeyTarget", {}, "", {"Rope", "Key", "Lamp"}, ""},
};

class BagDropCaseTest : public BagDropTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(BagDropCaseTest, ReleaseOverATarget) {
    const DropCase& c = GetParam();
    Vector2 at = *c.target ? CenterOf(c.target) : Vector2{375, 700};
    DragHeld(c.item, at);
    EXPECT_EQ(bag->m_IsDragItemNow, std::string(c.item) != "Key");
    EXPECT_TRUE(level->operations.empty()) << "nothing happens before the release";
    Release(at);

    EXPECT_EQ(level->operations, c.operations);
    for (const char* key : {"L9H0", "L9H1"}) EXPECT_EQ(Owned(key), std::string(key) == c.stepKey);
    EXPECT_EQ(bag->ItemNames(), c.items);
    EXPECT_FALSE(bag->m_IsDragItemNow);
    EXPECT_FALSE(bag->m_IsDraged);
    EXPECT_FALSE(bag->m_DragFloating);
    BagItem* selected = bag->m_SelectedItem.Get();
    EXPECT_EQ(selected ? selected->Info().m_ItemName : "", c.selected);
    for (const Ref<BagItem>& s : bag->m_BusyItems) EXPECT_TRUE(s->GetGameObject()->ActiveSelf());

    // The next press is a drag of its own again.
    if (*c.selected) {
        DragHeld(c.selected, at);
        EXPECT_TRUE(bag->m_IsDragItemNow);
        Release(at);
        EXPECT_FALSE(bag->m_IsDragItemNow);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BagDropCaseTest, ::testing::ValuesIn(kDrops),
                         CaseName<DropCase>);

// The item stays selected after a drop, so a tap on a target can use it again.
TEST_F(BagDropTest, AfterADropATapUsesTheSelectedItem) {
    Vector2 lamp = CenterOf("LampTarget");
    DragHeld("Lamp", lamp);
    Release(lamp);
    ASSERT_EQ(level->operations, std::vector<std::string>{"UseLamp"});
    Input::FeedPointer(lamp, true);
    Frames(1);
    Input::FeedPointer(lamp, false);
    Frames(1);
    EXPECT_EQ(level->operations, (std::vector<std::string>{"UseLamp", "UseLamp"}));

    // A tap on the key's slot selects it; a tap on its target uses it though it never drags.
    Vector2 keySlot = SlotCenter("Key");
    Input::FeedPointer(keySlot, true);
    Frames(1);
    Input::FeedPointer(keySlot, false);
    Frames(1);
    ASSERT_TRUE(bag->IsSelect("Key"));
    Vector2 key = CenterOf("KeyTarget");
    Input::FeedPointer(key, true);
    Frames(1);
    Input::FeedPointer(key, false);
    Frames(1);
    EXPECT_EQ(level->operations, (std::vector<std::string>{"UseLamp", "UseLamp", "UseKey"}));
}

TEST_F(BagDropTest, TapsSelectMoveAndClearTheSelection) {
    auto tap = [&](const std::string& item) {
        Vector2 at = SlotCenter(item);
        Input::FeedPointer(at, true);
        Frames(1);
        Input::FeedPointer(at, false);
        Frames(1);
    };
    auto iconScale = [&](const std::string& item) {
        return Slot(item)->m_IconTrans->LocalScale().x;
    };
    tap("Rope");
    EXPECT_TRUE(bag->IsSelect("Rope"));
    EXPECT_EQ(bag->m_BagText->GetText(), "A rope");
    EXPECT_EQ(iconScale("Rope"), 1.75f);
    tap("Lamp");
    EXPECT_TRUE(bag->IsSelect("Lamp"));
    EXPECT_EQ(bag->m_BagText->GetText(), "A lamp");
    EXPECT_EQ(iconScale("Rope"), 1.0f);
    EXPECT_EQ(iconScale("Lamp"), 1.75f);
    tap("Lamp");
    EXPECT_FALSE(bag->m_SelectedItem);
    EXPECT_EQ(bag->m_BagText->GetText(), "");
    EXPECT_EQ(iconScale("Lamp"), 1.0f);
    EXPECT_TRUE(level->operations.empty());

    // With a level's goal as the resting line, the caption goes back to it, never blank, until
    // the bag is cleared for the next level.
    bag->SetRestCaption("Light the way");
    EXPECT_EQ(bag->m_BagText->GetText(), "Light the way");
    tap("Rope");
    EXPECT_EQ(bag->m_BagText->GetText(), "A rope");
    tap("Rope");
    EXPECT_EQ(bag->m_BagText->GetText(), "Light the way");
    bag->ClearBag();
    EXPECT_EQ(bag->m_BagText->GetText(), "");
}

}  // namespace
}  // namespace tessaly::testing
