/*
 * Drives the character through a run as a state machine: waiting on the saucer, entering, walking,
 * jumping, falling, fever and death. Each Update reads input, makes one step of the current state
 * in Move and then collects what the body touches, asking MGameManager for blocks, walls, pickups
 * and dangers. Height above the allowed maximum is not kept on the player but left in
 * fJumpRemainHeight, from which the manager scrolls the column. The order of a run is Initialize,
 * PlayerStart, EventStartJump, and at the end DoDead, which arrives as a named event. Coins and
 * macarons are written to the preferences as differences from what was stored before.
 */
#include "run/Player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/DataManager.h"
#include "data/Util.h"
#include "engine/GetOrInstantiate.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/SingleInstance.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "online/device/Vibrator.h"
#include "run/Block.h"
#include "run/FallingBlockObject.h"
#include "run/MGameManager.h"
#include "run/PlayerHud.h"
#include "run/RunInput.h"
#include "run/RunScreenNames.h"
#include "run/RunSound.h"
#include "run/UFOObject.h"
#include "run/UIManager.h"
#include "run/UpgradeEffect.h"

#include "effects/UIAttachBone.h"
#include "ui/UIButton.h"

using engine::Bounds;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using State = Player::State;

namespace {

::UFOObject* SaucerOf(GameObject* object) {
    return object ? object->GetComponent<::UFOObject>() : nullptr;
}

}  // namespace

Player* Player::InstanceIfExists() {
    return engine::SingleInstance<Player>::Get();
}

Player* Player::Instance() {
    return engine::GetOrInstantiate<Player>(
        {.name = "PlayerObj",
         .brokenTemplateError = "Player: template PlayerObj has no player controller"});
}

void Player::DestroyInstance() {
    if (auto* live = engine::SingleInstance<Player>::Get()) {
        // The saucer is instantiated without a parent, so destroying the player's root would leave
        // it behind.
        live->DestroyUFO();
        GameObject* root = &live->gameObject();
        while (root->Parent()) root = root->Parent();
        engine::World::Get().Destroy(root);
    }
    // The handle reads null once the deferred destroy has run; until then the doomed instance
    // answers, so nothing makes a second one in the same frame.
}

// Asks only for an existing player, so the question does not create one; no player means not
// paused.
bool Player::IsRunPaused() {
    Player* player = InstanceIfExists();
    return player && player->bPause;
}

void Player::Vibrate(int64_t milliseconds) {
    Vibrator::Vibrate(milliseconds);
}

Player::Player() {
    engine::SingleInstance<Player>::Publish(this);
}

Player::~Player() {
    engine::SingleInstance<Player>::Withdraw(this);
}

// ---------------------------------------------------------------- speeds

// The table's speeds are the run manager's character's; the upgrades bought are the played
// character's own.
float Player::GetJumpUpSpeed() const {
    auto type = Manager()->GetCharacterType();
    return DataManager::Instance()->GetJumpUpSpeed(type) *
           UpgradeEffect::JumpFactor(playedCharacter_);
}

// The edge bonus is added before the upgrade factor and so grows with it: (10 + 2) * 1.1 = 13.2.
float Player::GetEdgeJumpUpSpeed() const {
    auto type = Manager()->GetCharacterType();
    auto* data = DataManager::Instance();
    return (data->GetJumpUpSpeed(type) + data->GetAddedEdgeJumpUpSpeed(type)) *
           UpgradeEffect::JumpFactor(playedCharacter_);
}

float Player::GetMoveSpeed() const {
    auto* m = Manager();
    float speed = DataManager::Instance()->GetMoveSpeed(m->GetCharacterType()) *
                  UpgradeEffect::MoveFactor(playedCharacter_);
    float t = m->iGameSpeedMaxLevel > 0
                  ? std::min(float(m->GetMoveSpeedLevel()) / m->iGameSpeedMaxLevel, 1.0f)
                  : 1.0f;
    // Walking speed rises with the level up to twice the base: a base of 3 gives 4.5 at level 5 of
    // 10 and 6 from level 10 on.
    return speed + t * speed;
}

// Leaves out the level's share, so the sideways reach of a jump does not grow as the walk gets
// faster.
float Player::GetJumpingMoveSpeed() const {
    auto type = Manager()->GetCharacterType();
    return DataManager::Instance()->GetMoveSpeed(type) *
           UpgradeEffect::MoveFactor(playedCharacter_);
}

// ---------------------------------------------------------------- boxes

Bounds Player::BottomBox() const {
    // Treats the player's position as the feet, so the box is raised by half its height to cover
    // the body. Only the size of the stored bounds is used.
    Vector3 size = stPlayerLocalBounds.size;
    return Bounds(transform().Position() + Vector3{0, size.y * 0.5f, 0}, size);
}

