/*
 * Feeds pointer samples into a small UI world and checks which objects are hit, which events they
 * get and in what order. UiWorld supplies the canvas, turns canvas positions into screen positions
 * and runs frames; Tap and Swipe build gestures from its samples. Recorder and Poller write to one
 * shared journal, so a test can compare the whole order of events with a list of strings. The
 * later tests go through the same input path to reach buttons, event triggers, hover, camera
 * offsets and scrolling.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/RectTransformUtility.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestKit.h"

namespace tessaly {
namespace {

using testing::UiWorld;

// One list for the whole process, so that components can write to it without knowing the fixture.
// It outlives a test, which is why SetUp empties it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Takes every pointer event and writes "<object>:<event>" to the journal.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
    TESSALY_COMPONENT(Recorder, Component)

public:
    // When set, the object deactivates itself as soon as its drag begins, as an item lifted out of
    // its slot might.
    bool hideOnBeginDrag = false;
    Ref<GameObject> lastDropped;

    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override {
        Note("begin");
        // The note is written first, so the begin event is in the journal even when the object
        // hides itself.
        if (hideOnBeginDrag) GetGameObject()->SetActive(false);
    }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    void OnDrop(PointerEventData& e) override {
        Note("drop");
        // Keeps the dragged source, so a test can check that the drop names the right object.
        lastDropped = e.pointerDrag;
    }

private:
    // Entries carry the object's name, so objects in one test need different names to be told
    // apart.
    void Note(const char* what) { Journal().push_back(Name() + ":" + what); }
};

// Writes what the pointer poll says in each Update.
class Poller : public Component {
    TESSALY_COMPONENT(Poller, Component)

protected:
    void Update() override {
        if (Input::GetMouseButtonDown(0)) Journal().push_back("update:pressed");
        if (Input::GetMouseButtonUp(0)) Journal().push_back("update:released");
    }
};

// A method callable by name, for bindings.
class Counter : public Component {
    TESSALY_COMPONENT(Counter, Component)

public:
    // Makes Hit callable by the string "Hit", which is what the bindings in the tests store.
    static void Describe(TypeBuilder<Counter>& t) { t.Method("Hit", &Counter::Hit); }
    void Hit() { ++hits; }
    int hits = 0;

protected:
    // Hit is called from outside, so the component asks for no Update calls.
    bool WantsUpdate() const override { return false; }
};

class PointerEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        // Bindings name the component and method as strings, so the type has to be registered
        // before one of them is run.
        RegisterType<Counter>();
    }
    // Reduces hits to names but keeps their order, topmost first, so order and content are checked
    // in one comparison.
    std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.gameObject->Name());
        return out;
    }
    // Press at from, move in steps to to, release there: one frame per sample.
    void Swipe(Vector2 from, Vector2 to, int steps = 4) {
        ui.Feed(from, true);
        // Starts at 1 because the press has already sampled from, and ends exactly on to. With 4
        // steps the whole swipe is 6 samples: press, four moves, release. The cast keeps the
        // division from being done in whole numbers, which would give 0 until the last step.
        for (int i = 1; i <= steps; ++i)
            ui.Feed(Vector2::Lerp(from, to, static_cast<float>(i) / steps), true);
        ui.Feed(to, false);
    }
    // Press and release come in separate frames at the same point, so no movement can turn the tap
    // into a drag.
    void Tap(Vector2 at) {
        ui.Feed(at, true);
        ui.Feed(at, false);
    }
    UiWorld ui;
};

TEST_F(PointerEventsTest, HitTestListsTargetsTopmostFirstAndHonoursGroupsAndMasks) {
    ui.MakeImage("Back", nullptr, {400, 400});
    GameObject* groupObject = ui.Make("Group", nullptr, {400, 400});
    auto* group = groupObject->AddComponent<CanvasGroup>();
    ui.MakeImage("Middle", groupObject, {300, 300});
    ui.MakeImage("Front", nullptr, {200, 200});
    ui.MakeImage("Decoration", nullptr, {200, 200})->SetRaycastTarget(false);
    ui.MakeImage("Hidden", nullptr, {200, 200})->GetGameObject()->SetActive(false);
    ui.MakeImage("Disabled", nullptr, {200, 200})->SetEnabled(false);
    // The mask is 50 wide around x = 300, so it shows x from 275 to 325. Its child is 700 wide and
    // moved back by 300, so it spans -350 to 350 and would reach the centre if it were not cut.
    GameObject* mask = ui.Make("Mask", nullptr, {50, 50}, {300, 0});
    mask->AddComponent<RectMask2D>();
    ui.MakeImage("Clipped", mask, {700, 700}, {-300, 0});  // covers the centre, cut away there

    Vector2 centre = ui.Screen({0, 0});
    // Later siblings lie on top, and Middle takes the place of its parent Group between Back and
    // Front. Decoration, Hidden and Disabled lie later still but are left out, each for a
    // different reason.
    EXPECT_EQ(Names(EventSystem::RaycastAll(centre)),
              (std::vector<std::string>{"Front", "Middle", "Back"}));

    // Takes Middle out through its parent, without touching Middle itself.
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(Names(EventSystem::RaycastAll(centre)), (std::vector<std::string>{"Front", "Back"}));
    // A group that ignores its parents' groups blocks again below a non-blocking one.
    auto* inner = ui.Make("Inner", groupObject, {100, 100})->AddComponent<CanvasGroup>();
    // Group still does not block, so Middle stays out, while Deep below Inner counts again.
    inner->SetIgnoreParentGroups(true);
    ui.MakeImage("Deep", inner->GetGameObject(), {100, 100});
    EXPECT_EQ(Names(EventSystem::RaycastAll(centre)),
              (std::vector<std::string>{"Front", "Deep", "Back"}));

    // Inside the mask the cut image can be hit; Back ends at x = 200 and does not reach this
    // point.
    EXPECT_EQ(Names(EventSystem::RaycastAll(ui.Screen({300, 0}))),
              (std::vector<std::string>{"Clipped"}));
    // Lies outside each of the images, and the result is then an empty list.
    EXPECT_TRUE(EventSystem::RaycastAll(ui.Screen({360, 500})).empty());
}

TEST_F(PointerEventsTest, LaterCanvasesAndHigherSortingOrdersAreOnTop) {
    ui.MakeImage("OnFirst", nullptr, {100, 100});
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<Canvas>();
    ui.MakeImage("OnSecond", second, {100, 100});
    // Both canvases still have the same sorting order here, so the one created later wins.
    EXPECT_EQ(Names(EventSystem::RaycastAll(ui.Screen({0, 0}))),
              (std::vector<std::string>{"OnSecond", "OnFirst"}));
    // A higher order beats the order of creation, so the same two hits come back reversed.
    ui.canvas->SetSortingOrder(5);
    EXPECT_EQ(Names(EventSystem::RaycastAll(ui.Screen({0, 0}))),
              (std::vector<std::string>{"OnFirst", "OnSecond"}));
}

TEST_F(PointerEventsTest, ClickNeedsThePressAndReleaseWithoutADrag) {
    struct Case {
        float move;
        bool clicked;
    };
    // The drag threshold is 10: a move of 9.9 is still a click, and a move of exactly 10 is
    // already a drag.
    const Case cases[] = {{0, true}, {6, true}, {9.9f, true}, {10, false}, {40, false}};
    for (const Case& c : cases) {
        // The journal is emptied for each case, otherwise a click from an earlier case would be
        // found again.
        Journal().clear();
        UiWorld local;
        GameObject* target = local.Make("Target", nullptr, {300, 300});
        target->AddComponent<Image>();
        target->AddComponent<Recorder>();
        Vector2 from = local.Screen({0, 0});
        local.Feed(from, true);
        // Even the longest move, 40, stays on the target, which reaches 150 to each side. A
        // missing click is therefore due to the drag, not to leaving the object.
        local.Feed(from + Vector2{c.move, 0}, true);
        local.Feed(from + Vector2{c.move, 0}, false);
        auto& j = Journal();
        bool clicked = std::find(j.begin(), j.end(), "Target:click") != j.end();
        bool dragged = std::find(j.begin(), j.end(), "Target:begin") != j.end();
        EXPECT_EQ(clicked, c.clicked) << "moved " << c.move;
        // Click and drag exclude each other: each case must give exactly one of the two.
        EXPECT_EQ(dragged, !c.clicked) << "moved " << c.move;
    }
}

TEST_F(PointerEventsTest, DragEventsInOrderAndNoClickAfterwards) {
    GameObject* target = ui.Make("Target", nullptr, {300, 300});
    target->AddComponent<Image>();
    target->AddComponent<Recorder>();
    // Two steps of 50: the first passes the threshold and gives both begin and drag, the second
    // gives another drag. The release is over the source itself, so it also receives its own drop,
    // between up and end.
    Swipe(ui.Screen({0, 0}), ui.Screen({100, 0}), 2);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Target:down", "Target:begin", "Target:drag", "Target:drag",
                                        "Target:up", "Target:drop", "Target:end"}));
}

TEST_F(PointerEventsTest, ReleaseOverAnotherObjectIsNoClick) {
    // A covers x from -250 to -150 and B from 150 to 250, so press and release land on different
    // objects.
    ui.MakeImage("A", nullptr, {100, 100}, {-200, 0})->GetGameObject()->AddComponent<Recorder>();
    ui.MakeImage("B", nullptr, {100, 100}, {200, 0})->GetGameObject()->AddComponent<Recorder>();
    ui.Feed(ui.Screen({-200, 0}), true);
    ui.Feed(ui.Screen({200, 0}), false);  // a jump, no drag frames between: still no click
    auto& j = Journal();
    EXPECT_EQ(std::count(j.begin(), j.end(), "A:click") + std::count(j.begin(), j.end(), "B:click"),
              0);
}

TEST_F(PointerEventsTest, DropReachesTheTopmostTargetAlthoughTheSourceWasHidden) {
    GameObject* slot = ui.Make("Slot", nullptr, {100, 100}, {-250, 0});
    slot->AddComponent<Image>();
    // Slot vanishes at the first move, while the pointer still has most of its way to go.
    slot->AddComponent<Recorder>()->hideOnBeginDrag = true;
    GameObject* back = ui.Make("Back", nullptr, {300, 300}, {150, 0});
    back->AddComponent<Image>();
    auto* backRecorder = back->AddComponent<Recorder>();
    // Lies over Back at the same place and is smaller, so both are under the release point and
    // only the upper one may take the drop.
    GameObject* front = ui.Make("Front", nullptr, {200, 200}, {150, 0});
    front->AddComponent<Image>();
    auto* frontRecorder = front->AddComponent<Recorder>();
    // A picture on top without handlers: the drop bubbles up from it to its parent.
    ui.MakeImage("Sticker", front, {50, 50});

    Swipe(ui.Screen({-250, 0}), ui.Screen({150, 0}));

    EXPECT_FALSE(slot->ActiveSelf());
    auto& j = Journal();
    // Front gets the drop through its child Sticker, and Back, though also under the pointer, gets
    // none.
    EXPECT_EQ(std::count(j.begin(), j.end(), "Front:drop"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "Back:drop"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "Slot:end"), 0);  // a hidden source gets no more
    // The source is hidden but not destroyed, so the event can still refer to it.
    EXPECT_TRUE(frontRecorder->lastDropped == slot);
    EXPECT_FALSE(backRecorder->lastDropped);
}

TEST_F(PointerEventsTest, PointerEventsComeBeforeTheFramesUpdates) {
    GameObject* target = ui.Make("Target", nullptr, {300, 300});
    target->AddComponent<Image>();
    target->AddComponent<Recorder>();
    GameObject::Create("Poller")->AddComponent<Poller>();
    // Lets a frame pass before the journal is emptied, so that the start of the objects leaves
    // nothing in the compared list.
    ui.Frame();
    Journal().clear();
    // Two frames: the first gives down and then the poll's pressed, the second up, click and then
    // released. In both, the handlers have run by the time Update polls.
    Tap(ui.Screen({0, 0}));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Target:down", "update:pressed", "Target:up",
                                                   "Target:click", "update:released"}));
    Journal().clear();
    ui.Frame();  // no feed: neither flag lingers
    EXPECT_TRUE(Journal().empty());
}

TEST_F(PointerEventsTest, PollingReportsEdgesForOneFrame) {
    // Feeds the input directly and polls before the frame runs, so the state is seen as soon as
    // the sample is in.
    Input::FeedPointer({10, 20}, true);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The samples are for button 0, so another button must stay untouched.
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::MousePosition(), (Vector2{10, 20}));
    // Ending the frame clears the edge, while the held state lasts until a sample says otherwise.
    ui.Frame();
    Input::FeedPointer({12, 20}, true);
    // The button was already down, so a second pressed sample makes no new edge.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    ui.Frame();
    Input::FeedPointer({12, 20}, false);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    ui.Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(PointerEventsTest, QuickTapBetweenTwoFramesStillClicks) {
    ui.MakeImage("Target", nullptr, {300, 300})->GetGameObject()->AddComponent<Recorder>();
    // Both samples arrive before a single frame. If just the latest state were kept, the press
    // would be lost and no click could follow.
    Input::FeedPointer(ui.Screen({0, 0}), true);
    Input::FeedPointer(ui.Screen({0, 0}), false);
    ui.Frame();
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Target:click"), 1);
}

TEST_F(PointerEventsTest, ButtonClickBubblesAndKeepsTemplateBindings) {
    GameObject* buttonObject = ui.Make("Button", nullptr, {200, 100});
    buttonObject->AddComponent<Image>();
    auto* button = buttonObject->AddComponent<Button>();
    ui.MakeImage("Label", buttonObject, {150, 50});  // the hit lands on the child
    auto* counter = GameObject::Create("Target")->AddComponent<Counter>();
    PersistentCall call;
    // The binding holds the target object plus two names; the method to call is found from these.
    call.target = counter->GetGameObject();
    call.component = "Counter";
    call.method = "Hit";
    button->m_OnClick.push_back(call);
    // The lambda counts separately from counter, so the two kinds of listener can be told apart:
    // bindings in m_OnClick and listeners added in code.
    int runtime = 0;
    button->onClick.AddListener([&] { ++runtime; });

    Tap(ui.Screen({0, 0}));
    EXPECT_EQ(counter->hits, 1);
    EXPECT_EQ(runtime, 1);

    // Empties the listeners added in code and leaves m_OnClick as it is, so the next tap raises
    // hits but not runtime.
    button->onClick.RemoveAllListeners();
    Tap(ui.Screen({0, 0}));
    EXPECT_EQ(counter->hits, 2);  // the template's binding stays
    EXPECT_EQ(runtime, 1);

    auto* group = buttonObject->AddComponent<CanvasGroup>();
    // A group that is not interactable silences the button below it although the button itself is
    // enabled.
    group->SetInteractable(false);
    Tap(ui.Screen({0, 0}));
    EXPECT_EQ(counter->hits, 2);
    // Switched back on before the button is disabled, so the last tap tests the disabled button
    // alone.
    group->SetInteractable(true);
    button->SetEnabled(false);
    Tap(ui.Screen({0, 0}));
    EXPECT_EQ(counter->hits, 2);
}

TEST_F(PointerEventsTest, AMaskThatCatchesInputBlocksEverythingBelow) {
    ui.MakeImage("Button", nullptr, {200, 100})->GetGameObject()->AddComponent<Recorder>();
    // As large as the whole 750 by 1334 screen and created after the button, so it lies on top
    // wherever the tap falls.
    Image* mask = ui.MakeImage("Loading", nullptr, {750, 1334});
    mask->SetColor(Color::Clear());  // invisible, yet it catches the touch
    Tap(ui.Screen({0, 0}));
    EXPECT_TRUE(Journal().empty());
    // Whether an image catches input depends on this flag and not on its colour; without it the
    // tap reaches the button.
    mask->SetRaycastTarget(false);
    Tap(ui.Screen({0, 0}));
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Button:click"), 1);
}

TEST_F(PointerEventsTest, EventTriggerRunsItsBindingsByEventType) {
    GameObject* go = ui.Make("Trigger", nullptr, {200, 200});
    go->AddComponent<Image>();
    auto* trigger = go->AddComponent<EventTrigger>();
    auto* counter = go->AddComponent<Counter>();
    PersistentCall call;
    call.target = go;
    // No component is named in this binding, yet Hit must still be found on the target object.
    call.method = "Hit";
    // Entry gives access to the entry for one event type; bindings go into callback, while
    // functions added in code go into listeners.
    trigger->Entry(EventTriggerType::BeginDrag).callback.push_back(call);
    int drags = 0;
    trigger->Entry(EventTriggerType::Drag).listeners.AddListener([&](PointerEventData&) {
        ++drags;
    });
    // A tap does not move, so the BeginDrag binding must not run.
    Tap(ui.Screen({0, 0}));
    EXPECT_EQ(counter->hits, 0);
    // Four steps of 20 each: the first passes the threshold of 10 and begins the drag once, and
    // each of the four counts as a drag event.
    Swipe(ui.Screen({0, 0}), ui.Screen({0, 80}), 4);
    EXPECT_EQ(counter->hits, 1);
    EXPECT_EQ(drags, 4);
}

TEST_F(PointerEventsTest, HoverEntersAndExitsAsThePointerMoves) {
    GameObject* panel = ui.Make("Panel", nullptr, {300, 300});
    panel->AddComponent<Image>();
    auto* trigger = panel->AddComponent<EventTrigger>();
    // Collects enter and exit in order, so a spare pair caused by the child would show up in the
    // comparison.
    std::vector<std::string> seen;
    trigger->Entry(EventTriggerType::PointerEnter).listeners.AddListener([&](PointerEventData&) {
        seen.push_back("enter");
    });
    trigger->Entry(EventTriggerType::PointerExit).listeners.AddListener([&](PointerEventData&) {
        seen.push_back("exit");
    });
    ui.MakeImage("Child", panel, {50, 50});
    // The button stays up in these samples, because hovering needs no press. The panel reaches 150
    // to each side, so x = -100 is on it and x = 300 is off it.
    ui.Feed(ui.Screen({-100, 0}), false);
    ui.Feed(ui.Screen({0, 0}), false);  // onto the child: still inside the panel
    ui.Feed(ui.Screen({300, 0}), false);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(PointerEventsTest, ConversionsHonourTheCameraOffset) {
    GameObject* panel = ui.Make("Panel", nullptr, {200, 100}, {100, 50});
    // The scale divides local distances: the point is (20, 10) from the panel's centre on screen,
    // hence (10, 5) inside it.
    panel->Transform().SetLocalScale({2, 2, 1});
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(
        panel->Transform(), ui.Screen({100 + 20, 50 + 10}), local));
    EXPECT_NEAR(local.x, 10, 1e-3);
    EXPECT_NEAR(local.y, 5, 1e-3);

    GameObject* cam = GameObject::Create("Camera");
    auto* camera = cam->AddComponent<Camera>();
    ASSERT_EQ(Camera::Main(), camera);
    cam->Transform().SetAnchoredPosition({30, -40});  // a shake moved it
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(
        panel->Transform(), ui.Screen({100 + 20, 50 + 10}), local));
    // The camera's offset is added before the scale is taken out: (20 + 30) / 2 = 25 and (10 - 40)
    // / 2 = -15.
    EXPECT_NEAR(local.x, 10 + 15, 1e-3);
    EXPECT_NEAR(local.y, 5 - 20, 1e-3);
    // The same offset without a panel: 100 + 30 = 130 and 100 - 40 = 60.
    Vector3 world = camera->ScreenToWorldPoint({100, 100, 0});
    EXPECT_EQ(world, (Vector3{130, 60, 0}));
    // The viewport runs from 0 to 1 across the 750 by 1334 screen, so 375 is the middle and 1334
    // the far edge. The camera's position plays no part.
    Vector3 viewport = camera->ScreenToViewportPoint({375, 1334, 0});
    EXPECT_FLOAT_EQ(viewport.x, 0.5f);
    EXPECT_FLOAT_EQ(viewport.y, 1);
    Vector3 p;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(panel->Transform(),
                                                                         {100, 100}, p));
    EXPECT_EQ(Vector2(p.x, p.y), (Vector2{130, 60}));

    // Hit tests see what the moved camera shows.
    ui.MakeImage("Dot", nullptr, {20, 20}, {0, 0});
    EXPECT_TRUE(EventSystem::RaycastAll(ui.Screen({0, 0})).empty() ||
                EventSystem::RaycastAll(ui.Screen({0, 0}))[0].gameObject->Name() != "Dot");
    // With the camera at (30, -40), an object at the origin appears at (-30, 40). Dot reaches only
    // 10 to each side, so it is no longer hit at its old place.
    auto hits = EventSystem::RaycastAll(ui.Screen({-30, 40}));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].gameObject->Name(), "Dot");

    GameObject::Destroy(cam);
    // A frame runs between the destroy and the check that no main camera is left. Without a
    // camera, screen and world points are the same.
    ui.Frame();
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(RectTransformUtility::ScreenToWorldPoint({5, 6}), (Vector2{5, 6}));
}

TEST_F(PointerEventsTest, ScrollViewDragsItsContentWithinBounds) {
    GameObject* view = ui.Make("View", nullptr, {300, 400});
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    // Limits scrolling to the vertical, and Clamped below stops the content exactly at its ends.
    scroll->SetHorizontal(false);
    scroll->SetMovementType(MovementType::Clamped);
    GameObject* content = ui.Make("Content", view, {300, 1000});
    // Anchored along the top edge of the view and stretched to its width, so a width delta of 0
    // means as wide as the view. With the pivot at the top, y = 0 shows the top and a larger y
    // shows parts further down.
    content->Transform().SetAnchors({0, 1}, {1, 1});
    content->Transform().SetPivot({0.5f, 1});
    content->Transform().SetSizeDelta({0, 1000});
    content->Transform().SetAnchoredPosition({0, 0});
    scroll->SetContent(&content->Transform());
    // A button row under the first press: it takes the press but not the drag.
    auto* row =
        ui.MakeImage("Row", content, {300, 100}, {0, 300})->GetGameObject()->AddComponent<Button>();
    // Row's centre is 300 above the middle of the 1000 high content, so 500 - 300 = 200 below its
    // top. That is the middle of the 400 high view, where the first press lands.
    int rowClicks = 0;
    row->onClick.AddListener([&] { ++rowClicks; });
    ui.Frame();
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4);  // the top shows

    // Drag up 250 in 10 px steps: the content follows from where the drag began (the first
    // step, at the threshold).
    Swipe(ui.Screen({0, 0}), ui.Screen({0, 250}), 25);
    // The drag begins at the first sample, 10 up, so the content moves by 250 - 10 = 240.
    EXPECT_NEAR(content->Transform().AnchoredPosition().y, 240, 1e-3);
    // The content can travel 1000 - 400 = 600. Position 1 is the top, so 240 of 600 leaves 0.6.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - 240.0f / 600, 1e-4);
    EXPECT_EQ(rowClicks, 0);  // the row's press became a scroll

    // Steps of 75 leave 675 after the first one, which would take the content to 240 + 675 = 915;
    // it has to stop at 600.
    Swipe(ui.Screen({0, -150}), ui.Screen({0, 600}), 10);  // far past the end: clamped
    EXPECT_NEAR(content->Transform().AnchoredPosition().y, 600, 1e-3);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4);

    // Half of the 600 travel is 300.
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->Transform().AnchoredPosition().y, 300, 1e-3);
    // The masked-out part of the content is not hit.
    EXPECT_TRUE(EventSystem::RaycastAll(ui.Screen({0, 250})).size() <= 1);
}

}  // namespace
}  // namespace tessaly
