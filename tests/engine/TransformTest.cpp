/*
 * Checks how transforms combine position, rotation and scale down a parent chain, how reparenting
 * treats them, and that a parent loop is refused. Results that go through rotation or scale
 * arithmetic are compared with a small tolerance, links between objects exactly.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/World.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override { World::Get().Reset(); }
};

TEST_F(TransformTest, WorldValuesThroughThreeLevels) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B", a);
    auto* c = GameObject::Create("C", b);
    a->transform().SetLocalPosition({10, 0, 0});
    a->transform().SetLocalScale({2, 2, 1});
    b->transform().SetLocalPosition({1, 1, 0});
    b->transform().SetLocalEulerAngles({0, 0, 90});
    c->transform().SetLocalPosition({1, 0, 0});

    // The parent's scale applies to the child's offset: 10 + 2 * 1 = 12 and 0 + 2 * 1 = 2.
    ExpectNear(b->transform().Position(), {12, 2, 0});
    // c is one unit along b's x axis, which points up after the 90 degree turn, scaled by 2.
    ExpectNear(c->transform().Position(), {12, 4, 0});
    ExpectNear(c->transform().LossyScale(), {2, 2, 1});
    ExpectNear(c->transform().Right(), {0, 1, 0});
    ExpectNear(c->transform().InverseTransformPoint(c->transform().Position()), {0, 0, 0});

    // Takes a world position, so the setter has to undo the parents' offset, turn and scale to
    // find the local one.
    c->transform().SetPosition({0, 0, 0});
    ExpectNear(c->transform().Position(), {0, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPositionOrLocalValues) {
    auto* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({5, 5, 0});
    auto* kept = GameObject::Create("Kept");
    kept->transform().SetPosition({1, 2, 0});
    auto* local = GameObject::Create("Local");
    local->transform().SetPosition({1, 2, 0});

    kept->transform().SetParent(&parent->transform(), true);
    local->transform().SetParent(&parent->transform(), false);
    ExpectNear(kept->transform().Position(), {1, 2, 0});
    // To stay at (1, 2) under a parent at (5, 5), the local position becomes 1 - 5 = -4 and 2 - 5
    // = -3. The other child keeps its local (1, 2) and moves to (6, 7).
    ExpectNear(kept->transform().LocalPosition(), {-4, -3, 0});
    ExpectNear(local->transform().Position(), {6, 7, 0});
    EXPECT_EQ(parent->transform().ChildCount(), 2);
    EXPECT_EQ(parent->transform().GetChild(0), &kept->transform());
    // Reparented objects must leave the root list, so only the parent remains there.
    EXPECT_EQ(World::Get().Roots().size(), 1u);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    // The 270 must come back as 270 and not as the equal turn of -90.
    for (Vector3 angles : {Vector3{0, 0, 30}, Vector3{10, 20, 30}, Vector3{0, 270, 0}}) {
        ExpectNear(Quaternion::Euler(angles).EulerAngles(), angles);
    }
}

TEST_F(TransformTest, ReparentingUnderOwnDescendantIsRefused) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B", a);
    LogCapture captured;
    // b is already a's child, so accepting this would close a loop. Both links must stay as they
    // were, with one log entry.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(captured.Count("descendant"), 1);
}
