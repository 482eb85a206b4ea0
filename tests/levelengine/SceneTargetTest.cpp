/*
 * Checks which of two overlapping scene targets reacts to a tap or an item drop, and what a
 * reaction changes in the level. SetUp opens level 51 and adds a bag slot whose item the tests can
 * rename. The table test sets the bag, selection and raycast state for each case, sends the input,
 * and compares the calls recorded in level->operations. The other test calls Handle directly to
 * check the lists of graphics and objects a target shows, hides or switches for input.
 */
#include <gtest/gtest.h>

#include "levelengine/OperationGetSet.h"
#include "tests/levelengine/LevelEngineFixture.h"

namespace tessaly::testing {
namespace {

// Two scene targets of the puzzle fixture on the same spot: the upper one takes taps only and
// calls SetL51Tap with "1"; the lower one needs the item "Key", calls SetL51Key, marks step 2
// and hides the object "Flag".
class SceneTargetTest : public LevelEngineTest {
protected:
    void SetUp() override {
        level = OpenLevel("L51", 51);
        upper = level->GetGameObject()->FindChild("UpperTarget")->GetComponent<OperationGetSet>();
        lower = level->GetGameObject()->FindChild("LowerTarget")->GetComponent<OperationGetSet>();
        flag = level->GetGameObject()->FindChild("Flag");
        GameObject* slot = GameObject::Create("Slot", bag->GetGameObject());
        item = slot->AddComponent<BagItem>();
        Frames(1);
    }
    // An empty name means nothing is selected. Otherwise the one BagItem made in SetUp is renamed
    // and selected, so no further slots are needed.
    void Select(const std::string& name) {
        item->m_Info.m_ItemName = name;
        bag->m_SelectedItem = name.empty() ? nullptr : item;
    }
    // What the event system does at the release of a drag over the two targets.
    void DropOnTop() {
        // OnDrop is called on the upper target directly, without a raycast. The position is the
        // centre of that target, where the lower one lies too, so the drop can be passed on to it.
        PointerEventData e;
        e.position = RectTransformUtility::ScreenCenterOf(upper->Transform());
        e.dragging = true;
        upper->OnDrop(e);
    }

    FixtureLevel* level = nullptr;
    OperationGetSet* upper = nullptr;
    OperationGetSet* lower = nullptr;
    GameObject* flag = nullptr;
    BagItem* item = nullptr;
};

TEST_F(SceneTargetTest, TapsAndDropsWithAndWithoutTheSelectedItem) {
    enum class Act { Tap, Drop };
    // One row of the table. With upperCatches false the upper image ignores raycasts and a tap
    // reaches the lower target; dragging sets the bag's own drag flag, not the one in the event.
    // An empty operations list means nobody may act.
    struct Case {
        const char* what;
        Act act;
        std::string selected;
        bool bagOpen, dragging, upperCatches;
        std::vector<std::string> operations;
    } cases[] = {
        {"tap, nothing selected: the topmost acts",
         Act::Tap,
         "",
         false,
         false,
         true,
         {"SetL51Tap:1"}},
        {"tap with the key: still only the topmost",
         Act::Tap,
         "Key",
         false,
         false,
         true,
         {"SetL51Tap:1"}},
        {"drop of the key: passed below", Act::Drop, "Key", true, true, true, {"SetL51Key"}},
        {"drop of another item: nobody takes it", Act::Drop, "Coin", true, true, true, {}},
        {"drop with the bag open and no drag: ignored", Act::Drop, "Key", true, false, true, {}},
        {"tap on the item target with the key",
         Act::Tap,
         "Key",
         false,
         false,
         false,
         {"SetL51Key"}},
        {"tap on the item target without it", Act::Tap, "", false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one level, so the recorded calls and the flag an earlier case may have
        // hidden are put back first.
        level->operations.clear();
        flag->SetActive(true);
        Select(c.selected);
        bag->GetGameObject()->SetActive(c.bagOpen);
        bag->m_IsDragItemNow = c.dragging;
        upper->GetComponent<Image>()->SetRaycastTarget(c.upperCatches);
        if (c.act == Act::Tap)
            Tap(upper->GetGameObject());
        else
            DropOnTop();
        EXPECT_EQ(level->operations, c.operations);
        // Derived from the expected calls: the flag must be hidden exactly in the cases where
        // SetL51Key is due.
        const bool lowerActed = !c.operations.empty() && c.operations[0] == "SetL51Key";
        EXPECT_EQ(flag->ActiveSelf(), !lowerActed);
        if (lowerActed) {
            EXPECT_EQ(Saved(AppConst::GameInfoFile, "L51H2"), "True");
            // Marking step 2 as done does not move the current step, which stays at 0.
            EXPECT_EQ(static_cast<int>(level->m_StepNow), 0);
            EXPECT_TRUE(level->m_Steps[2]);
        }
    }
}

TEST_F(SceneTargetTest, SceneChangesKeepColoursAndSwitchInput) {
    GameObject* extra = GameObject::Create("Extra", level->GetGameObject());
    auto* graphic = extra->AddComponent<Image>();
    // Alpha 0.5 differs from both 0 and 1, so hiding and showing each leave a visible change.
    graphic->SetColor({0.2f, 0.4f, 0.6f, 0.5f});
    graphic->SetRaycastTarget(false);
    upper->m_InVisiable = {graphic};
    upper->m_Raycast = {graphic};
    upper->m_InRaycast = {lower->GetComponent<Image>()};
    upper->m_InActive = {flag};
    PointerEventData e;
    ASSERT_TRUE(upper->Handle(e, false));
    EXPECT_EQ(graphic->GetColor(), Color(0.2f, 0.4f, 0.6f, 0));
    EXPECT_TRUE(graphic->RaycastTarget());
    EXPECT_FALSE(lower->GetComponent<Image>()->RaycastTarget());
    EXPECT_FALSE(flag->ActiveSelf());
    upper->m_Visiable = {graphic};
    // The graphic is taken off the hide list, so that only the show list acts on it in the second
    // call.
    upper->m_InVisiable.clear();
    upper->Handle(e, false);
    // Showing sets alpha to 1 and does not bring back the earlier 0.5; red, green and blue stay as
    // they were.
    EXPECT_EQ(graphic->GetColor(), Color(0.2f, 0.4f, 0.6f, 1));
    // The name and argument are joined by an underscore here, while the fixture's operations list
    // records the same call with a colon.
    EXPECT_EQ(upper->OperationString(), "SetL51Tap_1");
}

}  // namespace
}  // namespace tessaly::testing