// Centred on the feet, so its lower half reaches below them. The ground and saucer tests need this
// to touch the surface the player stands on.
Bounds Player::CenteredBox() const {
    return Bounds(transform().Position(), stPlayerLocalBounds.size);
}

// ---------------------------------------------------------------- set-up

void Player::Initialize() {
    GameObject& self = gameObject();
    // Switches off the models of all characters first, so that one chosen earlier does not stay
    // visible beside the new one.
    for (int c = 0; c < kCharacterCount; ++c) {
        if (auto* t = self.transform().Find(ToString(ELobyCharacterType(c))))
            t->gameObject().SetActive(false);
    }
    int type = Util::GetPrefsValueInt("InGameCharacterType");
    playedCharacter_ =
        type >= 0 && type < kCharacterCount ? ELobyCharacterType(type) : ELobyCharacterType::Cat_01;
    std::string_view name = ToString(ELobyCharacterType(type));
    if (auto* t = self.transform().Find(name); t && type >= 0 && type < kCharacterCount) {
        GameObject* model = &t->gameObject();
        model->SetActive(true);
        model_ = Ref<GameObject>(model);
        // Tails made for this character win; the common effect is the fallback, and with neither
        // JumpTails is left as it was.
        auto* tails = self.transform().Find("FxTails" + std::string(name));
        if (!tails) tails = self.transform().Find("TAILS_EFFECT");
        if (tails) {
            tails->gameObject().SetActive(true);
            JumpTails = Ref<GameObject>(&tails->gameObject());
        }
        animator_ = Ref<engine::Animator>(model->GetComponentInChildren<engine::Animator>(true));
    }
    // Later code reads only the size and extents of this box, so it does not matter where the
    // player stands when it is taken.
    if (auto* bound = self.transform().Find("PlayerBound")) {
        if (auto* collider = bound->gameObject().GetComponent<engine::BoxCollider>())
            stPlayerLocalBounds = collider->GetBounds();
    }
    bPlayerStart = false;
    // Parks the player far from the column until PlaceOnSaucer brings it in.
    transform().SetPosition({100, 100, 100});
    BestJump = engine::PlayerPrefs::HasKey("BestScore") ? engine::PlayerPrefs::GetFloat("BestScore")
                                                        : 0.0f;
}

// Resets movement only; height, coins and macarons belong to InitGameStat. The jumping state has
// no effect yet, because Update stops while bPlayerStart is false and PlayerStart sets the waiting
// state.
void Player::ResetRunState() {
    ePlayerState = State::STATE_JUMPING;
    bPlayerStart = false;
    fMoveDir = -1;
    fJumpVelocity = 0;
    fFallVelocity = 0;
    fJumpRemainHeight = 0;
    iComboCount = 0;
    RandomMoveSpeed = 0;
    JumpUpIntersectBlockObj.Reset();
    fLastBottomPosition = 0;
    fCurrentFeverMoveDistance = 0;
    transform().SetPosition({100, 100, 100});
}

PlayerHud* Player::Hud() {
    // Found once and kept while it lives; a test may have given its own.
    if (!hud_) hud_ = engine::Ref<engine::Component>(UIManager::Instance());
    // The reference is held as a component so that it follows the object's life, and is cast to
    // the interface on each call. The result can be null, which is why callers test it.
    return dynamic_cast<PlayerHud*>(hud_.Get());
}

void Player::SetHud(engine::Component* hud) {
    // A component that is not a PlayerHud is stored as null, and the next call of Hud falls back
    // to the UIManager.
    hud_ = engine::Ref<engine::Component>(dynamic_cast<PlayerHud*>(hud) ? hud : nullptr);
}

GameObject* Player::ScreenObject(std::string_view name) {
    PlayerHud* hud = Hud();
    return hud ? hud->ScreenObject(name) : nullptr;
}

// Makes the manager if there is none, and callers use the result without a null test.
MGameManager* Player::Manager() const {
    return engine::KeptOrFound(manager_, &MGameManager::Instance);
}

void Player::Start() {
    Hud();
    // Takes the manager only if it already exists, so starting the player does not create one.
    if (!manager_) manager_ = MGameManager::InstanceIfExists();
    BindStartButton();
    if (FeverTails) FeverTails->SetActive(false);
}

void Player::BindStartButton() {
    // A second binding would run EventStartJump twice for one click. The flag is set only on
    // success, so a call made before the button exists can be repeated.
    if (startButtonBound_) return;
    GameObject* button = Util::FindChild(ScreenObject(run_screen_names::kTutorialJump),
                                         run_screen_names::kStartButton);
    if (auto* control = button ? button->GetComponent<ui::UIButton>() : nullptr) {
        control->onClick.push_back(ui::EventDelegate::Bind(this, &Player::EventStartJump));
        startButtonBound_ = true;
    }
}

