/*
 * Pins down the box geometry behind collisions: when bounds overlap, how a collider's world box
 * follows its transform, and what raycasts and overlap queries report. Box places a collider in
 * the World, and the static Physics queries then find it without a frame being stepped. Colliders
 * left over from another test would change hits and counts, so the World is reset on both sides of
 * a test.
 */
#include <gtest/gtest.h>

#include "engine/Bounds.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

class PhysicsQueries : public ::testing::Test {
protected:
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override { World::Get().Reset(); }

    // Size is the full edge length, so a default box reaches 0.5 from its position on either side.
    static BoxCollider* Box(const char* name, Vector3 position, Vector3 size = Vector3::One()) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        auto* c = go->AddComponent<BoxCollider>();
        c->SetSize(size);
        return c;
    }
};

struct BoundsCase {
    const char* what;
    Bounds other;
    bool intersects;
};

TEST(BoundsTest, TouchingFacesAndCornersOverlapButAGapDoesNot) {
    // Bounds take a centre and a full size: this one spans -0.5 to 0.5 on the three axes. A box at
    // x = 1 starts exactly at 0.5 and touches; one at 1.01 starts at 0.51 and does not.
    const Bounds unit({0, 0, 0}, {1, 1, 1});
    const BoundsCase cases[] = {
        {"touching face on x", Bounds({1, 0, 0}, {1, 1, 1}), true},
        {"touching face on y (standing on it)", Bounds({0, 1.5f, 0}, {1, 2, 1}), true},
        {"touching corner", Bounds({1, 1, 1}, {1, 1, 1}), true},
        {"inside", Bounds({0.1f, 0, 0}, {0.2f, 0.2f, 0.2f}), true},
        {"small gap on x", Bounds({1.01f, 0, 0}, {1, 1, 1}), false},
        {"apart on z only", Bounds({0, 0, 2}, {1, 1, 1}), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unit.Intersects(c.other), c.intersects) << c.what;
        // Overlap must not depend on which box is asked.
        EXPECT_EQ(c.other.Intersects(unit), c.intersects) << c.what << " (reversed)";
    }
}

TEST_F(PhysicsQueries, ColliderWorldBoxFollowsPositionAndLossyScale) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({1, 2, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("Child", parent);
    child->transform().SetLocalPosition({1, 0, 0});
    auto* c = child->AddComponent<BoxCollider>();
    c->SetCenter({0.5f, 0, 0});
    c->SetSize({1, 3, 1});

    Bounds b = c->GetBounds();
    // The parent's scale also stretches the child's offset and the collider's centre: 1 + 2 * 1.5
    // = 4. The sizes double to 2 and 6.
    EXPECT_FLOAT_EQ(b.center.x, 4);  // 1 + 2 * (1 + 0.5)
    EXPECT_FLOAT_EQ(b.center.y, 2);
    EXPECT_FLOAT_EQ(b.size.x, 2);
    EXPECT_FLOAT_EQ(b.size.y, 6);

    // Turned a quarter about z, the box's world extents swap.
    child->transform().SetLocalEulerAngles({0, 0, 90});
    // With the centre offset gone, the turn changes only the extents. They go through a rotation,
    // hence the tolerance below.
    c->SetCenter({});
    b = c->GetBounds();
    EXPECT_NEAR(b.size.x, 6, 1e-4);
    EXPECT_NEAR(b.size.y, 2, 1e-4);
}

TEST_F(PhysicsQueries, RaycastReportsTheNearestHitAndMisses) {
    // Created first, so that reporting the first collider instead of the nearest would fail.
    Box("Far", {0, -5, 0});
    BoxCollider* nearBox = Box("Near", {0, -2, 0});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, -1, 0}, hit, 3));
    EXPECT_EQ(hit.Collider(), nearBox);
    // The near box's top face is at -2 + 0.5 = -1.5. The far one's, at -4.5, is beyond the reach
    // of 3.
    EXPECT_FLOAT_EQ(hit.distance, 1.5f);
    EXPECT_FLOAT_EQ(hit.point.y, -1.5f);
    EXPECT_EQ(hit.normal, Vector3(0, 1, 0));
    EXPECT_EQ(hit.GetTransform(), &nearBox->transform());

    auto all = Physics::RaycastAll({0, 0, 0}, {0, -10, 0});  // direction need not be unit
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].Collider()->Name(), "Near");
    EXPECT_EQ(all[1].Collider()->Name(), "Far");
    // Distance is in world units whatever the direction's length: 4.5, not 0.45.
    EXPECT_FLOAT_EQ(all[1].distance, 4.5f);

    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, -1, 0}, 1.49f)) << "short of the near box";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0})) << "nothing above";
    // The boxes end at x = 0.5, so a ray at 0.6 passes them.
    EXPECT_FALSE(Physics::Raycast({0.6f, 0, 0}, {0, -1, 0})) << "beside the boxes";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0})) << "no direction";
}

TEST_F(PhysicsQueries, RaycastSkipsCollidersThatAreOffInsideOrMasked) {
    BoxCollider* below = Box("Below", {0, -2, 0});
    BoxCollider* own = Box("Own", {0, 0, 0});  // contains the ray's origin
    ASSERT_EQ(Physics::ColliderCount(), 2u);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Down(), hit, 3));
    EXPECT_EQ(hit.Collider(), below) << "the box around the origin is not hit";

    // From here on, one reason for a miss is set at a time and undone before the next, so that a
    // miss has a single cause.
    below->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::Down(), 3)) << "disabled collider";
    // A disabled collider leaves the count as well as the queries.
    EXPECT_EQ(Physics::ColliderCount(), 1u);
    below->SetEnabled(true);

    below->gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::Down(), 3)) << "inactive object";
    below->gameObject().SetActive(true);

    below->gameObject().SetLayer(int(kIgnoreRaycastLayer));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::Down(), 3)) << "Ignore Raycast layer";
    // The default mask leaves this layer out; a mask that names it still finds the box.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Down(), 3, kAllLayers));
    below->gameObject().SetLayer(0);

    below->SetIsTrigger(true);
    // Triggers are hit by default and skipped only on request.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Down(), 3));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::Down(), 3, kDefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
    below->SetIsTrigger(false);

    // Frees the object at once, so `below` must not be used after this. The remaining collider is
    // the one around the origin.
    World::Get().DestroyImmediate(&below->gameObject());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::Down(), 3)) << "destroyed";
    EXPECT_EQ(Physics::ColliderCount(), 1u);
    (void)own;
}

TEST_F(PhysicsQueries, OverlapCountsTouchingBoxes) {
    Box("Floor", {0, -1, 0}, {4, 1, 1});  // top face at y = -0.5
    Box("Wall", {3, 0, 0});

    Bounds standing({0, 0, 0}, {1, 1, 1});  // bottom face at y = -0.5
    auto hits = Physics::OverlapBox(standing);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->Name(), "Floor");
    EXPECT_TRUE(Physics::CheckBox(standing));
    // Its bottom face is at y = 0.5, one unit above the floor.
    EXPECT_FALSE(Physics::CheckBox(Bounds({0, 1, 0}, {1, 1, 1})));
    // Spans x from 0.5 to 2.5: it rests on the floor, which ends at 2, and just touches the wall,
    // which starts at 2.5.
    EXPECT_EQ(Physics::OverlapBox(Bounds({1.5f, 0, 0}, {2, 1, 1})).size(), 2u);
}

}  // namespace
