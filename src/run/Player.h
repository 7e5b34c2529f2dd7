#pragma once
#include <cstdint>
#include <functional>

#include "data/ELobyCharacterType.h"
#include "engine/Behaviour.h"
#include "engine/Bounds.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include "engine/animation/Animator.h"
class MGameManager;
class PlayerHud;
class UFOObject;

// Moves the character through a run: saucer start, walking, jumps (higher from a block's edge),
// falls and landings, combos into fevers, the run's height, coins and macarons, and death.
class Player : public engine::Behaviour {
public:
    enum class State : int {
        STATE_WAIT_START = 0,
        STATE_ENTER = 1,
        STATE_GROUND = 2,
        STATE_FALL = 3,
        STATE_JUMPING = 4,
        STATE_FEVER = 5,
        STATE_DEAD = 6,
        STATE_GAMEOVER = 7,
    };

    // Made from the "PlayerObj" template on first access.
    static Player* Instance();
    static Player* InstanceIfExists();
    // Destroys the player object at the end of the frame (the way back to the lobby).
    static void DestroyInstance();

    // The phone's vibrator (online/device/Vibrator, which reaches the device services).
    static void Vibrate(int64_t milliseconds);
    // The run screen's pause holds the whole run still: the player, the column, the saucer,
    // falling blocks and the spinning collectibles.
    static bool IsRunPaused();

    Player();
    ~Player() override;

    // Settings (set on the template).
    float fFallingFowardSpeed = 1.2f;
    float fGravityAccel = 20;
    float fYawRotateAngle = 90;
    float fFeverMoveSpeed = 12;
    float fMaxFeverMoveDistance = 20;
    engine::Vector3 UFOPosition{3.0f, -2.4f, -2.0f};
    float UFOLimitX = -4.2f;
    engine::Ref<engine::GameObject> FeverTails;

    // Run state.
    State ePlayerState = State::STATE_JUMPING;
    bool bPlayerStart = false;
    bool bPause = false;
    float fMoveDir = -1;
    float fJumpVelocity = 0;
    float fFallVelocity = 0;
    float fJumpRemainHeight = 0;
    float TotalJump = 0;
    float BestJump = 0;
    int TotalCoin = 0;
    int GainMakaron = 0;
    int iComboCount = 0;
    float RandomMoveSpeed = 0;
    bool IsBestScoreUpdated = false;
    engine::Ref<engine::GameObject> JumpUpIntersectBlockObj;
    float fLastBottomPosition = 0;
    float fCurrentFeverMoveDistance = 0;
    engine::Ref<engine::GameObject> UFOObject;
    engine::Bounds stPlayerLocalBounds{{0, 0, 0}, {0.6f, 0.7f, 1}};
    engine::Ref<engine::GameObject> JumpTails;

    void Initialize();
    // Back to how a fresh scene has it before a run begins, so a retry's run plays exactly as
    // the same run started in a new scene.
    void ResetRunState();
    void PlayerStart();
    // Shows the character standing on a new saucer at UFOPosition, nothing moving yet: the
    // countdown shows who is about to climb. PlayerStart places it there again.
    void PlaceOnSaucer();
    void EventStartJump();
    void InitGameStat(float inTotalJump, float inBestJump, bool bInitCoin, bool bInitMacaron,
                      bool bMaintainBestScoreUpdated);
    // Adds the run's coins and macarons not stored yet, then marks the player senior. Every way
    // out of a finished run calls it; a second call adds only what was gained since.
    void Save();
    // "BestScore", then the gains not stored yet: what a run left at any moment keeps (the
    // lobby from the pause panel, quitting, losing focus).
    void StoreProgress();
    // The run's coins and macarons not in the store yet are added to it.
    void StoreGains();
    // Pauses or resumes the run (the character's animation holds too).
    void SetPause(bool paused);
    // The run's coins and macarons already added to "Coin" and "NumOfMakarong".
    int GetStoredCoin() const { return storedCoin_; }
    int GetStoredMakaron() const { return storedMakaron_; }
    void DoDead();
    void FinishLand();
    void Increase1Coin();
    void SetCoinDouble();
    void AddGainMakaron();

    float GetTotalJump() const { return TotalJump; }
    float GetBestJump() const { return BestJump; }
    int GetCurrentCoin() const { return TotalCoin; }
    int GetGainMakaron() const { return GainMakaron; }
    float GetJumpRemainHeight() const { return fJumpRemainHeight; }
    float GetJumpUpSpeed() const;
    float GetEdgeJumpUpSpeed() const;
    float GetMoveSpeed() const;
    float GetJumpingMoveSpeed() const;
    State GetState() const { return ePlayerState; }
    int GetComboCount() const { return iComboCount; }

    // The character's box: bottom centre at the position, and centred on the position.
    engine::Bounds BottomBox() const;
    engine::Bounds CenteredBox() const;
    engine::Animator* GetAnimator() const { return animator_.Get(); }

    // What the player shows on the screen: the run screen, found once (at Start or first use)
    // and kept while it lives, unless SetHud gave another component that is a PlayerHud.
    PlayerHud* Hud();
    void SetHud(engine::Component* hud);

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
    bool HandleEvent(std::string_view name) override;

private:
    // The run manager, kept the same way (made on first use if there is none).
    MGameManager* Manager() const;
    engine::GameObject* ScreenObject(std::string_view name);
    void ProcessInput();
    void TryJump();
    void Move();
    void Walk(float speed);
    void ApplyWalls();
    void SyncBoundCollider();
    void FallingStep();
    bool GroundTest();
    int LandingTest();
    void JumpStep();
    bool FeverStep();
    void AddTotalJump(float Distance, bool isFever);
    void UpdateBestJump();
    void ShowBestScore();
    void AddCombo();
    void SubCombo();
    bool DeathTest() const;
    void SetYaw(float angle);
    void PlayAnimation(std::string_view state);
    void PushBackToMaxHeight();
    void SetTrailActive(bool active);
    // The bone-attached label shown from an edge jump's start until its top.
    void SetAttachedLabel(bool show);
    void DestroyUFO();
    bool FeverGroundBelow() const;
    void BindStartButton();

    engine::Ref<engine::Animator> animator_;

    engine::Ref<engine::Component> hud_;
    mutable engine::Ref<MGameManager> manager_;
    engine::Ref<engine::GameObject> model_;
    // The character played ("InGameCharacterType"): its bought upgrade levels count in the run.
    ELobyCharacterType playedCharacter_ = ELobyCharacterType::Cat_01;
    bool startButtonBound_ = false;
    bool animatorHeldByPause_ = false;
    // How much of TotalCoin and GainMakaron is in the store already.
    int storedCoin_ = 0;
    int storedMakaron_ = 0;
};
