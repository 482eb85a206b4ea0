/*
 * Checks the layout arithmetic of RectTransform on parent and child pairs: size from anchors,
 * position from anchor and pivot, and world position through rotated and scaled parents. Some
 * tests also set a position and read back the value derived from it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"

namespace tessaly {
namespace {

class RectTransformTest : public ::testing::Test {
protected:
    World world;
};

TEST_F(RectTransformTest, StretchedAnchorsTakeTheParentSizeAndPivotPlacesTheRect) {
    GameObject* parent = GameObject::Create("Parent");
    parent->Transform().SetSizeDelta({750, 1334});
    GameObject* child = GameObject::Create("Child", parent);
    RectTransform& t = child->Transform();
    t.SetAnchors({0, 0}, {1, 1});
    t.SetSizeDelta({-50, -100});
    // With anchors at opposite corners the delta is added to the parent's size: 750 - 50 and 1334
    // - 100.
    EXPECT_EQ(t.Size(), Vector2(700, 1234));

    // Anchored to the parent's top-left corner, pivot top-left.
    t.SetAnchors({0, 1}, {0, 1});
    t.SetPivot({0, 1});
    t.SetSizeDelta({100, 40});
    t.SetAnchoredPosition({10, -20});
    Vector3 lp = t.LocalPosition();
    // The parent's centre is the origin, so its top-left corner is (-375, 667), and the anchored
    // offset is added to that. The top-left pivot makes the rect reach 100 right and 40 down from
    // there, to y = 607.
    EXPECT_FLOAT_EQ(lp.x, -375 + 10);
    EXPECT_FLOAT_EQ(lp.y, 667 - 20);
    Vector2 corners[4];
    t.GetWorldCorners(corners);
    EXPECT_FLOAT_EQ(corners[0].x, -365);  // lower-left
    EXPECT_FLOAT_EQ(corners[0].y, 607);
    EXPECT_FLOAT_EQ(corners[2].x, -265);  // upper-right
    EXPECT_FLOAT_EQ(corners[2].y, 647);

    t.SetLocalPosition({0, 0, 0});
    // The reverse: 0 - (-375) and 0 - 667.
    EXPECT_EQ(t.AnchoredPosition(), Vector2(375, -667));
}

TEST_F(RectTransformTest, WorldPositionComposesRotationAndScaleOfParents) {
    GameObject* a = GameObject::Create("A");
    a->Transform().SetAnchoredPosition({100, 0});
    a->Transform().SetLocalEulerAngles({0, 0, 90});
    a->Transform().SetLocalScale({2, 2, 1});
    GameObject* b = GameObject::Create("B", a);
    b->Transform().SetAnchoredPosition({10, 0});
    Vector3 p = b->Transform().Position();
    // Scale, then rotation, then offset: (10, 0) becomes (20, 0), then (0, 20), then (100, 20).
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 20, 1e-4);
    EXPECT_NEAR(b->Transform().WorldRotationZ(), 90, 1e-6);

    b->Transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(b->Transform().Position().x, 0, 1e-4);
    EXPECT_NEAR(b->Transform().Position().y, 0, 1e-4);
    Vector2 back = b->Transform().InverseTransformPoint({0, 0});
    EXPECT_NEAR(back.x, 0, 1e-4);
}

}  // namespace
}  // namespace tessaly
