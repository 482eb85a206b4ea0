// What a frame draws: graphics off the screen or outside their mask make no mesh, what a canvas
// drew is kept only while nothing under it changes, a picture covering the whole screen opaquely
// hides what was drawn before it, and on demand a frame is drawn only when its pixels are read.

#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/Sprite.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "tests/engine/ui/UiTestKit.h"
#include "tests/support/CaseName.h"

namespace tessaly {
namespace {

using testing::UiWorld;

// A plain rectangle that counts the meshes made of it.
class MeshCounter : public Graphic {
    TESSALY_COMPONENT(MeshCounter, Graphic)

public:
    void PopulateMesh(UiMesh& mesh) override {
        // Counts calls, not changes: a graphic that is drawn again unchanged makes its mesh again,
        // so the number grows by one for each frame that shows it.
        ++meshes;
        Graphic::PopulateMesh(mesh);
    }
    int meshes = 0;
};

// Counts what reaches the renderer.
class DrawCounter final : public ForwardingRenderer {
public:
    using ForwardingRenderer::ForwardingRenderer;
    // Each drawn frame clears once, so clears is the number of frames that were really drawn.
    void Clear(Color color) override {
        ++clears;
        ForwardingRenderer::Clear(color);
    }
    void DrawRect(const Sprite* picture, const UiRect& rect) override {
        ++rects;
        ForwardingRenderer::DrawRect(picture, rect);
    }
    int clears = 0, rects = 0;
};

// Every byte starts at 200, then each fourth one, the alpha, is overwritten. 255 makes a fully
// opaque picture; 254 is enough to make it count as see-through.
std::shared_ptr<Sprite> Solid(uint8_t alpha) {
    std::vector<uint8_t> px(8 * 8 * 4, 200);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = alpha;
    return Sprite::FromPixels("Solid", 8, 8, std::move(px));
}

class DrawPassTest : public ::testing::Test {
protected:
    // m_Renderer forwards to *m_Offscreen, so m_Offscreen must stay declared before it: members
    // are built in the order of declaration.
    DrawPassTest() : m_Offscreen(CreateOffscreenRenderer(200, 100)), m_Renderer(*m_Offscreen) {
        UiSystem::SetRenderer(&m_Renderer);
    }
    ~DrawPassTest() override {
        // UiSystem holds a pointer to a member of this fixture and the on-demand switch is shared
        // as well, so both are put back before the members are destroyed and the next test starts.
        UiSystem::SetRenderer(nullptr);
        UiSystem::SetDrawOnDemand(false);
    }
    MeshCounter* Counter(GameObject* parent, Vector2 size, Vector2 pos) {
        return m_Ui.Make("Counted", parent, size, pos)->AddComponent<MeshCounter>();
    }

