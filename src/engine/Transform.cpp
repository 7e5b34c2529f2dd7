/*
 * Computes world position, rotation and scale on demand by walking up the parent chain, and edits
 * the object hierarchy. Only local values are stored, so moving a parent moves its descendants
 * without updating them. The hierarchy itself lives in the game objects: a parent owns its
 * children, and the world owns the roots. Reparenting therefore hands ownership from one list to
 * another, then restores the pose and refreshes the active state.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {
// Divides per axis and gives 0 where the divisor is 0, so a flattened axis yields no infinity or
// NaN.
Vector3 SafeDivide(Vector3 a, Vector3 b) {
    auto d = [](float x, float y) { return y != 0 ? x / y : 0.0f; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

Transform* Transform::Parent() const {
    GameObject* p = gameObject().Parent();
    return p ? &p->transform() : nullptr;
}

Transform* Transform::Root() const {
    const Transform* t = this;
    while (Transform* p = t->Parent()) t = p;
    return const_cast<Transform*>(t);
}

int Transform::ChildCount() const { return int(gameObject().Children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject().Children();
    if (index < 0 || size_t(index) >= children.size()) return nullptr;
    return &children[size_t(index)]->transform();
}

Transform* Transform::Find(std::string_view name) const {
    for (const auto& child : gameObject().Children()) {
        if (child->Name() == name) return &child->transform();
    }
    return nullptr;
}

// Counts the transform itself as its own child, which SetParent relies on to refuse parenting an
// object to itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->Parent()) {
        if (t == &other) return true;
    }
    return false;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Scale, then rotation, then translation. Without rotation, x = 3 at scale 2 and position 10
    // becomes 16; the parent then maps that result in turn.
    Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    Transform* parent = Parent();
    return parent ? parent->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Transform* parent = Parent();
    Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    // Undoes the steps in reverse, after the ancestors have been undone: (16 - 10) / 2 gives 3
    // again.
    return SafeDivide(localRotation_.Inverse() * (inParent - localPosition_), localScale_);
}

Vector3 Transform::Position() const {
    Transform* parent = Parent();
    // The local position is already in the parent's space, so this object's own scale and rotation
    // play no part.
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    Transform* parent = Parent();
    localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const {
    Transform* parent = Parent();
    return parent ? parent->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    Transform* parent = Parent();
    localRotation_ = parent ? parent->Rotation().Inverse() * world : world;
}

Vector3 Transform::LossyScale() const {
    Transform* parent = Parent();
    // A plain per-axis product up the chain; rotations between the levels are not taken into
    // account.
    return parent ? Vector3::Scale(parent->LossyScale(), localScale_) : localScale_;
}

// With worldPositionStays false the local values are kept, so the object takes on a new world pose
// under its new parent.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject& self = gameObject();
    GameObject* newParent = parent ? &parent->gameObject() : nullptr;
    if (newParent == self.Parent()) return;
    if (parent && parent->IsChildOf(*this)) {
        LogError("Cannot parent '" + self.Name() + "' under its own descendant '" + newParent->Name() + "'");
        return;
    }
    Vector3 worldPos, worldScale;
    Quaternion worldRot;
    // The pose must be read before relinking, because these getters follow the current parent.
    if (worldPositionStays) {
        worldPos = Position();
        worldRot = Rotation();
        worldScale = LossyScale();
    }

    World& world = World::Get();
    // Holds ownership between the two lists; erasing the sibling entry without moving it out first
    // would destroy the object.
    std::unique_ptr<GameObject> owned;
    if (GameObject* old = self.Parent()) {
        auto& siblings = old->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == &self; });
        owned = std::move(*it);
        siblings.erase(it);
    } else {
        owned = world.ReleaseRoot(self);
    }
    self.parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(std::move(owned));
    } else {
        world.AdoptRoot(std::move(owned));
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Runs after parent_ is switched, like the two setters above. A world scale of 6 under a
        // parent scale of 2 gives a local scale of 3.
        localScale_ = parent ? SafeDivide(worldScale, parent->LossyScale()) : worldScale;
    }

    bool wasActive = self.activeInHierarchy_;
    // A root has no parent to switch it off, so true is passed for it. The state saved beforehand
    // shows whether the move changed it, and the tree is activated or deactivated only then.
    world.RefreshActive(self, newParent ? newParent->activeInHierarchy_ : true);
    if (wasActive && !self.activeInHierarchy_) {
        world.DeactivateTree(self);
    } else if (!wasActive && self.activeInHierarchy_) {
        world.ActivateTree(self);
    }
}

int Transform::GetSiblingIndex() const {
    const GameObject& self = gameObject();
    const auto& list = self.Parent() ? self.Parent()->Children() : World::Get().Roots();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == &self) return int(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject& self = gameObject();
    auto& list = self.Parent() ? self.Parent()->children_ : World::Get().roots_;
    int from = GetSiblingIndex();
    index = std::clamp(index, 0, int(list.size()) - 1);
    if (from == index) return;
    auto item = std::move(list[size_t(from)]);
    list.erase(list.begin() + from);
    // The index is the final position, counted after removal: moving A to 2 in A, B, C, D gives B,
    // C, A, D.
    list.insert(list.begin() + index, std::move(item));
}

// The oversized index is clamped to the last slot.
void Transform::SetAsLastSibling() { SetSiblingIndex(int(1u << 30)); }

}  // namespace engine
