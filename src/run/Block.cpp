/*
 * Keeps a block reusable as its chunk is recycled: the first local position is remembered once,
 * and Init puts the block back there and clears its falling component and pickup handles. The
 * other methods pick which child look shows and turn the block into a trap.
 */
#include "run/Block.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "run/FallingBlockObject.h"
#include "run/MGameManager.h"
#include "run/RandomObject.h"

void Block::Start() {
    if (!positionTaken_) {
        InitPosition = transform().LocalPosition();
        positionTaken_ = true;
    }
}

void Block::Init() {
    // A block recycled before its first frame still knows where it belongs.
    if (!positionTaken_) Start();
    transform().SetLocalPosition(InitPosition);
    // Removed at once, not deferred, because the respawn that follows in Recycle skips children
    // that still have this component.
    if (auto* falling = GetComponent<FallingBlockObject>())
        engine::World::Get().DestroyImmediate(falling);
    isNormal = true;
    Coin.Reset();
    Macaron.Reset();
}

void Block::ChangeBlock(int CurrentIndex) {
    // Ice keeps its look through theme changes.
    if (BlockType == EBlockType::Ice) return;
    const auto& children = gameObject().Children();
    for (const auto& child : children) {
        if (child->GetComponent<FireItemObject>()) continue;
        child->SetActive(false);
    }
    // An index without a child leaves every look hidden.
    if (CurrentIndex >= 0 && CurrentIndex < int(children.size()))
        children[size_t(CurrentIndex)]->SetActive(true);
}

void Block::MakeTrap() {
    if (BlockType == EBlockType::Fire) {
        auto* manager = MGameManager::Instance();
        if (!manager) return;
        auto* item =
            engine::World::Get().Instantiate(manager->GetFireItemObjectInstance(), &gameObject());
        if (!item) return;
        item->transform().SetLocalPosition({0, 0.25f, 0});
        // Marks the block as taken, so RandomObjectSpawn passes it over.
        isNormal = false;
        if (auto* fire = item->GetComponent<FireItemObject>()) manager->AddFireItem(fire);
    } else if (BlockType == EBlockType::Ice) {
        const auto& children = gameObject().Children();
        for (const auto& child : children) {
            if (child->GetComponent<FireItemObject>()) continue;
            child->SetActive(false);
        }
        if (children.size() > 1) children[1]->SetActive(true);
    }
}