// Lets callers trigger these steps by name and returns false for a name it does not know. DoDead
// depends on it: Move plays the death animation and enters the game-over state but does not call
// DoDead itself.
bool Player::HandleEvent(std::string_view name) {
    if (name == "EventStartJump") {
        EventStartJump();
        return true;
    }
    if (name == "DoDead") {
        DoDead();
        return true;
    }
    if (name == "FinishLand") {
        FinishLand();
        return true;
    }
    return false;
}

void Player::PlaceOnSaucer() {
    // DoDead hides the model and stops the animator, so both have to be switched on again before
    // the next start.
    if (model_) model_->SetActive(true);
    if (auto* animator = animator_.Get()) {
        animator->SetEnabled(true);
        animator->Play("Run");
    } else {
        engine::Log("fail");
    }
    DestroyUFO();
    if (GameObject* saucer = engine::World::Get().Instantiate("UFO")) {
        UFOObject = Ref<GameObject>(saucer);
        // The particles stay off until EventStartJump sets the saucer moving.
        if (auto* particles = saucer->transform().Find("Particle System"))
            particles->gameObject().SetActive(false);
        saucer->transform().SetPosition(UFOPosition);
        transform().SetPosition(UFOPosition);
        // Both are placed at the same point, then the player is raised by half the saucer's height
        // to stand on top: a box 1 high raises it by 0.5.
        float half = 0;
        if (auto* ufo = SaucerOf(saucer)) half = ufo->GetBox().size.y * 0.5f;
        Util::AddPosY(&gameObject(), half);
    }
}

void Player::PlayerStart() {
    PlaceOnSaucer();
    // Move does nothing in this state. The run proper begins in EventStartJump, which sets
    // bPlayerStart.
    ePlayerState = State::STATE_WAIT_START;
    fMoveDir = -1;
    fJumpVelocity = 0;
    fFallVelocity = 0;
    fJumpRemainHeight = 0;
    SetTrailActive(false);
    if (FeverTails) FeverTails->SetActive(false);
    iComboCount = 0;
    if (auto* prompt = ScreenObject(run_screen_names::kTutorialJump)) prompt->SetActive(true);
}

void Player::EventStartJump() {
    // If the command is taken over for later, this call must leave the state and the prompt
    // unchanged.
    if (RunInput::Defer(RunInput::Command::Start)) return;
    ePlayerState = State::STATE_ENTER;
    if (auto* prompt = ScreenObject(run_screen_names::kTutorialJump)) prompt->SetActive(false);
    if (auto* ufo = SaucerOf(UFOObject.Get())) ufo->IsMove = true;
    // Opens the gate for this class's Update and for the manager's scrolling alike.
    bPlayerStart = true;
    if (GameObject* saucer = UFOObject.Get()) {
        if (auto* particles = saucer->transform().Find("Particle System"))
            particles->gameObject().SetActive(true);
    }
}

void Player::InitGameStat(float inTotalJump, float inBestJump, bool bInitCoin, bool bInitMacaron,
                          bool bMaintainBestScoreUpdated) {
    (void)inBestJump;  // the best height is never lowered by a new run
    TotalJump = inTotalJump;
    // The stored count has to be cleared together with the total. With 30 coins stored and only
    // the total set to 0, the next StoreGains would add -30 to the saved coins.
    if (bInitCoin) TotalCoin = storedCoin_ = 0;
    if (bInitMacaron) GainMakaron = storedMakaron_ = 0;
    if (!bMaintainBestScoreUpdated) IsBestScoreUpdated = false;
    if (auto* ui = Hud()) {
        ui->UpdateCurrentScore(TotalJump, BestJump);
        ui->UpdateCoin(TotalCoin);
        ui->UpdateMakaron(GainMakaron);
    }
}

// ---------------------------------------------------------------- frame

void Player::Update() {
    // Comes before the gate, so the model faces its direction while waiting too.
    SetYaw(fYawRotateAngle * fMoveDir);
    if (!bPlayerStart || bPause) return;
    // Input goes first, so a jump pressed in this frame already moves the player in this frame's
    // step.
    ProcessInput();
    Move();
    if (!bPlayerStart) return;  // the run may have ended inside the step
    Bounds box = BottomBox();
    auto* m = Manager();
    m->InterSectCoin(box);
    // In fever the player passes through blocks, and touching a block is enough to take the pickup
    // it holds, even if the body misses the pickup itself. The link is cleared afterwards so that
    // the next frame does not take it again.
    if (ePlayerState == State::STATE_FEVER) {
        Bounds unused;
        if (GameObject* hit = m->InterSectBlockObj(box, unused)) {
            if (auto* block = hit->GetComponent<Block>()) {
                if (block->Coin) {
                    block->Coin->DoIntersectReaction();
                    block->Coin.Reset();
                } else if (block->Macaron) {
                    block->Macaron->DoIntersectReaction();
                    block->Macaron.Reset();
                }
            }
        }
    } else {
        m->InterSectMakaron(box);
    }
    m->InterSectFireItem(box);
}

