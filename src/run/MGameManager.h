#pragma once
#include <string>
#include <vector>

#include "data/ELobyCharacterType.h"
#include "engine/Behaviour.h"
#include "engine/Bounds.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Texture.h"

class CoinObject;
class MacaronObject;
class FireItemObject;
class Player;
class UIManager;

// A set of chunk templates; the column loops through BlockChunkArray bottom to top.
struct stBlockChunkArray {
    std::vector<std::string> BlockChunkTypeArray;
    std::vector<std::string> BlockChunkArray;
};

// The run's world: the block column and its scroll and recycling, spawns, difficulty level,
// background themes, the fire ball, and the geometric questions of the player controller.
class MGameManager : public engine::Behaviour {
public:
    // Made from the "GameManager" template on first access.
    static MGameManager* Instance();
    static MGameManager* InstanceIfExists();
    // Destroys the live instance at the end of the frame (the way back to the lobby); the next
    // access after that makes a new one.
    static void DestroyInstance();

    MGameManager();
    ~MGameManager() override;

    // Settings (the template's values apply).
    float fPlayerMaxHeight = 2;
    float fGameFloorLimit = -3.86f;
    float fGameDeadLine = -6;
    float fFireBallMinPositionY = -7;
    float fRandomObjectRotateSpeed = 180;
    float fBlockChunkScrollSpeed = 0.5f;
    float fBlockChunkScrollSpeedMax = 1.0f;
    float iGameSpeedMaxLevel = 10;
    int iComboMaxCount = 5;
    float fBackGroundChangeTime = 2;
    float fContinueRatio = 0.5f;
    std::vector<std::string> MakarongObjectInstance;
    std::string CoinObjectInstance;
    std::string FireItemObjectInstance;
    std::vector<engine::TexturePtr> BackGroundTextureResources;
    ELobyCharacterType characterType = ELobyCharacterType::Cat_01;
    std::vector<stBlockChunkArray> BlockChunkByMainLevel;

    static constexpr float fBlockLeftPosX = -2.76f;
    static constexpr float fBlockRightPosX = 2.76f;
    engine::Bounds BlockChunkBounds{{0, 0, 0}, {1, 10, 1}};

    // Run state.
    float CurrentBlockChunkScrollSpeed = 0;
    float BackGroundChangeRemainDistance = 0;
    float LevelChangeRemainDistance = 0;
    // How far the column has moved down since the run began (its scroll and the climb's
    // push-back): what lies at height a of the column is on the screen at a - ColumnShift.
    float ColumnShift = 0;
    bool UseContinue = false;
    int CurrentLevel = 0;
    int MainGameLevel = 0;
    std::vector<engine::Ref<engine::GameObject>> arrBlockChunk;
    std::vector<engine::Ref<MacaronObject>> MakarongObjectArray;
    std::vector<engine::Ref<CoinObject>> CoinObjectArray;
    std::vector<engine::Ref<FireItemObject>> FireItemObjectArray;
    float fFireBallMoveVelocity = 0;
    float ForceMoveFireBallTimeToGo = 0;
    int iCurrentBackGroundTextureIndex = 0;
    int iNextBackGroundTextureIndex = 1;
    bool bChangeBackGround = false;
    float fChangeBackGroundTimeToGo = 0;
    engine::Ref<engine::GameObject> BackGroundObj;

    // Start sequence and run screen.
    void GameInit();
    // The run state a fresh scene starts with (a retry's run then plays as a first run would).
    void ResetRunState();
    void InitBlockChunk();
    void GameStart();
    void GameStartInternel();

    // Player controller's questions.
    engine::GameObject* InterSectBlockObj(const engine::Bounds& inputBounds,
                                          engine::Bounds& outInterSectBlockBounds) const;
    bool IsEdgePosition(const engine::Bounds& inputBounds, engine::Vector3 P) const;
    void InterSectCoin(const engine::Bounds& inputBounds);
    void InterSectMakaron(const engine::Bounds& inputBounds);
    void InterSectFireItem(const engine::Bounds& inputBounds);
    bool IsIntersectFireBall(const engine::Bounds& inputBounds) const;
    bool IsUnderDeadLine(float inY) const { return inY < fGameDeadLine; }
    static float LimitLeft(float inX) { return inX < fBlockLeftPosX ? fBlockLeftPosX - inX : 0.0f; }
    static float LimitRight(float inX) {
        return inX > fBlockRightPosX ? fBlockRightPosX - inX : 0.0f;
    }
    // World box of the first active, enabled box collider on obj or below it; false when none.
    static bool TryGetFootHoldBounds(const engine::GameObject* obj, engine::Bounds& out);
    static engine::Bounds GetFootHoldBounds(const engine::GameObject* obj);
    void InitFireBallMoveSpeed();
    void ChangeGameLevel();
    void StartChangeBackGround();
    void FeverChangeBackGround();
    ELobyCharacterType GetCharacterType() const { return characterType; }
    void SetCharacterType(ELobyCharacterType value) { characterType = value; }
    int GetCurrentLevel() const { return CurrentLevel; }
    int GetMoveSpeedLevel() const { return CurrentLevel; }

    // Level objects.
    void StartForceMoveFireBall();
    const std::string& GetFireItemObjectInstance() const { return FireItemObjectInstance; }
    void AddFireItem(FireItemObject* FireItem);

    void MoveFireBall(float fPlayerVelocity);
    void UpdateForceMoveFireBall();
    void ChangeBlockChunks();
    void ChangeBlocks(engine::GameObject* chunk);
    // Puts the fire ball at its resting y.
    void ResetFireBall();
    // The theme count (textures set on the template).
    int ThemeCount() const { return int(BackGroundTextureResources.size()); }

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    // The player and the run screen, found once (at Start or first use) and kept while they
    // live; MadeRunPlayer makes the player from its template if there is none.
    Player* RunPlayer() const;
    Player* MadeRunPlayer();
    UIManager* RunScreen() const;
    void ScrollAndRecycle(float down);
    void Recycle();
    void RandomObjectSpawn(engine::GameObject* chunk);
    void AdvanceBackGroundFade();
    void SwitchToNextTheme();
    void ShiftBackGroundOffset();
    engine::GameObject* FindRunScreenObject(std::string_view name) const;
    void SetBackGroundTexture(std::string_view property, int index);
    void SetBackGroundAlpha(float alpha);
    static bool OneIn(int n);

    mutable engine::Ref<Player> player_;
    mutable engine::Ref<UIManager> screen_;
};
