// Layout runs only for root canvases under which something changed since their last layout:
// every kind of change counts once, a frame without one lays out nothing, and a change under
// one top-level object leaves the canvases of the others alone.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestKit.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

using testing::UiWorld;

// Counts the horizontal passes that reach it.
class PassCounter : public Component, public ILayoutController {
    TESSALY_COMPONENT(PassCounter, Component)

public:
    uint32_t SystemRoles() const override { return ui_roles::kLayoutController; }
    void SetLayoutHorizontal() override { ++passes; }
    void SetLayoutVertical() override {}
    int passes = 0;

protected:
    bool WantsUpdate() const override { return false; }
};

// A layout element whose size can change the way a setter that forgot to count would.
class UncountedElement : public LayoutElement {
    TESSALY_COMPONENT(UncountedElement, LayoutElement)

public:
    // Writes the field directly and so skips whatever the setter does to report a change.
    void GrowWithoutCounting(float height) { m_PreferredHeight = height; }
};

// A canvas holding a text, a vertical group of two sized rows and a pass counter.
struct Scene {
    UiWorld ui;
    GameObject* column = nullptr;
    GameObject* row = nullptr;
    Text* text = nullptr;
    LayoutElement* element = nullptr;
    VerticalLayoutGroup* group = nullptr;
    PassCounter* counter = nullptr;

    // Builds the tree and then runs one frame, so the changes made by building it are laid out
    // before a test starts to count.
    Scene() {
        column = ui.Make("Column", nullptr, {300, 10});
        group = column->AddComponent<VerticalLayoutGroup>();
        column->AddComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
        counter = column->AddComponent<PassCounter>();
        row = ui.Make("Row", column, {10, 10});
        element = row->AddComponent<LayoutElement>();
        element->SetPreferredHeight(40);
        ui.Make("Other", column, {10, 10})->AddComponent<LayoutElement>()->SetPreferredHeight(20);
        text = ui.Make("Label", column, {300, 10})->AddComponent<Text>();
        text->SetText("A line");
        ui.Frame();
    }
    // Passes in the next frame.
    int PassesInAFrame() {
        // Taking the difference leaves out the passes from the constructor and earlier frames.
        int before = counter->passes;
        ui.Frame();
        return counter->passes - before;
    }
};

TEST(LayoutOnChangeTest, AFrameWithoutAChangeLaysOutNothing) {
    Scene s;
    EXPECT_EQ(s.PassesInAFrame(), 0);
    EXPECT_EQ(s.PassesInAFrame(), 0);
}

struct Change {
    // Names the test case, so it must be unique in the table and made of characters that gtest
    // accepts in a name.
    const char* name;
    std::function<void(Scene&)> make;
};

class LayoutOnChangeCases : public ::testing::TestWithParam<Change> {};

TEST_P(LayoutOnChangeCases, LaysOutOnceAndThenRests) {
    Scene s;
    // The change is made between frames. Exactly one pass must follow, even where a change touches
    // several objects, and the second frame shows that layout itself does not count as a new
    // change.
    GetParam().make(s);
    EXPECT_EQ(s.PassesInAFrame(), 1);
    EXPECT_EQ(s.PassesInAFrame(), 0);
}

// Every change must differ from what Scene sets up, or no pass would follow. RowLast works because
// the row is the first of three children, and PreferredSize because 70 replaces 40. ElementAdded
// gives the row a second layout element beside its first. RowMovedOut takes the row away from the
// column, where the counter stays, so the old parent must notice the loss.
const Change kChanges[] = {
    {"TextSet", [](Scene& s) { s.text->SetText("Another line"); }},
    {"FontSize", [](Scene& s) { s.text->SetFontSize(30); }},
    {"PreferredSize", [](Scene& s) { s.element->SetPreferredHeight(70); }},
    {"Spacing", [](Scene& s) { s.group->SetSpacing(8); }},
    {"RowSize",
     [](Scene& s) {
         s.row->Transform().SetSizeDelta({50, 50});
     }},
    {"RowMoved",
     [](Scene& s) {
         s.row->Transform().SetAnchoredPosition({3, 4});
     }},
    {"RowHidden", [](Scene& s) { s.row->SetActive(false); }},
    {"RowLast", [](Scene& s) { s.row->SetAsLastSibling(); }},
    {"RowAdded",
     [](Scene& s) {
         s.ui.Make("New", s.column, {10, 10});
     }},
    {"RowDestroyed", [](Scene& s) { GameObject::Destroy(s.row); }},
    {"RowMovedOut", [](Scene& s) { s.row->SetParent(nullptr); }},
    {"ElementOff", [](Scene& s) { s.element->SetEnabled(false); }},
    {"ElementAdded", [](Scene& s) { s.row->AddComponent<LayoutElement>(); }},
    {"ScreenResized", [](Scene&) { Screen::Set(600, 1000, 326); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, LayoutOnChangeCases, ::testing::ValuesIn(kChanges),
                         testing::CaseName<Change>);

TEST(LayoutOnChangeTest, AChangeThatSetsWhatWasThereIsNoChange) {
    Scene s;
    // The same text and height that the constructor set; the size is read back and written
    // unchanged.
    s.text->SetText("A line");
    s.element->SetPreferredHeight(40);
    s.row->Transform().SetSizeDelta(s.row->Transform().SizeDelta());
    EXPECT_EQ(s.PassesInAFrame(), 0);
}

TEST(LayoutOnChangeTest, AnotherTopLevelObjectsCanvasIsLeftAlone) {
    Scene s;
    // Created without a parent, so it is a top-level object with a canvas of its own.
    GameObject* other = GameObject::Create("OtherCanvas");
    other->AddComponent<Canvas>();
    auto* otherCounter = other->AddComponent<PassCounter>();
    // Lets the new canvas have its first layout, so the count taken next is a settled one.
    s.ui.Frame();
    const int otherBefore = otherCounter->passes;
    s.text->SetText("Changed here");
    EXPECT_EQ(s.PassesInAFrame(), 1);
    EXPECT_EQ(otherCounter->passes, otherBefore);
}

TEST(LayoutOnChangeTest, TheCheckFindsAnInputThatChangedUncounted) {
    // Starts before the scene exists, so errors logged while it is being built are caught as well.
    testing::LogCapture log;
    Scene s;
    auto* uncounted = s.ui.Make("Uncounted", s.column, {10, 10})->AddComponent<UncountedElement>();
    uncounted->SetPreferredHeight(30);
    UiSystem::SetLayoutCheck(true);
    // The new element and its height went through counted calls, so with the check on these frames
    // must log no error.
    s.ui.Frame();
    s.ui.Frame();
    EXPECT_EQ(log.Count(LogKind::Error), 0u);
    uncounted->GrowWithoutCounting(90);
    // Four frames are enough to include a checked pass, wherever the count of passes stands.
    for (int i = 0; i < 4; ++i) s.ui.Frame();  // the check looks at one pass in four
    // The switch is static and would otherwise stay on for the tests that run later in the same
    // process.
    UiSystem::SetLayoutCheck(false);
    EXPECT_TRUE(log.Has(LogKind::Error, "without being counted"));
}

}  // namespace
}  // namespace tessaly