void Player::LateUpdate() {
    if (!bPlayerStart || bPause) return;
    // Remembers the feet height from before the next step. LandingTest needs it to tell whether
    // the player came down from above a block.
    fLastBottomPosition = BottomBox().Min().y;
}

// Input counts in two states only: on the ground, and on the saucer. In the air the direction can
// change only at the walls.
void Player::ProcessInput() {
    if (ePlayerState == State::STATE_GROUND) {
        TryJump();
        // Read after the jump in the same frame, so a turn pressed together with a jump decides
        // the direction of that jump.
        if (RunInput::TurnDown()) fMoveDir = -fMoveDir;
    } else if (ePlayerState == State::STATE_ENTER) {
        auto* ufo = SaucerOf(UFOObject.Get());
        float right = transform().Position().x + stPlayerLocalBounds.Extents().x;
        // Jumping off the saucer waits until the saucer is ready and the right side of the body is
        // inside the right wall, which is when LimitRight returns 0.
        if (ufo && ufo->IsPrepare && MGameManager::LimitRight(right) == 0) TryJump();
    }
}

void Player::TryJump() {
    if (!RunInput::JumpDown()) return;

    // Set before the combo is counted, because AddCombo may replace it with fever; setting it
    // later would cancel the fever just begun.
    ePlayerState = State::STATE_JUMPING;
    PlayAnimation("JumpUp");
    SetTrailActive(true);
    auto* m = Manager();
    if (m->IsEdgePosition(BottomBox(), transform().Position())) {
        SetAttachedLabel(true);
        // Passes the count from before AddCombo, so the first edge jump of a series passes 0.
        RunSound::PlayNearAtOnce("EffectEdgeComboArray", iComboCount);
        fJumpVelocity = GetEdgeJumpUpSpeed();
        m->InitFireBallMoveSpeed();
        AddCombo();
        // AddCombo may have started the fever, which brings its own effect.
        if (ePlayerState != State::STATE_FEVER) {
            if (auto* ui = Hud()) ui->PlayEdgeJumpEffect();
        }
        Vibrate(DataManager::Instance()->VibeLength);
    } else {
        RunSound::PlayNearAtOnce("EffectJump");
        fJumpVelocity = GetJumpUpSpeed();
        m->InitFireBallMoveSpeed();
        SubCombo();
    }
}

