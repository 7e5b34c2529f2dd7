/*
 * Folds the state of the run into one number by feeding values to a running hash in a fixed order:
 * manager and chunks, fire ball, player and saucer, then the random source. The order, the width
 * and the choice of values are all part of the result. The recorder stores the hash in each
 * summary, so a change to any of them makes new hashes differ from those in replays already
 * recorded.
 */
#include "replay/StateHash.h"

#include <bit>
#include <type_traits>

#include "engine/BitCast.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "run/Block.h"
#include "run/FallingBlockObject.h"
#include "run/FireBallManager.h"
#include "run/MGameManager.h"
#include "run/Player.h"
#include "run/RandomObject.h"
#include "run/UFOObject.h"

namespace replay {

namespace {

// FNV-1a, 64 bits: the same on every platform, and fast enough for a digest per run.
class Hasher {
public:
    // Each byte is mixed in and then multiplied through, so the same bytes in another order give
    // another hash.
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) {
            h_ ^= b[i];
            h_ *= 0x100000001b3ull;
        }
    }
    void U64(uint64_t v) {
        uint8_t b[8];
        // Lowest byte first whatever the machine's own byte order: 0x0102 is fed as 02 01 and six
        // zeros.
        for (int i = 0; i < 8; ++i) b[i] = uint8_t(v >> (8 * i));
        Bytes(b, 8);
    }
    // Negative values are sign-extended: -1 is fed as eight 0xff bytes, whatever the width of the
    // original integer.
    void I(int64_t v) { U64(uint64_t(v)); }
    void B(bool v) { I(v ? 1 : 0); }
    // Hashes the exact bits, with no tolerance: 1.0f goes in as 0x3f800000, and 0.0f and -0.0f
    // count as different.
    void F(float f) { U64(engine::BitCast<uint32_t>(f)); }
    void V(engine::Vector3 v) {
        F(v.x);
        F(v.y);
        F(v.z);
    }
    void Q(engine::Quaternion q) {
        F(q.x);
        F(q.y);
        F(q.z);
        F(q.w);
    }
    // Where an object is, or a mark for none.
    void Place(const engine::GameObject* o) {
        // The mark keeps a missing object apart from one at the origin: the first feeds a single
        // 0, the second a 1 and then three zero coordinates.
        B(o != nullptr);
        if (o) V(o->transform().Position());
    }
    uint64_t Value() const { return h_; }

private:
    uint64_t h_ = 0xcbf29ce484222325ull;
};

// Every child of a chunk gives its active flag, place and rotation. The block and falling parts
// are added only where the component is present.
void HashObject(Hasher& h, const engine::GameObject& o) {
    h.B(o.ActiveSelf());
    h.V(o.transform().Position());
    h.Q(o.transform().Rotation());
    if (auto* block = o.GetComponent<Block>()) {
        h.I(int(block->BlockType));
        h.B(block->isNormal);
        h.V(block->InitPosition);
        h.Place(block->Coin ? &block->Coin->gameObject() : nullptr);
        h.Place(block->Macaron ? &block->Macaron->gameObject() : nullptr);
        // The looks: which theme a block shows decides nothing, but an ice look is the ice.
        for (const auto& look : o.Children()) h.B(look->ActiveSelf());
    }
    if (auto* falling = o.GetComponent<FallingBlockObject>()) {
        h.I(falling->GameLevel);
        h.B(falling->IsFalling());
        h.B(falling->IsShake());
        h.F(falling->AddX);
        h.F(falling->AddY);
    }
}

}  // namespace

uint64_t StateHash() {
    Hasher h;
    if (auto* m = MGameManager::InstanceIfExists()) {
        h.F(m->CurrentBlockChunkScrollSpeed);
        h.F(m->BackGroundChangeRemainDistance);
        h.F(m->LevelChangeRemainDistance);
        h.B(m->UseContinue);
        h.I(m->CurrentLevel);
        h.I(m->MainGameLevel);
        h.F(m->fFireBallMoveVelocity);
        h.F(m->ForceMoveFireBallTimeToGo);
        h.I(m->iCurrentBackGroundTextureIndex);
        h.I(m->iNextBackGroundTextureIndex);
        h.B(m->bChangeBackGround);
        h.F(m->fChangeBackGroundTimeToGo);
        // The length goes in before the elements, so a value cannot pass from one list to the next
        // without changing the hash.
        h.I(int64_t(m->arrBlockChunk.size()));
        for (const auto& ref : m->arrBlockChunk) {
            const engine::GameObject* chunk = ref.Get();
            h.Place(chunk);
            // An empty reference has already left its mark through Place.
            if (!chunk) continue;
            h.I(int64_t(chunk->Children().size()));
            for (const auto& child : chunk->Children()) HashObject(h, *child);
        }
        // For the collectible lists only the length and which entries are active count, not their
        // places. An empty reference counts as inactive.
        auto count = [&h](const auto& list) {
            h.I(int64_t(list.size()));
            for (const auto& r : list) h.B(r && r->gameObject().ActiveSelf());
        };
        count(m->CoinObjectArray);
        count(m->MakarongObjectArray);
        count(m->FireItemObjectArray);
    }
    if (auto* fireBall = FireBallManager::Instance()) h.Place(&fireBall->gameObject());
    if (auto* p = Player::InstanceIfExists()) {
        h.V(p->transform().Position());
        h.I(int(p->ePlayerState));
        h.B(p->bPlayerStart);
        h.B(p->bPause);
        h.F(p->fMoveDir);
        h.F(p->fJumpVelocity);
        h.F(p->fFallVelocity);
        h.F(p->fJumpRemainHeight);
        h.F(p->TotalJump);
        h.F(p->BestJump);
        h.I(p->TotalCoin);
        h.I(p->GainMakaron);
        h.I(p->iComboCount);
        h.F(p->RandomMoveSpeed);
        h.B(p->IsBestScoreUpdated);
        h.Place(p->JumpUpIntersectBlockObj.Get());
        h.F(p->fLastBottomPosition);
        h.F(p->fCurrentFeverMoveDistance);
        const engine::GameObject* saucer = p->UFOObject.Get();
        h.Place(saucer);
        // The flags need both a saucer and its UFOObject component; whether there is a saucer at
        // all was marked by Place just above.
        if (auto* ufo = saucer ? saucer->GetComponent<UFOObject>() : nullptr) {
            h.B(ufo->IsPrepare);
            h.B(ufo->IsMove);
        }
    }
    // Two runs can look alike and still have drawn differently from the random source, and would
    // then part later. This is added even when there is no manager or player.
    h.U64(engine::Random::Fingerprint());
    return h.Value();
}

}  // namespace replay
