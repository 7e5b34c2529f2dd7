/*
 * Plays the game by queuing input events. Tick first sends the release owed from the last tap,
 * then picks by scene: the lobby gets the tour or its start control, the run scene gets PlayRun.
 * PlayRun answers the popups on screen and otherwise taps, at random or at the frame chosen by
 * Plan, depending on the style. Plan walks the character ahead frame by frame and has Flight
 * simulate jumps from positions on the way, keeping the best landing. Plans and press spacing are
 * kept as frame numbers, so Tick needs a frame count that keeps rising.
 */
#include "content/autoplay/AutoplayDriver.h"

#include <algorithm>
#include <cmath>

#include "data/Util.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "run/Block.h"
#include "run/MGameManager.h"
#include "run/Player.h"
#include "run/UFOObject.h"
#include "run/UIManager.h"

namespace content::autoplay {

namespace {

using engine::GameObject;
using State = Player::State;

constexpr float kDt = engine::Time::kFixedStep;
constexpr int kFlightFrames = 110;  // frames a jump is followed
constexpr int kPressWait = 12;      // frames between two presses of the screen's controls
// A tap in the middle of the play field, away from every control of the screen.
constexpr engine::Vector2 kTapPoint{360, 820};

struct Foot {
    float minX, maxX, top, bottom, centerX, sizeY;
};

// Copies the active blocks as they stand this frame. The copies do not follow the column, so a
// list serves one planning pass only.
std::vector<Foot> Footholds(MGameManager& m) {
    std::vector<Foot> feet;
    for (const auto& chunk : m.arrBlockChunk) {
        GameObject* c = chunk.Get();
        if (!c || !c->ActiveInHierarchy()) continue;
        for (const auto& child : c->Children()) {
            if (!child->ActiveInHierarchy() || !child->GetComponent<Block>()) continue;
            engine::Bounds b;
            if (!MGameManager::TryGetFootHoldBounds(child.get(), b)) continue;
            feet.push_back({b.Min().x, b.Max().x, b.Max().y, b.Min().y,
                            child->transform().Position().x, b.size.y});
            feet.back().top = b.Max().y;
        }
    }
    return feet;
}

bool Overlaps(float a0, float a1, float b0, float b1) {
    return a0 <= b1 && b0 <= a1;
}

// The game's edge rule: a box of the foothold's size centred on the block's origin (its top
// face) overlapping the character's box, and the character's x in the outer tenth.
bool IsEdge(const std::vector<Foot>& feet, float x, float bottom, float halfW, float height) {
    // The overlap uses a box around centerX and the top face, but the tenth is measured from the
    // real ends. A block from 0 to 2 has w = 2, so x up to 0.2 or from 1.8 on is an edge, even if
    // x lies beyond the block and only the character's side still overlaps.
    for (const Foot& f : feet) {
        float w = f.maxX - f.minX;
        if (!Overlaps(x - halfW, x + halfW, f.centerX - w / 2, f.centerX + w / 2)) continue;
        if (!Overlaps(bottom, bottom + height, f.top - f.sizeY / 2, f.top + f.sizeY / 2)) continue;
        if (x <= f.minX + 0.1f * w || x >= f.maxX - 0.1f * w) return true;
    }
    return false;
}

// Puts the character flush with the wall it crossed and turns it round. With the left wall at -3,
// halfW 0.5 and x -2.7, the side is at -3.2, so x becomes -2.5.
void Wall(float& x, float& dir, float halfW) {
    if (x - halfW < MGameManager::fBlockLeftPosX) {
        x += MGameManager::fBlockLeftPosX - (x - halfW);
        dir = -dir;
    }
    if (x + halfW > MGameManager::fBlockRightPosX) {
        x += MGameManager::fBlockRightPosX - (x + halfW);
        dir = -dir;
    }
}

// Follows a jump in the column's frame (the column sinks by scroll each frame, so the
// character rises by it relative to the blocks) with the game's landing rule.
AutoplayDriver::Outcome Flight(const std::vector<Foot>& feet, float x, float bottom, float v,
                               float dir, float speed, float gravity, float scroll, float halfW,
                               float height, float baseTop) {
    AutoplayDriver::Outcome out;
    float last = bottom;
    int jumpUp = -1;
    float lowest = 1e9f;
    for (const Foot& f : feet) lowest = std::min(lowest, f.top);
    for (int i = 0; i < kFlightFrames; ++i) {
        x += dir * speed * kDt;
        Wall(x, dir, halfW);
        bottom += (v + scroll) * kDt;
        v -= gravity * kDt;
        // While rising, notes afresh each frame the block with the lowest top that the character's
        // box overlaps. The value from the last rising frame stays for the fall, so a jump that
        // peaks inside a block does not land on it.
        if (v >= 0) {
            jumpUp = -1;
            float best = 1e9f;
            for (size_t k = 0; k < feet.size(); ++k) {
                const Foot& f = feet[k];
                if (Overlaps(x - halfW, x + halfW, f.minX, f.maxX) &&
                    Overlaps(bottom, bottom + height, f.bottom, f.top) && f.top < best) {
                    best = f.top;
                    jumpUp = int(k);
                }
            }
        } else {
            for (size_t k = 0; k < feet.size(); ++k) {
                const Foot& f = feet[k];
                if (int(k) == jumpUp) continue;
                // Only a top crossed during this frame counts. Sinking from 1.30 to 1.10 lands on
                // a top at 1.20 but not on one at 1.35.
                if (f.bottom < bottom && f.top >= bottom && f.top <= last &&
                    Overlaps(x - halfW, x + halfW, f.minX, f.maxX)) {
                    out.lands = true;
                    out.gain = f.top - baseTop;
                    return out;
                }
            }
        }
        last = bottom;
        if (bottom < lowest - 1) break;
    }
    return out;
}

}  // namespace

// The tour acts through this object, so its named presses share the spacing in nextPressFrame_.
// Its callbacks use frame_, which Tick must set before running the tour.
AutoplayDriver::AutoplayDriver(uint32_t seed, Style style)
    : tour_({[this](const std::string& name) { Press(name.c_str(), frame_); },
             [this](engine::Vector2 at) { TapPoint(at); }}),
      rng_(seed),
      style_(style) {}

bool AutoplayDriver::ParseMode(std::string_view word, Mode& out) {
    if (word == "runs")
        out = Mode::Runs;
    else if (word == "lobby")
        out = Mode::Lobby;
    else
        return false;
    return true;
}

void AutoplayDriver::SetMode(Mode mode) {
    mode_ = mode;
    // Replaces the style given to the constructor; a later switch to Runs does not bring that
    // style back.
    if (mode == Mode::Lobby) style_ = RandomTapping();
}

void AutoplayDriver::TapPoint(engine::Vector2 at) {
    engine::Input::Queue({engine::InputEvent::Type::Down, 0, at, {}});
    tapPoint_ = at;
    upPending_ = true;
}

// Clears records and pending plans but keeps mode, style, tour and the random generator's state,
// so the random choices carry on rather than start over.
void AutoplayDriver::Reset() {
    upPending_ = false;
    nextPressFrame_ = 0;
    tapFrame_ = -1;
    planFrame_ = -1;
    lastState_ = -1;
    runRecorded_ = false;
    retrySeenFrame_ = promptSeenFrame_ = lobbySeenFrame_ = -1;
    heights_.clear();
    taps_ = edgeTaps_ = 0;
}

void AutoplayDriver::Press(const char* name, int64_t frame) {
    if (frame < nextPressFrame_) return;
    engine::Input::Queue({engine::InputEvent::Type::PressNamed, 0, {}, name});
    nextPressFrame_ = frame + kPressWait;
}

void AutoplayDriver::TapAt(int64_t frame, bool edge) {
    engine::Input::Queue({engine::InputEvent::Type::Down, 0, kTapPoint, {}});
    tapPoint_ = kTapPoint;
    upPending_ = true;
    ++taps_;
    if (edge) ++edgeTaps_;
    tapFrame_ = -1;
    // The next tick only sends the release, so frame + 2 is the first that could plan again.
    planFrame_ = frame + 2;
}

void AutoplayDriver::Tick(int64_t frame) {
    frame_ = frame;
    if (upPending_) {
        engine::Input::Queue({engine::InputEvent::Type::Up, 0, tapPoint_, {}});
        upPending_ = false;
        return;
    }
    const std::string& scene = engine::World::Get().ActiveSceneName();
    if (mode_ == Mode::Lobby) {
        tour_.Tick(frame, scene);
        if (scene == "Loby" || scene == "housing") return;
    }
    if (scene == "Loby") {
        if (lobbySeenFrame_ < 0) lobbySeenFrame_ = frame;
        if (frame - lobbySeenFrame_ > 30) Press("Btn_Start", frame);
        return;
    }
    lobbySeenFrame_ = -1;
    if (scene == "SampleScene") PlayRun(frame);
}

void AutoplayDriver::PlayRun(int64_t frame) {
    UIManager* ui = UIManager::Instance();
    Player* player = Player::InstanceIfExists();
    MGameManager* m = MGameManager::InstanceIfExists();
    if (!ui || !player || !m) return;
    auto shown = [](const engine::Ref<GameObject>& o) { return o && o->ActiveInHierarchy(); };

    bool offer = shown(ui->ContinueUI);
    bool retry = shown(ui->RetryObj);
    if ((offer || retry) && !runRecorded_) {
        heights_.push_back(ui->CurrentJumpMax);
        runRecorded_ = true;
        engine::Log("Autoplay: run " + std::to_string(heights_.size()) + " reached " +
                    UIManager::HeightText(ui->CurrentJumpMax));
    }
    if (shown(ui->TutorialUI)) return Press("Btn_TutorialOK", frame);
    if (shown(ui->PauseUI)) return Press("Btn_Resume", frame);
    if (offer) return Press("Btn_ContinueClose", frame);
    if (retry) {
        if (retrySeenFrame_ < 0) retrySeenFrame_ = frame;
        // Looks at the result a moment, as a person does, then goes again.
        if (frame - retrySeenFrame_ > 40) {
            if (mode_ == Mode::Lobby) {
                // Same test as in Press, so the tour compares its counts only on a tick where the
                // lobby press really goes out.
                if (frame >= nextPressFrame_)
                    tour_.RunEnded(player->TotalCoin, player->GainMakaron);
                Press("Btn_Lobby", frame);
            } else {
                Press("Btn_Retry", frame);
            }
        }
        return;
    }
    retrySeenFrame_ = -1;
    GameObject* prompt = Util::FindChild(&ui->gameObject(), "Tutorial_Jump");
    if (prompt && prompt->ActiveInHierarchy() && player->GetState() == State::STATE_WAIT_START) {
        if (promptSeenFrame_ < 0) promptSeenFrame_ = frame;
        if (frame - promptSeenFrame_ > 20) Press("StartButton", frame);
        return;
    }
    promptSeenFrame_ = -1;

    State state = player->GetState();
    // A change of state drops the planned tap, which was worked out for the earlier footing, and
    // allows a new plan at once.
    if (int(state) != lastState_) {
        lastState_ = int(state);
        tapFrame_ = -1;
        planFrame_ = frame;
        if (state == State::STATE_ENTER) {
            runRecorded_ = false;
            if (mode_ == Mode::Lobby) tour_.RunStarted();
        }
    }
    if (!player->bPlayerStart || player->bPause) return;
    if (style_.randomTapChance > 0) {
        if (std::uniform_real_distribution<float>(0, 1)(rng_) < style_.randomTapChance)
            TapAt(frame, false);
        return;
    }
    if (state != State::STATE_GROUND && state != State::STATE_ENTER) return;
    // Uses >= because a popup may have held up play past the planned frame. A fresh plan may also
    // choose this very frame, hence the second test below.
    if (tapFrame_ >= 0 && frame >= tapFrame_) return TapAt(frame, tapEdge_);
    if (tapFrame_ < 0 && frame >= planFrame_) Plan(frame);
    if (tapFrame_ >= 0 && frame >= tapFrame_) TapAt(frame, tapEdge_);
}

void AutoplayDriver::Plan(int64_t frame) {
    Player* player = Player::InstanceIfExists();
    MGameManager* m = MGameManager::InstanceIfExists();
    std::vector<Foot> feet = Footholds(*m);
    engine::Vector3 p = player->transform().Position();
    float halfW = player->stPlayerLocalBounds.size.x * 0.5f;
    float height = player->stPlayerLocalBounds.size.y;
    float g = player->fGravityAccel;
    float scroll = m->CurrentBlockChunkScrollSpeed;
    float jumpSpeed = player->GetJumpingMoveSpeed();
    bool riding = player->GetState() == State::STATE_ENTER;

    // Where the walk goes: on a block at the walking speed, on the saucer with the saucer.
    float dir = player->fMoveDir;
    float walk = player->GetMoveSpeed() + player->RandomMoveSpeed;
    const Foot* standing = nullptr;
    float baseTop = p.y;
    if (riding) {
        auto* saucer = player->UFOObject ? player->UFOObject->GetComponent<UFOObject>() : nullptr;
        if (!saucer) return;
        walk = std::fabs(saucer->fSpeed);
        dir = saucer->fSpeed < 0 ? -1.0f : 1.0f;
    } else {
        for (const Foot& f : feet) {
            // The feet are expected about 0.05 above the top: a top at 1.0 matches p.y between
            // 0.85 and 1.25. With no match, standing stays null and walking off is not tested.
            if (Overlaps(p.x - halfW, p.x + halfW, f.minX, f.maxX) &&
                std::fabs(f.top + 0.05f - p.y) < 0.2f) {
                standing = &f;
                baseTop = f.top;
            }
        }
    }

    struct Choice {
        int k = -1;
        float score = -1e9f;
        bool edge = false;
    };
    Choice up, any;
    float x = p.x;
    float wdir = dir;
    bool walksOff = false;
    for (int k = 0; k <= style_.lookAhead; ++k) {
        if (k > 0) {
            x += wdir * walk * kDt;
            if (riding) {
                if (x - halfW < MGameManager::fBlockLeftPosX) {
                    walksOff = true;
                    break;
                }
            } else {
                Wall(x, wdir, halfW);
            }
        }
        if (standing && !Overlaps(x - halfW, x + halfW, standing->minX, standing->maxX)) {
            walksOff = true;
            break;
        }
        // Past the right wall the saucer's rider has no candidate yet, but later frames are still
        // tried; crossing the left wall ends the search.
        if (riding && x + halfW > MGameManager::fBlockRightPosX) continue;
        bool edge = IsEdge(feet, x, p.y, halfW, height);
        float v = edge ? player->GetEdgeJumpUpSpeed() : player->GetJumpUpSpeed();
        Outcome o = Flight(feet, x, p.y, v, wdir, jumpSpeed, g, scroll, halfW, height, baseTop);
        if (!o.lands) continue;
        float edgeBonus = edge && style_.preferEdges ? 0.8f : 0.0f;
        // Each frame of waiting costs 0.01 and a preferred edge adds 0.8. A plain jump now with
        // gain 1.0 scores 1.0; an edge with the same gain 30 frames on scores 1.0 + 0.8 - 0.3 =
        // 1.5 and wins.
        float score = o.gain + edgeBonus - 0.01f * float(k);
        // up takes only climbs above 0.4. any also takes level landings and drops of less than
        // 0.3, ignores the wait, and keeps the earliest of equal scores.
        if (o.gain > 0.4f && score > up.score) up = {k, score, edge};
        if (o.gain > -0.3f && o.gain + edgeBonus > any.score) any = {k, o.gain + edgeBonus, edge};
    }
    Choice pick = up;
    // Nothing higher in reach: take any safe landing when the ground runs out or sinks low.
    if (pick.k < 0 && (walksOff || p.y < -2.5f)) pick = any;
    if (pick.k < 0) {
        // A search with lookAhead has already covered the coming frames and can rest for 6; with
        // lookAhead 0 it saw only this frame and must look again on the next.
        planFrame_ = frame + (style_.lookAhead > 0 ? 6 : 1);
        return;
    }
    int noise = 0;
    if (style_.timingNoise > 0 && (pick.edge || style_.noiseOnEveryTap)) {
        noise = std::uniform_int_distribution<int>(-style_.timingNoise, style_.timingNoise)(rng_);
    }
    if (style_.reactionDelay > 0)
        noise += std::uniform_int_distribution<int>(0, style_.reactionDelay)(rng_);
    // Negative noise means an early tap, but not one in the past: k = 3 with noise -4 gives 0, a
    // tap now. The noise may move a planned edge tap off the edge.
    tapFrame_ = frame + std::max(pick.k + noise, 0);
    tapEdge_ = pick.edge;
}

AutoplayDriver& SharedDriver() {
    // Built on the first call with the default seed and style; later calls return the same driver.
    static AutoplayDriver driver;
    return driver;
}

}  // namespace content::autoplay