// Makes one step of the current state, then tests for death, sets the facing and removes a saucer
// that has flown out. A state set inside the switch is acted on in the next frame, except that the
// death test below already sees it.
void Player::Move() {
    auto* m = Manager();
    bool feverFrame = false;
    switch (ePlayerState) {
        case State::STATE_ENTER: {
            auto* ufo = SaucerOf(UFOObject.Get());
            if (!ufo) {
                ePlayerState = State::STATE_FALL;
                break;
            }
            auto p = transform().Position();
            // The player rides along with the saucer but is held at the left wall. Once its box no
            // longer meets the saucer's, it drops into the fall state.
            p.x = ufo->transform().Position().x;
            float left = p.x - stPlayerLocalBounds.Extents().x;
            p.x += MGameManager::LimitLeft(left);
            transform().SetPosition(p);
            FallingStep();
            Bounds saucer = ufo->GetBox();
            if (ufo->IsIntersect(CenteredBox())) {
                Util::SetPosY(&gameObject(), saucer.Max().y);
                fFallVelocity = 0;
            } else {
                ePlayerState = State::STATE_FALL;
            }
            break;
        }
        case State::STATE_GROUND:
            Walk(GetMoveSpeed() + RandomMoveSpeed);
            FallingStep();
            // FallingStep has to run first: it makes the fall velocity negative, and GroundTest
            // refuses anything else. The velocity is cleared again below, so it does not build up
            // while walking.
            if (GroundTest()) {
                fFallVelocity = 0;
            } else {
                ePlayerState = State::STATE_FALL;
            }
            break;
        case State::STATE_FALL: {
            FallingStep();
            int land = LandingTest();
            if (land == 0) {
                // Forward drift applies only while still in the air; the frame of the landing
                // leaves x alone.
                Util::AddPosX(&gameObject(),
                              fMoveDir * fFallingFowardSpeed * engine::Time::DeltaTime());
                SyncBoundCollider();
                ApplyWalls();
            } else {
                // A negative fall velocity left over would make LandingTest treat the next rising
                // jump as a descent.
                fFallVelocity = 0;
                PlayAnimation("Run");
                ePlayerState = State::STATE_GROUND;
                // Code 2 is ice. The extra 1.5 is added to the walking speed until another landing
                // sets it anew.
                RandomMoveSpeed = land == 2 ? 1.5f : 0.0f;
            }
            break;
        }
        case State::STATE_JUMPING: {
            Walk(GetJumpingMoveSpeed());
            JumpStep();
            if (fJumpVelocity < 0) {
                SetTrailActive(false);
                SetAttachedLabel(false);
            }
            int land = LandingTest();
            if (land != 0) {
                // Without this the manager's LateUpdate would go on scrolling the column by the
                // last overshoot.
                fJumpRemainHeight = 0;
                fJumpVelocity = 0;
                PlayAnimation("Run");
                ePlayerState = State::STATE_GROUND;
                RandomMoveSpeed = land == 2 ? 1.5f : 0.0f;
            }
            break;
        }
        case State::STATE_FEVER:
            // Remembered because FeverStep may end the fever in this frame, while the facing below
            // still has to be that of fever.
            feverFrame = true;
            if (FeverStep()) {
                PlayAnimation("Run");
                if (FeverTails) FeverTails->SetActive(false);
                fJumpRemainHeight = 0;
                fJumpVelocity = 0;
                fFallVelocity = 0;
                if (auto* ui = Hud()) {
                    ui->ShowFeverEffect(false);
                    ui->SetFeverGaugeEffect(false);
                    ui->SetFeverGaugeFillAmount(0);
                }
                // Fever ends in the air, so the player falls onto the block that FeverGroundBelow
                // found.
                ePlayerState = State::STATE_FALL;
                if (auto* ui = Hud()) ui->SetComboUIEffect(iComboCount);
            }
            break;
        case State::STATE_DEAD:
            PlayAnimation("Dead");
            // The dead state lasts a single step, so the animation and the sound start only once.
            ePlayerState = State::STATE_GAMEOVER;
            RunSound::PlayNearAtOnce("EffectDeath");
            break;
        case State::STATE_WAIT_START:
        case State::STATE_GAMEOVER:
            break;
    }

    // Riding in on the saucer and fever are exempt from death. The test reads the state after the
    // switch, so a fever that ended in this step is already covered by it.
    if ((ePlayerState == State::STATE_GROUND || ePlayerState == State::STATE_FALL ||
         ePlayerState == State::STATE_JUMPING) &&
        DeathTest()) {
        fJumpRemainHeight = 0;
        fJumpVelocity = 0;
        fFallVelocity = 0;
        ePlayerState = State::STATE_DEAD;
        if (auto* ui = Hud()) ui->SetFeverGaugeFillAmount(0);
    }
    SetYaw((feverFrame ? 180.0f : fYawRotateAngle) * fMoveDir);
    if (GameObject* saucer = UFOObject.Get();
        saucer && saucer->transform().Position().x < UFOLimitX)
        DestroyUFO();
    (void)m;
}

void Player::Walk(float speed) {
    Util::AddPosX(&gameObject(), fMoveDir * speed * engine::Time::DeltaTime());
    SyncBoundCollider();
    ApplyWalls();
}

// Pushes the body back inside and turns it round. With a half width of 0.3 at x = -2.6, the left
// side is at -2.9; LimitLeft returns 0.14 and the player ends at -2.46, exactly at the wall.
void Player::ApplyWalls() {
    float half = stPlayerLocalBounds.Extents().x;
    float x = transform().Position().x;
    if (x - half < MGameManager::fBlockLeftPosX) {
        Util::AddPosX(&gameObject(), MGameManager::LimitLeft(x - half));
        fMoveDir = -fMoveDir;
    }
    // Read again because the left wall may just have moved the player.
    x = transform().Position().x;
    if (x + half > MGameManager::fBlockRightPosX) {
        Util::AddPosX(&gameObject(), MGameManager::LimitRight(x + half));
        fMoveDir = -fMoveDir;
    }
}

void Player::SyncBoundCollider() {
    auto* bound = transform().Find("PlayerBound");
    if (!bound) return;
    if (auto* collider = bound->gameObject().GetComponent<engine::BoxCollider>()) {
        collider->SetSize(stPlayerLocalBounds.size);
        collider->SetCenter(transform().Position());
    }
}

