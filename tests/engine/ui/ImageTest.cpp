/*
 * Checks the geometry that an image generates for its fill, slice and aspect settings. Each test
 * sets up an image, has it fill a mesh and measures the result through total area, centroid or the
 * distinct vertex coordinates, so the way a shape is cut into triangles matters little except
 * where quads are counted. Coordinates are relative to the pivot, which here is the centre of the
 * rectangle: a 200 by 200 image spans -100 to 100 on both axes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestKit.h"

namespace tessaly {
namespace {

using testing::UiWorld;

std::shared_ptr<Sprite> Picture(int w, int h, SpriteBorder border = {}) {
    // Four bytes per pixel, all 255. The cast comes first so that the product is computed in
    // size_t and not in int.
    auto s =
        Sprite::FromPixels("Pic", w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 255));
    s->SetBorder(border);
    return s;
}

float MeshArea(const UiMesh& m) {
    float area = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                c = m.vertices[m.indices[i + 2]].position;
        // Half the cross product of two edges. The absolute value makes winding irrelevant, but
        // overlapping triangles would be counted twice.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

Vector2 MeshCentroid(const UiMesh& m) {
    Vector2 sum;
    float total = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                c = m.vertices[m.indices[i + 2]].position;
        float area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        // Each triangle's own centroid is weighted by its area, so the result does not depend on
        // how the shape is split.
        sum += (a + b + c) / 3 * area;
        total += area;
    }
    // An empty or flat mesh has no area to divide by and yields the zero vector.
    return total > 0 ? sum / total : Vector2{};
}

TEST(ImageTest, FilledModesCoverTheFillAmount) {
    struct Case {
        FillMethod method;
        int origin;
        float fill;
    };
    // The expected area is the fill amount times 40000, whatever the method or origin: 0.3 gives
    // 12000. The last row checks that a fill of 0 covers nothing.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.3f},  {FillMethod::Horizontal, 1, 0.7f},
        {FillMethod::Vertical, 0, 0.4f},    {FillMethod::Vertical, 1, 1.0f},
        {FillMethod::Radial360, 0, 0.125f}, {FillMethod::Radial360, 2, 0.5f},
        {FillMethod::Radial360, 3, 0.75f},  {FillMethod::Radial360, 1, 1.0f},
        {FillMethod::Radial180, 0, 0.5f},   {FillMethod::Radial180, 3, 1.0f},
        {FillMethod::Radial90, 0, 0.5f},    {FillMethod::Radial90, 2, 1.0f},
        {FillMethod::Radial360, 0, 0.0f},
    };
    UiWorld ui;
    Image* image = ui.MakeImage("Fill", nullptr, {200, 200});
    image->SetType(ImageType::Filled);
    for (const Case& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.fill);
        UiMesh mesh;
        image->PopulateMesh(mesh);
        EXPECT_NEAR(MeshArea(mesh), 200 * 200 * c.fill, 1.0f)
            << "method " << static_cast<int>(c.method) << " origin " << c.origin;
    }
}

TEST(ImageTest, FillsRunFromTheirOriginInTheirDirection) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float fill;
        Vector2 centroidSign;  // the quarter the filled part sits in, from the centre
    };
    // A horizontal half from origin 0 covers x from -100 to 0, so its centroid is (-50, 0) and the
    // signs are {-1, 0}. Half of Radial90 from the bottom-left corner is the triangle above the
    // diagonal, with its centroid near (-33, 33), hence {-1, 1}.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.5f, {-1, 0}},
        {FillMethod::Vertical, 1, true, 0.5f, {0, 1}},
        {FillMethod::Radial360, 2, true, 0.25f, {1, 1}},    // from the top towards the right
        {FillMethod::Radial360, 2, false, 0.25f, {-1, 1}},  // from the top towards the left
        {FillMethod::Radial360, 0, true, 0.25f, {-1, -1}},  // from the bottom towards the left
        {FillMethod::Radial180, 0, true, 0.5f, {-1, 0}},    // bottom edge: left half first
        {FillMethod::Radial90, 0, true, 0.5f, {-1, 1}},     // bottom-left corner: upper part
    };
    UiWorld ui;
    Image* image = ui.MakeImage("Fill", nullptr, {200, 200});
    image->SetType(ImageType::Filled);
    for (const Case& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.fill);
        UiMesh mesh;
        image->PopulateMesh(mesh);
        Vector2 centroid = MeshCentroid(mesh);
        // Offsets of up to one unit count as zero, so rounding does not turn a centred axis into a
        // side.
        auto sign = [](float v) { return v > 1 ? 1.0f : v < -1 ? -1.0f : 0.0f; };
        EXPECT_EQ(sign(centroid.x), c.centroidSign.x) << "method " << static_cast<int>(c.method);
        EXPECT_EQ(sign(centroid.y), c.centroidSign.y) << "method " << static_cast<int>(c.method);
    }
}

TEST(ImageTest, SlicedKeepsBordersAndShrinksThemWhenTooSmall) {
    UiWorld ui;
    Image* image = ui.MakeImage("Frame", nullptr, {300, 100});
    // The border order is left, bottom, right, top, as the cuts below show: -150 + 10 = -140, 150
    // - 14 = 136, -50 + 12 = -38 and 50 - 16 = 34.
    image->SetSprite(Picture(64, 64, {10, 12, 14, 16}));
    image->SetType(ImageType::Sliced);
    UiMesh mesh;
    image->PopulateMesh(mesh);
    // Nine cells of two triangles each, six indices per cell.
    ASSERT_EQ(mesh.indices.size(), 9u * 6);
    std::set<float> xs, ys;
    for (auto& v : mesh.vertices) {
        xs.insert(v.position.x);
        ys.insert(v.position.y);
    }
    EXPECT_EQ(xs, (std::set<float>{-150, -140, 136, 150}));
    EXPECT_EQ(ys, (std::set<float>{-50, -38, 34, 50}));

    image->Transform().SetSizeDelta({12, 100});  // narrower than left + right = 24
    mesh.Clear();
    image->PopulateMesh(mesh);
    xs.clear();
    for (auto& v : mesh.vertices) xs.insert(v.position.x);
    // The borders become 5 and 7 and together fill the width of 12. Both inner edges fall on -1,
    // so only three distinct x values remain.
    EXPECT_EQ(xs, (std::set<float>{-6, -6 + 5, 6}));  // 10 and 14 scaled by one half
    // A sliced image prefers its left and right borders, 10 + 14, not the picture's width of 64 or
    // its present size.
    EXPECT_FLOAT_EQ(image->PreferredWidth(), 24);

    image->SetFillCenter(false);
    // Back to a size with room for a centre cell, so the missing ninth quad is due to the setting
    // alone.
    image->Transform().SetSizeDelta({300, 100});
    mesh.Clear();
    image->PopulateMesh(mesh);
    EXPECT_EQ(mesh.indices.size(), 8u * 6);
}

TEST(ImageTest, NativeSizeAndPreservedAspect) {
    UiWorld ui;
    Image* image = ui.MakeImage("Pic", nullptr, {10, 10});
    // Stretched anchors make the effect visible: taking the native size must bring the upper
    // anchor down to the lower one, or the size would still depend on the parent.
    image->Transform().SetAnchors({0, 0}, {1, 1});
    image->SetNativeSize();  // no picture: nothing
    EXPECT_EQ(image->Transform().AnchorMax(), (Vector2{1, 1}));

    image->SetSprite(Picture(40, 20));
    image->SetNativeSize();
    EXPECT_EQ(image->Transform().AnchorMax(), (Vector2{0, 0}));
    EXPECT_EQ(image->Transform().Size(), (Vector2{40, 20}));

    image->Transform().SetSizeDelta({100, 100});
    image->SetPreserveAspect(true);
    UiMesh mesh;
    image->PopulateMesh(mesh);
    // The picture is 2 to 1, so the largest fit inside 100 by 100 is 100 by 50.
    EXPECT_NEAR(MeshArea(mesh), 100 * 50, 0.01);
    EXPECT_NEAR(MeshCentroid(mesh).y, 0, 0.01);  // centred by the pivot
}

}  // namespace
}  // namespace tessaly
