/*
 * Loads JSON templates into live objects and checks what comes out: field values, nested
 * templates, references, copies and error reports. The fixture registers the test types, then
 * hands the template loader a provider that looks names up in the library map and an asset
 * resolver that knows one picture. A test puts parsed JSON into library, instantiates it by name
 * or straight from a document, and compares the resulting objects. Bad input is expected to leave
 * a usable root where one can be built, with the trouble found in the captured log.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

enum class Mood { Calm = 0, Angry = 1 };

// A plain struct, not a component; its Describe lets the loader fill a list of them from an array
// of JSON objects.
struct Slot {
    std::string item;
    int count = 0;
    static void Describe(TypeBuilder<Slot>& t) {
        t.Field("item", &Slot::item).Field("count", &Slot::count);
    }
};

class Picture : public Asset {
public:
    static constexpr std::string_view kKind = "picture";
    std::string_view Kind() const override { return kKind; }
};

// Carries one field for each kind of value the tests load: scalars, string, enum, colour, vector,
// object and component references, a list of references, a list of structs and an asset.
class Panel : public Component {
    TESSALY_COMPONENT(Panel, Component)
public:
    // The strings are the JSON keys. A key that is not listed here, such as m_NoSuchField in
    // kDialogue, is reported as an error and skipped.
    static void Describe(TypeBuilder<Panel>& t) {
        t.Field("m_Flag", &Panel::m_Flag)
            .Field("m_Count", &Panel::m_Count)
            .Field("m_Speed", &Panel::m_Speed)
            .Field("m_Title", &Panel::m_Title)
            .Field("m_Mood", &Panel::m_Mood)
            .Field("m_Tint", &Panel::m_Tint)
            .Field("m_Offset", &Panel::m_Offset)
            .Field("m_Target", &Panel::m_Target)
            .Field("m_Other", &Panel::m_Other)
            .Field("m_Rects", &Panel::m_Rects)
            .Field("m_Slots", &Panel::m_Slots)
            .Field("m_Picture", &Panel::m_Picture);
    }
    bool m_Flag = false;
    int m_Count = 0;
    float m_Speed = 0;
    std::string m_Title;
    Mood m_Mood = Mood::Calm;
    Color m_Tint;
    Vector2 m_Offset;
    Ref<GameObject> m_Target;
    Ref<Panel> m_Other;
    std::vector<Ref<RectTransform>> m_Rects;
    std::vector<Slot> m_Slots;
    std::shared_ptr<Picture> m_Picture;

    // Left out of Describe, so no template can set it; a true value can come from Awake alone.
    bool sawTargetInAwake = false;

protected:
    // Records whether m_Target was already resolved at this moment. If references were filled in
    // after Awake, the flag would stay false although the field ends up right.
    void Awake() override { sawTargetInAwake = static_cast<bool>(m_Target); }
};

class TemplateTest : public ::testing::Test {
protected:
    // Types must be registered before a template naming them is loaded, so this happens ahead of
    // the test body.
    void SetUp() override {
        RegisterEnum<Mood>({{"Calm", 0}, {"Angry", 1}});
        RegisterType<Panel>();
        // Hands out a pointer into library rather than a copy. Map nodes keep their address when
        // other entries are added, so the pointer holds while a nested template is looked up.
        Templates::SetProvider([this](std::string_view name) -> const Json* {
            auto it = library.find(std::string(name));
            return it == library.end() ? nullptr : &it->second;
        });
        picture->SetName("Role1Head");
        Assets::SetResolver(
            [this](std::string_view kind, std::string_view name) -> std::shared_ptr<Asset> {
                if (kind == "picture" && name == "Role1Head") return picture;
                return nullptr;
            });
    }
    // Both callbacks capture this fixture, which is destroyed after its test, so they are cleared
    // before they can outlive it.
    void TearDown() override {
        Templates::SetProvider(nullptr);
        Assets::SetResolver(nullptr);
    }
    World world;
    std::map<std::string, Json> library;
    std::shared_ptr<Picture> picture = std::make_shared<Picture>();
};

// m_Target is a path from Bubble's own root, so "Text" has to resolve inside Bubble even when
// Bubble is nested in another template.
const char* kBubble = R"({
  "name": "Bubble",
  "components": [{"type": "Panel", "m_Title": "bubble", "m_Target": "Text"}],
  "children": [{"name": "Text", "rect": {"size": [300, 100]}}]
})";

// Uses each Panel field once and plants two faults, an unknown field and an unknown component
// type, to show that loading carries on past them. The reference paths start below the Dialogue
// object, as in "Root/Name".
const char* kDialogue = R"({
  "name": "Dialogue",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
  "components": [{
    "type": "Panel", "m_Flag": true, "m_Count": 3, "m_Speed": 0.5, "m_Title": "Hello",
    "m_Mood": "Angry", "m_Tint": "#FF000080", "m_Offset": [1, 2],
    "m_Target": "Root/Name", "m_Other": "Root/Bubble",
    "m_Rects": ["Root", "Root/Name"], "m_Slots": [{"item": "Straw", "count": 2}],
    "m_Picture": "Role1Head", "m_NoSuchField": 1
  }],
  "children": [{
    "name": "Root",
    "children": [
      {"name": "Name", "active": false, "rect": {"pos": [10, 20], "size": [200, 50]}},
      {"name": "Bubble", "template": "Bubble", "rect": {"pos": [0, -100]}},
      {"name": "Odd", "components": [{"type": "NoSuchComponent"}]}
    ]
  }]
})";

TEST_F(TemplateTest, LoadsFieldsNestedTemplatesAndReferencesThenRoundTrips) {
    // Both documents go in before the load, because Dialogue names Bubble and the provider is
    // asked for it on the way.
    library["Bubble"] = Json::parse(kBubble);
    library["Dialogue"] = Json::parse(kDialogue);
    testing::LogCapture log;

    GameObject* go = Templates::InstantiateNamed("Dialogue");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->Name(), "Dialogue(Clone)");
    auto* p = go->GetComponent<Panel>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->m_Flag);
    EXPECT_EQ(p->m_Count, 3);
    EXPECT_FLOAT_EQ(p->m_Speed, 0.5f);
    EXPECT_EQ(p->m_Mood, Mood::Angry);
    // The last two hex digits of "#FF000080" are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(p->m_Tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(p->m_Target.Get(), go->Find("Root/Name"));
    EXPECT_TRUE(p->sawTargetInAwake) << "references resolve before Awake";
    EXPECT_FALSE(go->Find("Root/Name")->ActiveSelf());
    ASSERT_EQ(p->m_Rects.size(), 2u);
    // Compares addresses: the reference must be that object's own RectTransform, not an equal one.
    EXPECT_EQ(p->m_Rects[1].Get(), &go->Find("Root/Name")->Transform());
    ASSERT_EQ(p->m_Slots.size(), 1u);
    EXPECT_EQ(p->m_Slots[0].item, "Straw");
    // Pointer equality shows that the resolver's shared picture was stored, not a second instance.
    EXPECT_EQ(p->m_Picture, picture);

    // The nested template keeps its own reference scope and takes the outer rect override.
    GameObject* bubble = go->Find("Root/Bubble");
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(p->m_Other.Get(), bubble->GetComponent<Panel>());
    EXPECT_EQ(bubble->GetComponent<Panel>()->m_Target.Get(), bubble->Find("Text"));
    EXPECT_EQ(bubble->Transform().AnchoredPosition(), Vector2(0, -100));

    // The unknown field and component are reported with template and path; loading went on.
    EXPECT_TRUE(log.Has(LogKind::Error, "m_NoSuchField"));
    EXPECT_TRUE(log.Has(LogKind::Error, "Template Dialogue, object 'Root/Odd': unknown component"));
    EXPECT_NE(go->Find("Root/Odd"), nullptr);

    // A copy of the live object is a deep copy whose references point into the copy.
    GameObject* copy = GameObject::Instantiate(go);
    ASSERT_NE(copy, nullptr);
    // The suffix is added to the name the source already has, so copying a clone gives it twice.
    EXPECT_EQ(copy->Name(), "Dialogue(Clone)(Clone)");
    auto* cp = copy->GetComponent<Panel>();
    // Looks the target up below copy, not go; a reference still pointing into the source would
    // have the same name but fail here.
    EXPECT_EQ(cp->m_Target.Get(), copy->Find("Root/Name"));
    EXPECT_EQ(cp->m_Other.Get(), copy->Find("Root/Bubble")->GetComponent<Panel>());
    EXPECT_EQ(cp->m_Mood, Mood::Angry);
    EXPECT_EQ(cp->m_Slots[0].count, 2);
    // Assets are shared between source and copy, unlike the objects and list entries.
    EXPECT_EQ(cp->m_Picture, picture);
    EXPECT_EQ(copy->Find("Root/Name")->Transform().SizeDelta(), Vector2(200, 50));
    EXPECT_FALSE(copy->Find("Root/Name")->ActiveSelf());
}

TEST_F(TemplateTest, CopyKeepsReferencesThatLeaveTheCopiedSubtree) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* original = GameObject::Create("Widget");
    auto* p = original->AddComponent<Panel>();
    // Outside is not below Widget, so it has no counterpart in the copy and the reference must
    // stay as it was.
    p->m_Target = outside;
    GameObject* copy = GameObject::Instantiate(original);
    EXPECT_EQ(copy->GetComponent<Panel>()->m_Target.Get(), outside);
}

TEST_F(TemplateTest, MissingTemplatesAndBadDocumentsAreReportedNotFatal) {
    testing::LogCapture log;
    EXPECT_EQ(Templates::InstantiateNamed("Nothing"), nullptr);
    EXPECT_TRUE(log.Has(LogKind::Error, "Nothing"));
    // The root of a document has to be an object node, so an array yields null.
    EXPECT_EQ(Templates::Instantiate(Json::array(), "Bad"), nullptr);
    // A template that names itself must not recurse for ever.
    library["Loop"] = Json::parse(R"({"name": "Loop", "children": [{"template": "Loop"}]})");
    GameObject* loop = Templates::InstantiateNamed("Loop");
    // The chain is cut at the nesting limit, and what was built above the cut is still returned.
    EXPECT_NE(loop, nullptr);
    EXPECT_TRUE(log.Has(LogKind::Error, "nest too deep"));
}

TEST_F(TemplateTest, ChildrenNestedThousandsDeepAreCutOffWithAnError) {
    testing::LogCapture log;
    // Overflowed the stack: every level of children was one more call.
    Json doc = Json::object();
    // Walks down as the document grows. Later writes go below the current node, so the arrays
    // holding its ancestors are not resized and the pointer stays valid.
    Json* node = &doc;
    for (int i = 0; i < 5000; ++i) {
        (*node)["name"] = "N" + std::to_string(i);
        (*node)["children"] = Json::array({Json::object()});
        node = &(*node)["children"][0];
    }
    GameObject* root = Templates::Instantiate(doc, "Deep");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.Has(LogKind::Error, "children nest deeper than 64 levels"));
    int depth = 0;
    // Counts steps down the single chain of children: 64 steps mean 65 objects with the root, out
    // of the 5000 named in the document.
    for (GameObject* g = root; g->ChildCount() > 0; g = g->Child(0)) ++depth;
    EXPECT_EQ(depth, 64);

    // A template that copies itself twice at every level would double sixteen times over.
    log.Clear();
    // With four children per level, eight levels below the root would make 1 + 4 + 16 + ... +
    // 65536 = 87381 objects. The limit on the total therefore matters even where the depth is
    // modest.
    library["Twice"] =
        Json::parse(R"({"name": "T", "children": [{"template": "Twice"}, {"template": "Twice"},
                                                   {"template": "Twice"}, {"template": "Twice"}]})");
    EXPECT_NE(Templates::InstantiateNamed("Twice"), nullptr);
    EXPECT_TRUE(log.Has(LogKind::Error, "more than 50000 objects"));

    // Emptied so that the errors of the previous part cannot satisfy the next check.
    log.Clear();
    // Wrong types in three places: a number as name, a number as child and an array as name. The
    // root must still be made.
    EXPECT_NE(
        Templates::Instantiate(Json::parse(R"({"name": 5, "children": [3, {"name": []}]})"), "Odd"),
        nullptr);
    EXPECT_TRUE(log.Has(LogKind::Error, "a child must be an object node"));
}

}  // namespace
}  // namespace tessaly