void Player::FallingStep() {
    // Moves with the old velocity before gravity is added, so a fall that starts from rest covers
    // no distance in its first frame.
    Util::AddPosY(&gameObject(), fFallVelocity * engine::Time::DeltaTime());
    fFallVelocity -= fGravityAccel * engine::Time::DeltaTime();
}

bool Player::GroundTest() {
    if (fFallVelocity >= 0) return false;
    Bounds box;
    GameObject* block = Manager()->InterSectBlockObj(CenteredBox(), box);
    if (!block) return false;
    Util::SetPosY(&gameObject(), block->transform().Position().y + 0.05f);
    // Walking on a falling block sets it off, and from then on InterSectBlockObj prefers it to its
    // neighbours.
    if (auto* falling = block->GetComponent<FallingBlockObject>()) falling->SetIsFalling(true);
    return true;
}

// Returns 0 for no landing, 1 for an ordinary block and 2 for ice. While the player rises it does
// not land but only notes the block being passed.
int Player::LandingTest() {
    Bounds box = BottomBox();
    if (fJumpVelocity < 0 || fFallVelocity < 0) {
        Bounds foothold;
        GameObject* block = Manager()->InterSectBlockObj(box, foothold);
        // A landing needs a block other than the one passed on the way up, with its underside
        // below the feet and its top no higher than the feet were a frame ago. With the feet going
        // from 1.00 to 0.90, a top at 0.95 counts and the player is set to 1.00; a top at 1.05 was
        // already above the feet and does not.
        if (block && Ref<GameObject>(block) != JumpUpIntersectBlockObj &&
            foothold.Min().y < box.Min().y && foothold.Max().y <= fLastBottomPosition) {
            Util::SetPosY(&gameObject(), foothold.Max().y + 0.05f);
            if (auto* falling = block->GetComponent<FallingBlockObject>())
                falling->SetIsFalling(true);
            auto* b = block->GetComponent<Block>();
            return b && b->BlockType == Block::EBlockType::Ice ? 2 : 1;
        }
        return 0;
    }
    Bounds unused;
    // Overwritten in each rising frame, also with null, so what remains is the block touched in
    // the last frame of the rise. A block the player has cleared completely can be landed on.
    JumpUpIntersectBlockObj = Ref<GameObject>(Manager()->InterSectBlockObj(box, unused));
    return 0;
}

// Turns the climb above the limit into scrolling. The overshoot is replaced at each step, not
// added up, because the manager uses it within the same frame.
void Player::PushBackToMaxHeight() {
    float maxHeight = Manager()->fPlayerMaxHeight;
    float y = transform().Position().y;
    if (y > maxHeight) {
        fJumpRemainHeight = y - maxHeight;
        Util::SetPosY(&gameObject(), maxHeight);
    } else {
        fJumpRemainHeight = 0;
    }
}

void Player::JumpStep() {
    float dt = engine::Time::DeltaTime();
    float d = fJumpVelocity * dt;
    Util::AddPosY(&gameObject(), d);
    // The distance is negative on the way down, so TotalJump is the present height and not the sum
    // of all jumps.
    AddTotalJump(d, false);
    PushBackToMaxHeight();
    // True in the step where gravity turns the rise into a descent, that is at the top of the
    // jump: with a velocity of 0.1, gravity 10 and a step of 0.02, 0.1 - 0.2 is below zero. The
    // best height needs checking only there.
    if (fJumpVelocity > 0 && fJumpVelocity - fGravityAccel * dt < 0) UpdateBestJump();
    if (auto* ui = Hud()) ui->UpdateCurrentScore(TotalJump, BestJump);
    fJumpVelocity -= fGravityAccel * dt;
}

bool Player::FeverStep() {
    float d = fFeverMoveSpeed * engine::Time::DeltaTime();
    fCurrentFeverMoveDistance += d;
    Util::AddPosY(&gameObject(), d);
    AddTotalJump(d, true);
    PushBackToMaxHeight();
    SetYaw(180.0f * fMoveDir);
    // Fever climbs at a steady speed and has no turning point, so the best height is checked in
    // each step.
    UpdateBestJump();
    if (auto* ui = Hud()) ui->UpdateCurrentScore(TotalJump, BestJump);
    // Passing the distance is not enough: the fever goes on until there is something to land on
    // within 3 units below.
    if (fCurrentFeverMoveDistance > fMaxFeverMoveDistance && FeverGroundBelow()) {
        fCurrentFeverMoveDistance = 0;
        return true;
    }
    return false;
}

bool Player::FeverGroundBelow() const {
    // The player's own bound sits on the ignore-raycast layer, so only the world answers.
    return engine::Physics::Raycast(transform().Position(), Vector3::Down(), 3.0f);
}

