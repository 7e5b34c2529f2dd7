/*
 * Decides frame by frame whether a simulated player taps. Decide first checks that a jump is
 * possible now, then asks PredictJump whether it would land higher, and finally applies the
 * skill's habits of waiting or reacting late. PredictJump flies the arc against the blocks'
 * present boxes without changing the game. Decide must be called once per frame, because its
 * cooldown and delay count calls.
 */
#include "RunBot.h"

#include <cmath>

#include "engine/Time.h"
#include "run/MGameManager.h"
#include "run/Player.h"

using engine::Bounds;
using engine::GameObject;

// Steps the flight at the game's fixed time step for at most 240 frames, 4 s, and gives up once
// the feet are more than 8 m below the start. The same -1e9 answers for a missing player or
// manager, so callers can simply compare the result.
float RunBot::PredictJump(bool edge) {
    auto* p = Player::InstanceIfExists();
    auto* m = MGameManager::InstanceIfExists();
    if (!p || !m) return -1e9f;
    const float dt = engine::Time::kFixedStep;
    float g = p->fGravityAccel;
    float v = edge ? p->GetEdgeJumpUpSpeed() : p->GetJumpUpSpeed();
    float s = p->GetJumpingMoveSpeed();
    float dir = p->fMoveDir;
    float half = p->stPlayerLocalBounds.Extents().x;
    auto start = p->transform().Position();
    float x = start.x, y = start.y, lastBottom = y;
    float scroll = m->CurrentBlockChunkScrollSpeed;
    GameObject* passed = nullptr;
    // Blocks as they are now; the column's scroll is folded into the character's height.
    struct Foot {
        GameObject* object;
        Bounds box;
    };
    std::vector<Foot> feet;
    for (auto& chunk : m->arrBlockChunk) {
        if (!chunk) continue;
        for (auto& child : chunk->Children()) {
            Bounds b;
            if (child->ActiveInHierarchy() && MGameManager::TryGetFootHoldBounds(child.get(), b))
                feet.push_back({child.get(), b});
        }
    }
    for (int frame = 0; frame < 240; ++frame) {
        x += dir * s * dt;
        // LimitLeft and LimitRight return the correction that brings the overshooting side back to
        // the wall; the flight then goes on the other way.
        if (x - half < MGameManager::fBlockLeftPosX) {
            x += MGameManager::LimitLeft(x - half);
            dir = -dir;
        }
        if (x + half > MGameManager::fBlockRightPosX) {
            x += MGameManager::LimitRight(x + half);
            dir = -dir;
        }
        y += v * dt + scroll * dt;
        Bounds box({x, y + p->stPlayerLocalBounds.Extents().y, start.z},
                   p->stPlayerLocalBounds.size);
        if (v - g * dt >= 0) {
            // Reset on each rising frame, so at the top it names a block the body still overlaps.
            // That block is left out on the way down, since the character is inside it and not
            // above it.
            passed = nullptr;
            for (auto& f : feet) {
                if (f.box.Intersects(box)) passed = f.object;
            }
        } else {
            for (auto& f : feet) {
                // A landing needs the feet to have been at or above the block's top in the
                // previous frame and to be inside the block now. Touching it from the side or from
                // below does not count.
                if (f.object != passed && f.box.Intersects(box) && f.box.Min().y < box.Min().y &&
                    f.box.Max().y <= lastBottom) {
                    return f.box.Max().y - start.y + scroll * dt * float(frame);
                }
            }
        }
        v -= g * dt;
        lastBottom = y;
        if (y - start.y < -8) break;
    }
    return -1e9f;
}

bool RunBot::Decide() {
    auto* p = Player::InstanceIfExists();
    auto* m = MGameManager::InstanceIfExists();
    if (!p || !m || !p->bPlayerStart) return false;
    auto state = p->ePlayerState;
    // On the saucer a jump counts as possible once LimitRight returns 0, that is when the body no
    // longer reaches past the right wall.
    bool canJump = state == Player::State::STATE_GROUND ||
                   (state == Player::State::STATE_ENTER &&
                    MGameManager::LimitRight(p->transform().Position().x +
                                             p->stPlayerLocalBounds.Extents().x) == 0);
    if (cooldown_ > 0) --cooldown_;
    if (!canJump) {
        // A pending late tap is dropped when the character leaves the ground, so it cannot fire
        // after the next landing.
        delay_ = -1;
        return false;
    }
    if (skill_ == Skill::Random) {
        if (cooldown_ > 0) return false;
        std::uniform_int_distribution<int> wait(30, 100);
        cooldown_ = wait(rng_);
        return true;
    }
    // With delay_ at 3, three calls count down and the fourth taps. The jump is not predicted
    // again, so the tap may come at a worse spot than the one that prompted it.
    if (delay_ > 0) {
        --delay_;
        return false;
    }
    if (delay_ == 0) {
        delay_ = -1;
        return true;
    }
    bool edge = m->IsEdgePosition(p->BottomBox(), p->transform().Position());
    float gain = PredictJump(edge);
    bool good = gain > 0.3f;
    if (!good) return false;
    if (skill_ == Skill::Good && !edge && state == Player::State::STATE_GROUND) {
        // Walk on towards the block's edge when the edge jump from a little further on still
        // lands higher; jump plainly only when the ground is about to end.
        float ahead = p->transform().Position().x + p->fMoveDir * 0.35f;
        // A box of the player's size 0.35 m ahead: while it still meets a block the bot holds its
        // tap. It is skipped on an edge and on the saucer.
        Bounds probe({ahead, p->transform().Position().y, p->transform().Position().z},
                     p->stPlayerLocalBounds.size);
        Bounds unused;
        if (m->InterSectBlockObj(probe, unused)) return false;
    }
    if (skill_ == Skill::Novice) {
        std::uniform_int_distribution<int> late(0, 20);
        delay_ = late(rng_);
        if (delay_ > 0) return false;
        delay_ = -1;
        return true;
    }
    if (skill_ == Skill::Careful) {
        std::uniform_int_distribution<int> late(0, 9);
        int d = late(rng_);
        // Seven of the ten draws tap at once; 7, 8 and 9 set a delay of 1, 2 and 3.
        if (d > 6) {
            delay_ = d - 6;
            return false;
        }
    }
    return true;
}
