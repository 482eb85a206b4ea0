/*
 * Builds small scenes of game objects, steps a World and compares what was recorded, covering
 * lifecycle, references, hierarchy, messages, events and frame hooks. Several tests read one
 * journal that components fill through a static pointer set by the fixture, so calls from
 * different objects form a single sequence. Destroy takes effect during a step, so tests step the
 * world before they expect an object, its refs or its event handlers to be gone. Messages, events
 * and hooks are checked with counters and call lists.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Writes each lifecycle call into a shared journal.
class Journal : public Component {
    TESSALY_COMPONENT(Journal, Component)
public:
    // Shared by all Journal instances. While it is null, Write drops its entries.
    static inline std::vector<std::string>* log = nullptr;
    // Read at each write, so a change affects later entries only. Awake and OnEnable have already
    // run when AddComponent returns on an active object, and so they carry the default "J".
    std::string tag = "J";
    std::function<void(Journal*)> onUpdate;

protected:
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override {
        // Written before the callback, so an entry is present even when the callback destroys the
        // object.
        Write("Update");
        if (onUpdate) onUpdate(this);
    }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    void Write(const char* what) {
        if (log) log->push_back(tag + "." + what);
    }
};

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override { Journal::log = &journal; }
    // Runs before the fixture's members are destroyed, so calls made while the world is torn down
    // are not journaled.
    void TearDown() override { Journal::log = nullptr; }
    std::vector<std::string> journal;
    World world;
};

TEST_F(ObjectTest, LifecycleRunsInOrderAndDestroyWaitsForTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Journal>();
    // Both calls happen inside AddComponent. Start is left for the first step.
    EXPECT_EQ(journal, (std::vector<std::string>{"J.Awake", "J.OnEnable"}));
    world.Step(kFrame);
    world.Step(kFrame);
    // Switching off and on between frames adds OnDisable and OnEnable, but Start does not run a
    // second time.
    go->SetActive(false);
    go->SetActive(true);
    GameObject::Destroy(go);
    EXPECT_NE(GameObject::FindGlobal("A"), nullptr) << "destroy is deferred";
    world.Step(kFrame);
    EXPECT_EQ(GameObject::FindGlobal("A"), nullptr);
    // The last step still updates the object that is waiting to be destroyed, then disables and
    // destroys it: three steps, three updates, one start.
    EXPECT_EQ(journal, (std::vector<std::string>{"J.Awake", "J.OnEnable", "J.Start", "J.Update",
                                                 "J.Update", "J.OnDisable", "J.OnEnable",
                                                 "J.Update", "J.OnDisable", "J.OnDestroy"}));
}

TEST_F(ObjectTest, ObjectDestroyedFromItsOwnCallbackFinishesTheCallbackSafely) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent);
    auto* j = child->AddComponent<Journal>();
    Ref<GameObject> childRef = child;
    int after = 0;
    // The callback keeps using its component after asking for its destruction twice, once through
    // the parent. That works because the object lives on until the sweep, and the new tag in the
    // last journal entry proves OnDestroy came after this code.
    j->onUpdate = [&](Journal* self) {
        GameObject::Destroy(self->GetGameObject()->Parent());  // the whole subtree, from inside
        GameObject::Destroy(self->GetGameObject());             // and itself again
        self->tag = "still-usable";
        ++after;
    };
    world.Step(kFrame);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(journal.back(), "still-usable.OnDestroy");
    world.Step(kFrame);  // nothing left to update
    EXPECT_EQ(after, 1);
}

TEST_F(ObjectTest, RefReadsNullOnceItsTargetIsGoneAndNeverAliasesANewObject) {
    GameObject* a = GameObject::Create("A");
    Ref<GameObject> ref = a;
    // A ref to the object's transform has to turn null together with the object.
    Ref<RectTransform> rect = &a->Transform();
    ASSERT_EQ(ref.Get(), a);
    GameObject::Destroy(a);
    EXPECT_TRUE(ref) << "alive until the sweep";
    world.Step(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(rect);
    // The arrow operator gives a null pointer for a dead target, so using a member through it
    // needs a check first.
    EXPECT_EQ(ref.operator->(), nullptr);
    // The freed slot is reused: the old handle must still read as null.
    GameObject* b = GameObject::Create("B");
    EXPECT_FALSE(ref);
    // A fresh ref does resolve to b, so the null above belongs to the old handle and not to the
    // slot.
    EXPECT_EQ(Ref<GameObject>(b).Get(), b);
}

TEST_F(ObjectTest, ActiveInHierarchyFollowsParentsAndDeliversEnableOnce) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root);
    GameObject* leaf = GameObject::Create("Leaf", mid);
    leaf->AddComponent<Journal>()->tag = "L";
    // Only the effective state reaches components: leaf's own flag stays true while its parent
    // hides it.
    mid->SetActive(false);
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    EXPECT_TRUE(leaf->ActiveSelf());
    root->SetActive(false);
    mid->SetActive(true);  // still hidden by root
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    root->SetActive(true);
    EXPECT_TRUE(leaf->ActiveInHierarchy());
    // One disable and one enable for four switches. Turning mid off disables the leaf, turning
    // root off and mid on changes nothing for it, and turning root on enables it. The first two
    // entries predate the new tag.
    EXPECT_EQ(journal, (std::vector<std::string>{"J.Awake", "J.OnEnable", "L.OnDisable", "L.OnEnable"}));
}

TEST_F(ObjectTest, ComponentsAwakeOnlyWhenTheirObjectFirstBecomesActive) {
    GameObject* go = GameObject::Create("Hidden");
    // The object is inactive before the component is added, so AddComponent must not call Awake
    // yet.
    go->SetActive(false);
    go->AddComponent<Journal>();
    EXPECT_TRUE(journal.empty());
    go->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"J.Awake", "J.OnEnable"}));
}

TEST_F(ObjectTest, ChildrenAreFoundByNameIndexAndPath) {
    GameObject* root = GameObject::Create("UIRoot");
    GameObject* panel = GameObject::Create("Panel", root);
    GameObject* a = GameObject::Create("Item", panel);
    GameObject* b = GameObject::Create("Item", panel);
    EXPECT_EQ(root->Find("Panel/Item"), a) << "the first of equal names";
    EXPECT_EQ(panel->Child(1), b);
    // An index past the last child gives null.
    EXPECT_EQ(panel->Child(2), nullptr);
    EXPECT_EQ(root->Find(""), root);
    EXPECT_EQ(root->Find("Panel/Missing"), nullptr);
    // A global path begins with the name of the root object, while Find starts below the object it
    // is called on.
    EXPECT_EQ(GameObject::FindGlobal("UIRoot/Panel"), panel);
    EXPECT_EQ(b->Path(), "UIRoot/Panel/Item");
    // Lookup by name follows sibling order, so moving b to the front also changes which of the two
    // items the same path finds.
    b->SetAsFirstSibling();
    EXPECT_EQ(b->SiblingIndex(), 0);
    EXPECT_EQ(root->Find("Panel/Item"), b);
}

TEST_F(ObjectTest, SetParentKeepsWorldPlacementOrLocalPlacement) {
    GameObject* a = GameObject::Create("A");
    a->Transform().SetAnchoredPosition({100, 50});
    a->Transform().SetLocalScale({2, 2, 1});
    GameObject* b = GameObject::Create("B");
    b->Transform().SetAnchoredPosition({10, 10});

    // Keeping the world placement means new local values: the position becomes (10 - 100) / 2 =
    // -45 by (10 - 50) / 2 = -20, and the scale 1 / 2 = 0.5.
    b->SetParent(a, true);
    EXPECT_NEAR(b->Transform().Position().x, 10, 1e-4);
    EXPECT_NEAR(b->Transform().Position().y, 10, 1e-4);
    EXPECT_NEAR(b->Transform().LocalScale().x, 0.5f, 1e-6);

    GameObject* c = GameObject::Create("C");
    c->Transform().SetAnchoredPosition({10, 10});
    // Keeping the local values moves the object in the world: 100 + 2 * 10 = 120 and 50 + 2 * 10 =
    // 70.
    c->SetParent(a, false);
    EXPECT_NEAR(c->Transform().Position().x, 120, 1e-4);
    EXPECT_NEAR(c->Transform().Position().y, 70, 1e-4);
}

// --- messages by name ---

class Receiver : public Component {
    TESSALY_COMPONENT(Receiver, Component)
public:
    static void Describe(TypeBuilder<Receiver>& t) {
        // Ties each name to a method. The three differ in parameter (none, text, number) so that
        // argument conversion can be tested for each.
        t.Method("Ping", &Receiver::Ping).Method("Say", &Receiver::Say).Method("Count", &Receiver::Count);
    }
    void Ping() { calls.push_back("Ping"); }
    void Say(const std::string& text) { calls.push_back("Say:" + text); }
    void Count(int n) { calls.push_back("Count:" + std::to_string(n)); }
    std::vector<std::string> calls;
};

TEST_F(ObjectTest, MessagesReachMethodsByNameWithAndWithoutArgument) {
    GameObject* top = GameObject::Create("Top");
    GameObject* mid = GameObject::Create("Mid", top);
    GameObject* leaf = GameObject::Create("Leaf", mid);
    auto* topR = top->AddComponent<Receiver>();
    auto* leafR = leaf->AddComponent<Receiver>();

    struct Case {
        std::string method;
        MethodArg arg;
        bool found;
        std::string call;
    };
    // The argument is fitted to the method. Ping ignores a text, Say without an argument gets an
    // empty one, and Count reads "7" as 7 and the unreadable "x" as 0. A conversion that fails
    // still counts as found; only an unknown name returns false.
    const Case cases[] = {
        {"Ping", {}, true, "Ping"},
        {"Ping", std::string("ignored"), true, "Ping"},
        {"Say", std::string("Failed1"), true, "Say:Failed1"},
        {"Say", {}, true, "Say:"},
        {"Count", std::string("7"), true, "Count:7"},
        {"Count", std::string("x"), true, "Count:0"},
        {"NoSuchMethod", std::string("x"), false, ""},
    };
    for (const Case& c : cases) {
        leafR->calls.clear();
        EXPECT_EQ(leaf->SendMessage(c.method, c.arg), c.found) << c.method;
        if (c.found) EXPECT_EQ(leafR->calls, std::vector<std::string>{c.call}) << c.method;
        else EXPECT_TRUE(leafR->calls.empty());
    }

    leafR->calls.clear();
    // The search starts at leaf itself and goes on after a hit. It also has to pass over mid,
    // which has no receiver, to get to top.
    EXPECT_TRUE(leaf->SendMessageUpwards("Say", std::string("AfterChoice")));
    EXPECT_EQ(leafR->calls, std::vector<std::string>{"Say:AfterChoice"});
    EXPECT_EQ(topR->calls, std::vector<std::string>{"Say:AfterChoice"});
    EXPECT_FALSE(mid->SendMessage("Say", std::string("x"))) << "mid has no receiver";
}

// --- events ---

class Listener : public Component {
    TESSALY_COMPONENT(Listener, Component)
public:
    // Events take a pointer to the member function, so this method needs no registered name.
    void OnChat() { ++count; }
    int count = 0;
};

TEST_F(ObjectTest, EventsRunDuplicatesTwiceAndSkipHandlersOfDestroyedObjects) {
    Event<> afterChat;
    GameObject* go = GameObject::Create("Level");
    auto* l = go->AddComponent<Listener>();
    afterChat.Add(l, &Listener::OnChat);
    afterChat.Add(l, &Listener::OnChat);
    afterChat.Invoke();
    EXPECT_EQ(l->count, 2);
    // Removes one of the two equal registrations, so the next Invoke adds 1 to the 2 already
    // counted.
    afterChat.Remove(l, &Listener::OnChat);
    afterChat.Invoke();
    EXPECT_EQ(l->count, 3);

    int free = 0;
    // A lambda has no owner and cannot be compared with another, so the token is what identifies
    // it for removal.
    auto token = afterChat.Add([&] { ++free; });
    GameObject::Destroy(go);
    // From here on l points to a destroyed component, so the test reads only the free counter.
    world.Step(kFrame);
    afterChat.Invoke();  // the listener is gone: only the free handler runs
    EXPECT_EQ(free, 1);
    afterChat.Remove(token);
    afterChat.Invoke();
    EXPECT_EQ(free, 1);
}

TEST_F(ObjectTest, AHandlerMayRemoveItselfWhileTheEventRuns) {
    Event<int> e;
    std::vector<int> seen;
    Event<int>::Token first = 0;
    // The handler captures first by reference, because the token is known only once Add has
    // returned.
    first = e.Add([&](int v) {
        seen.push_back(v);
        e.Remove(first);
    });
    e.Add([&](int v) { seen.push_back(v * 10); });
    e.Invoke(1);
    e.Invoke(2);
    // Invoke(1) runs both handlers although the first removes itself on the way, giving 1 and 10.
    // Invoke(2) finds only the second, giving 20.
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
}

}  // namespace
}  // namespace tessaly

namespace tessaly {
namespace {

TEST(WorldHooksTest, AHookAddedWhileHooksRunWaitsForTheNextFrameAndNoneRunsTwice) {
    World world;
    int drawRuns = 0, tweenRuns = 0;
    bool added = false;
    world.AddHook(FrameStage::Draw, [&] {
        ++drawRuns;
        if (!added) {
            added = true;
            // Sorted before the running hook: it must not make the running one run again.
            world.AddHook(FrameStage::Draw, [&] { ++tweenRuns; }, -10);
        }
    });
    world.Step(1.0 / 60);
    // The first frame runs the outer hook alone. In the second frame both run, which brings the
    // counts to 2 and 1.
    EXPECT_EQ(drawRuns, 1);
    EXPECT_EQ(tweenRuns, 0);
    world.Step(1.0 / 60);
    EXPECT_EQ(drawRuns, 2);
    EXPECT_EQ(tweenRuns, 1);
}

}  // namespace
}  // namespace tessaly

namespace tessaly {
namespace {

class StillLife : public Component {
    TESSALY_COMPONENT(StillLife, Component)
public:
    int starts = 0, updates = 0;

protected:
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    // Opts out of Update only. Start must still be called.
    bool WantsUpdate() const override { return false; }
};

TEST(WorldFrameTest, AComponentWithoutAPerFrameStepStillStartsOnce) {
    World world;
    GameObject* go = GameObject::Create("Still");
    go->SetActive(false);
    auto* s = go->AddComponent<StillLife>();
    world.Step(1.0 / 60);
    EXPECT_EQ(s->starts, 0) << "starts only once active";
    go->SetActive(true);
    // Three steps show both halves: Start does not repeat, and Update is not called at all.
    for (int i = 0; i < 3; ++i) world.Step(1.0 / 60);
    EXPECT_EQ(s->starts, 1);
    EXPECT_EQ(s->updates, 0);
}

}  // namespace
}  // namespace tessaly