void Player::AddTotalJump(float Distance, bool isFever) {
    TotalJump += Distance;
    auto* m = Manager();
    auto* data = DataManager::Instance();
    m->BackGroundChangeRemainDistance += Distance;
    float bgDistance = data->GetGameDataFloat("BackGroundChangeDistance");
    if (m->BackGroundChangeRemainDistance > bgDistance) {
        // Subtracts the threshold instead of clearing, so the excess counts towards the next
        // change: 101 against 100 leaves 1. One call makes at most one theme change and one level
        // change.
        m->BackGroundChangeRemainDistance -= bgDistance;
        if (isFever) {
            m->FeverChangeBackGround();
        } else {
            m->StartChangeBackGround();
        }
    }
    m->LevelChangeRemainDistance += Distance;
    float levelDistance = data->GetGameDataFloat("LevelAdvanceDistance");
    if (m->LevelChangeRemainDistance > levelDistance) {
        m->LevelChangeRemainDistance -= levelDistance;
        m->ChangeGameLevel();
    }
}

void Player::UpdateBestJump() {
    if (TotalJump > 0 && TotalJump > BestJump) {
        BestJump = TotalJump;
        // The key is first set by Save, so a new player's best height is recorded but not
        // announced until then.
        if (engine::PlayerPrefs::HasKey("IsSenior")) {
            if (auto* ui = Hud()) ui->ProcessBestScore(BestJump);
            ShowBestScore();
        }
    }
}

void Player::ShowBestScore() {
    // Announced once, although the best height may rise many times in a run; InitGameStat opens it
    // again unless told to keep the flag.
    if (IsBestScoreUpdated) return;
    if (auto* ui = Hud()) ui->ShowBestScoreEffect();
    RunSound::PlayNearAtOnce("EffectBestScore");
    IsBestScoreUpdated = true;
}

void Player::AddCombo() {
    auto* m = Manager();
    ++iComboCount;
    auto* ui = Hud();
    // Drawn before the count is cleared, so the edge jump that completes the combo shows a full
    // gauge: 5 of 5 gives 1.0.
    if (ui && m->iComboMaxCount > 0)
        ui->SetFeverGaugeFillAmount(float(iComboCount) / float(m->iComboMaxCount));
    if (iComboCount == m->iComboMaxCount) {
        iComboCount = 0;
        ePlayerState = State::STATE_FEVER;
        PlayAnimation("Fever");
        SetTrailActive(false);
        // Takes back the label that TryJump has just shown for this edge jump.
        SetAttachedLabel(false);
        if (FeverTails) FeverTails->SetActive(true);
        // Puts the ball back at its resting height as the fever begins.
        m->ResetFireBall();
        if (ui) ui->ShowFeverEffect(true);
        if (ui) ui->PlayFeverStartEffect();
        RunSound::PlayNearAtOnce("EffectStartFever");
        if (ui) ui->SetFeverGaugeEffect(true);
    }
    if (ui) ui->SetComboUIEffect(iComboCount);
}

// An ordinary jump costs one step of the combo, not all of it: 3 of 5 drops the gauge to 0.4. Both
// the gauge and the count stop at zero.
void Player::SubCombo() {
    auto* m = Manager();
    auto* ui = Hud();
    if (ui && m->iComboMaxCount > 0) {
        ui->SetFeverGaugeFillAmount(
            std::max(0.0f, float(iComboCount - 1) / float(m->iComboMaxCount)));
    }
    iComboCount = std::max(iComboCount - 1, 0);
    if (ui) ui->SetComboUIEffect(iComboCount);
}

bool Player::DeathTest() const {
    Bounds box = BottomBox();
    auto* m = Manager();
    // The dead line is compared with the centre of the body, so the player dies when half of it
    // has sunk below.
    return m->IsUnderDeadLine(box.center.y) || m->IsIntersectFireBall(box);
}

void Player::SetYaw(float angle) {
    if (GameObject* model = model_.Get()) model->transform().SetLocalEulerAngles({0, angle, 0});
}

void Player::PlayAnimation(std::string_view state) {
    if (auto* animator = animator_.Get()) animator->Play(state);
}

void Player::SetTrailActive(bool active) {
    GameObject* tails = JumpTails.Get();
    if (!tails) return;
    if (auto* particles = tails->GetComponent<engine::ParticleSystem>()) {
        // Stopping lets the puffs already out fade instead of vanishing.
        if (!tails->ActiveSelf()) tails->SetActive(true);
        if (active) {
            particles->Play();
        } else {
            particles->Stop();
        }
    } else {
        tails->SetActive(active);
    }
}