    UiWorld m_Ui{200, 100};
    std::unique_ptr<Renderer> m_Offscreen;
    DrawCounter m_Renderer;
};

struct Placed {
    const char* name;
    Vector2 size, pos;  // from the screen's centre
    bool masked;        // under a 60 x 40 mask at the centre
    float groupAlpha;
    // Expected in each frame, not in total.
    int meshes;
};

class CullingCases : public DrawPassTest, public ::testing::WithParamInterface<Placed> {};

TEST_P(CullingCases, OnlyWhatCanShowMakesAMesh) {
    const Placed& c = GetParam();
    GameObject* parent = m_Ui.Make("Group", nullptr, {200, 100});
    parent->AddComponent<CanvasGroup>()->SetAlpha(c.groupAlpha);
    if (c.masked) {
        parent = m_Ui.Make("Mask", parent, {60, 40});
        parent->AddComponent<RectMask2D>();
    }
    MeshCounter* counted = Counter(parent, c.size, c.pos);
    // The second frame may draw from what the first one kept, so the doubled count checks that
    // both ways agree.
    m_Ui.Frame();
    m_Ui.Frame();
    EXPECT_EQ(counted->meshes, 2 * c.meshes);
}

// The screen reaches from -100 to 100 across and from -50 to 50 up; the mask from -30 to 30 and
// from -20 to 20. A box of 20 at x = -105 spans -115 to -95 and still shows, while at -115 it ends
// at -105 and does not. At x = 35 it starts at 25, inside the mask; at y = -31 it ends at -21,
// just below it.
const Placed kPlaced[] = {
    {"on the screen", {20, 20}, {0, 0}, false, 1, 1},
    {"over the left edge", {20, 20}, {-105, 0}, false, 1, 1},
    {"left of the screen", {20, 20}, {-115, 0}, false, 1, 0},
    {"above the screen", {20, 20}, {0, 61}, false, 1, 0},
    {"inside its mask", {20, 20}, {0, 0}, true, 1, 1},
    {"half in its mask", {20, 20}, {35, 0}, true, 1, 1},
    {"outside its mask but on the screen", {20, 20}, {60, 0}, true, 1, 0},
    {"below its mask", {20, 20}, {0, -31}, true, 1, 0},
    {"faded out", {20, 20}, {0, 0}, false, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Places, CullingCases, ::testing::ValuesIn(kPlaced),
                         testing::CaseName<Placed>);

// A canvas keeps what it drew while nothing under it changes; each change that can show or
// hide a graphic drops what was kept. The counted graphic starts on the screen under a faded
// group and a 60 x 40 mask, and is drawn for a few frames first.
struct KeptChange {
    const char* name;
    Vector2 startPos;  // from the mask's centre
    std::function<void(GameObject& group, GameObject& mask, MeshCounter& counted)> change;
    // Even the unchanged case expects 1, because the canvas keeps the list of what to draw, not
    // the meshes.
    int meshes;  // in the frame after the change
};

class KeptListCases : public DrawPassTest, public ::testing::WithParamInterface<KeptChange> {};

TEST_P(KeptListCases, AKeptListFollowsTheChange) {
    const KeptChange& c = GetParam();
    GameObject* group = m_Ui.Make("Group", nullptr, {200, 100});
    group->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    GameObject* mask = m_Ui.Make("Mask", group, {60, 40});
    mask->AddComponent<RectMask2D>();
    MeshCounter* counted = Counter(mask, {20, 20}, c.startPos);
    // Turns null when the component is destroyed, so the counts below can be read without touching
    // freed memory. A destroyed graphic then gives 0 - 0 = 0.
    Ref<MeshCounter> handle = counted;
    for (int i = 0; i < 3; ++i) m_Ui.Frame();
    c.change(*group, *mask, *counted);
    m_Ui.Frame();  // a destroyed one is gone after this frame
    // Read after the frame that follows the change, so the difference covers the next frame alone.
    const int before = handle ? handle->meshes : 0;
    m_Ui.Frame();
    EXPECT_EQ((handle ? handle->meshes : 0) - before, c.meshes);
}

const KeptChange kKeptChanges[] = {
    {"unchanged", {0, 0}, [](GameObject&, GameObject&, MeshCounter&) {}, 1},
    {"moved out of its mask", {0, 0},
     [](GameObject&, GameObject&, MeshCounter& m) {
         m.Transform().SetAnchoredPosition({60, 0});
     },
     0},
    {"moved into its mask", {60, 0},
     [](GameObject&, GameObject&, MeshCounter& m) {
         m.Transform().SetAnchoredPosition({0, 0});
     },
     1},
    {"its mask moved away", {0, 0},
     [](GameObject&, GameObject& mask, MeshCounter&) {
         // The counted graphic is the mask's child and moves with it, to 70 to 90 above the
         // centre, where the screen ends at 50.
         mask.Transform().SetAnchoredPosition({0, 80});
     },
     0},
    {"its mask switched off", {60, 0},
     [](GameObject&, GameObject& mask, MeshCounter&) {
         // At x = 60 the graphic lies on the screen but outside the mask, so it shows as soon as
         // the mask stops cutting.
         mask.GetComponent<RectMask2D>()->SetEnabled(false);
     },
     1},
    {"its group faded out", {0, 0},
     [](GameObject& group, GameObject&, MeshCounter&) {
         group.GetComponent<CanvasGroup>()->SetAlpha(0);
     },
     0},
    {"its group faded back in", {0, 0},
     [](GameObject& group, GameObject&, MeshCounter& m) {
         group.GetComponent<CanvasGroup>()->SetAlpha(0);
         // A whole frame at alpha 0 lets the canvas keep a list without the graphic, which the
         // return to alpha 1 must then drop.
         m.GetGameObject()->GetWorld().Step(1.0 / 60);
         group.GetComponent<CanvasGroup>()->SetAlpha(1);
     },
     1},
    {"hidden", {0, 0},
     [](GameObject&, GameObject&, MeshCounter& m) { m.GetGameObject()->SetActive(false); }, 0},
    {"switched off", {0, 0}, [](GameObject&, GameObject&, MeshCounter& m) { m.SetEnabled(false); },
     0},
    // A kept list holding a destroyed graphic would draw freed memory.
    {"destroyed", {0, 0},
     [](GameObject&, GameObject&, MeshCounter& m) { GameObject::Destroy(m.GetGameObject()); }, 0},
    {"its parent destroyed", {0, 0},
     [](GameObject&, GameObject& mask, MeshCounter&) { GameObject::Destroy(&mask); }, 0},
    {"the camera turned away", {0, 0},
     [](GameObject&, GameObject&, MeshCounter&) {
         GameObject* camera = GameObject::Create("Camera");
         camera->AddComponent<Camera>();
         camera->Transform().SetPosition({300, 0, 0});
     },
     0},
};

INSTANTIATE_TEST_SUITE_P(Changes, KeptListCases, ::testing::ValuesIn(kKeptChanges),
                         testing::CaseName<KeptChange>);

struct Cover {
    const char* name;
    std::function<void(UiWorld&, Image&)> shape;
    bool hides;
};

class CoverCases : public DrawPassTest, public ::testing::WithParamInterface<Cover> {};

TEST_P(CoverCases, AnOpaqueFullScreenPictureHidesWhatCameBefore) {
    const Cover& c = GetParam();
    // The order of creation is the order of drawing: under, then the cover, then over. What is
    // drawn after the cover must show in every case, so over expects 1 throughout.
    MeshCounter* under = Counter(nullptr, {50, 50}, {0, 0});
    Image* cover = m_Ui.MakeImage("Cover", nullptr, {200, 100});
    cover->SetSprite(Solid(255));
    MeshCounter* over = Counter(nullptr, {50, 50}, {20, 0});
    c.shape(m_Ui, *cover);
    m_Ui.Frame();
    EXPECT_EQ(under->meshes, c.hides ? 0 : 1);
    EXPECT_EQ(over->meshes, 1);
}

// A single uncovered strip or see-through pixel is enough to keep what lies below. With its aspect
// preserved, for example, the square 8 x 8 picture fills at most 100 x 100 of the 200 x 100
// screen.
const Cover kCovers[] = {
    {"opaque over the screen", [](UiWorld&, Image&) {}, true},
    {"larger than the screen",
     [](UiWorld&, Image& i) {
         i.Transform().SetSizeDelta({240, 130});
     },
     true},
    {"a plain colour", [](UiWorld&, Image& i) { i.SetSprite(nullptr); }, true},
    {"half clear by colour",
     [](UiWorld&, Image& i) {
         i.SetColor({1, 1, 1, 0.5f});
     },
     false},
    {"with clear pixels", [](UiWorld&, Image& i) { i.SetSprite(Solid(254)); }, false},
    {"a pixel short of the edge",
     [](UiWorld&, Image& i) {
         // Centred, a width of 199 leaves half a unit open on each side.
         i.Transform().SetSizeDelta({199, 100});
     },
     false},
    {"turned",
     [](UiWorld&, Image& i) {
         i.Transform().SetLocalEulerAngles({0, 0, 10});
     },
     false},
    {"kept to its picture's aspect", [](UiWorld&, Image& i) { i.SetPreserveAspect(true); }, false},
    {"shaken off by the camera",
     [](UiWorld&, Image&) {
         GameObject* camera = GameObject::Create("Camera");
         camera->AddComponent<Camera>();
         // Even this small shift moves the picture off one edge of the screen.
         camera->Transform().SetPosition({4, 0, 0});
     },
     false},
    {"under a faded group",
     [](UiWorld& ui, Image& i) {
         GameObject* group = ui.Make("Group", nullptr, {200, 100});
         group->AddComponent<CanvasGroup>()->SetAlpha(0.9f);
         // The group is made last and would be drawn over everything. Taking the cover's place
         // among the siblings first keeps the cover between under and over once it moves into the
         // group.
         group->Transform().SetSiblingIndex(i.GetGameObject()->SiblingIndex());
         i.GetGameObject()->SetParent(group, false);
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Covers, CoverCases, ::testing::ValuesIn(kCovers),
                         testing::CaseName<Cover>);

TEST_F(DrawPassTest, OnDemandAFrameIsDrawnOnlyWhenItIsRead) {
    m_Ui.MakeImage("Picture", nullptr, {50, 50})->SetSprite(Solid(255));
    UiSystem::SetDrawOnDemand(true);
    m_Ui.Frame();
    m_Ui.Frame();
    // Two frames have passed and nothing reached the renderer yet.
    EXPECT_EQ(m_Renderer.clears, 0);
    UiSystem::EnsureFrameDrawn();
    UiSystem::EnsureFrameDrawn();  // the same frame: drawn once
    EXPECT_EQ(m_Renderer.clears, 1);
    EXPECT_EQ(m_Renderer.rects, 1);
    // A new frame makes the drawn one out of date, so the next EnsureFrameDrawn draws again and
    // clears goes from 1 to 2.
    m_Ui.Frame();
    UiSystem::EnsureFrameDrawn();
    EXPECT_EQ(m_Renderer.clears, 2);
    UiSystem::SetDrawOnDemand(false);
    // With on-demand drawing off, Frame draws by itself, without a call to EnsureFrameDrawn.
    m_Ui.Frame();
    EXPECT_EQ(m_Renderer.clears, 3);
}

}  // namespace
}  // namespace tessaly