void Player::SetAttachedLabel(bool show) {
    // The label rides on a bone of the chosen model, when the model has one.
    if (GameObject* model = model_.Get()) {
        if (auto* bone = model->GetComponentInChildren<UIAttachBone>(true))
            bone->ActiveAttachedUI(show);
    }
}

void Player::DestroyUFO() {
    if (GameObject* saucer = UFOObject.Get()) engine::World::Get().Destroy(saucer);
    // The destroy is deferred, so the reference is cleared by hand to keep the doomed saucer from
    // being used for the rest of the frame.
    UFOObject.Reset();
}

// ---------------------------------------------------------------- end of a run

void Player::DoDead() {
    auto* m = Manager();
    // A continue is offered from a set share of the best height: with a best of 200 and a ratio of
    // 0.5, from 100 on. The second test matters only for a ratio above 1, where reaching the best
    // height is still enough.
    bool canContinue = TotalJump >= BestJump * m->fContinueRatio || TotalJump >= BestJump;
    engine::PlayerPrefs::SetFloat("BestScore", BestJump);
    auto* ui = Hud();
    // A run that has used its continue goes to the retry screen, and the flag is cleared for the
    // run after it.
    if (!canContinue || m->UseContinue) {
        if (ui) ui->ShowRetryUI();
        m->UseContinue = false;
    } else if (ui) {
        ui->ShowContinueUI(TotalJump, BestJump);
    }
    // Stops this class's updates and the column, and tells SetCoinDouble that the run is over.
    bPlayerStart = false;
    if (auto* animator = animator_.Get()) animator->SetEnabled(false);
    m->ResetFireBall();
    if (model_) model_->SetActive(false);
    DestroyUFO();
    fFallVelocity = 0;
}

void Player::Save() {
    // Adds only what was gained since the last store, so calling this again, or after StoreGains,
    // counts nothing twice.
    Util::AddPrefsValueInt("NumOfMakarong", GainMakaron - storedMakaron_);
    storedMakaron_ = GainMakaron;
    Util::AddPrefsValueInt("Coin", TotalCoin - storedCoin_);
    storedCoin_ = TotalCoin;
    if (!engine::PlayerPrefs::HasKey("IsSenior")) engine::PlayerPrefs::SetInt("IsSenior", 1);
}

void Player::StoreProgress() {
    engine::PlayerPrefs::SetFloat("BestScore", BestJump);
    // Mid-run only the gains: "IsSenior" waits for the end of the run, as the first run's
    // best-height announcements do.
    StoreGains();
}

void Player::StoreGains() {
    // An unchanged count writes nothing to the preferences.
    if (GainMakaron != storedMakaron_) {
        Util::AddPrefsValueInt("NumOfMakarong", GainMakaron - storedMakaron_);
        storedMakaron_ = GainMakaron;
    }
    if (TotalCoin != storedCoin_) {
        Util::AddPrefsValueInt("Coin", TotalCoin - storedCoin_);
        storedCoin_ = TotalCoin;
    }
}

void Player::OnApplicationPause(bool paused) {
    if (paused) StoreProgress();
}

void Player::OnDestroy() {
    // Quitting (or leaving the scene) keeps what the run gained.
    StoreProgress();
}

void Player::SetPause(bool paused) {
    bPause = paused;
    engine::Animator* animator = animator_.Get();
    // Notes whether the pause itself stopped the animator, so that resuming does not start one
    // that DoDead had switched off. A repeated pause leaves the note as it is.
    if (paused && animator && animator->Enabled()) {
        animator->SetEnabled(false);
        animatorHeldByPause_ = true;
    } else if (!paused && animatorHeldByPause_) {
        if (animator) animator->SetEnabled(true);
        animatorHeldByPause_ = false;
    }
}

void Player::FinishLand() {
    ePlayerState = State::STATE_GROUND;
}

void Player::Increase1Coin() {
    ++TotalCoin;
    // Stored as it is picked up (committed with this frame): a kill loses at most this frame.
    StoreGains();
    if (auto* ui = Hud()) ui->UpdateCoin(TotalCoin);
}

void Player::SetCoinDouble() {
    // Stops at the largest int instead of overflowing; the test against half the maximum is made
    // before the multiplication.
    TotalCoin = TotalCoin > std::numeric_limits<int>::max() / 2 ? std::numeric_limits<int>::max()
                                                                : TotalCoin * 2;
    // Offered once the run has ended and its coins are stored: the extra is stored at once.
    if (!bPlayerStart && storedCoin_ > 0) Save();
    if (auto* ui = Hud()) ui->UpdateCoin(TotalCoin);
}

void Player::AddGainMakaron() {
    ++GainMakaron;
    StoreGains();
    if (auto* ui = Hud()) ui->UpdateMakaron(GainMakaron);
}
