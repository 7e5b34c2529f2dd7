/*
 * Keeps the column of block chunks moving past a player who stays low on the screen, and answers
 * the player controller's geometric questions about it. Update scrolls the chunks by time and
 * LateUpdate by the height the player could not climb on screen; both go through ScrollAndRecycle,
 * which puts chunks that sink below the floor back on top with fresh spawns. CurrentLevel is the
 * shared dial: it feeds the spawn odds, the fire ball's speed and the choice of the next theme.
 * GameInit has to find the background before InitBlockChunk can put the first theme on it, and the
 * column stands still until the player's bPlayerStart is set.
 */
#include "run/MGameManager.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/Util.h"
#include "engine/GetOrInstantiate.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/SingleInstance.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "run/Block.h"
#include "run/FallingBlockObject.h"
#include "run/FireBallManager.h"
#include "run/Player.h"
#include "run/RandomObject.h"
#include "run/RunScreenNames.h"
#include "run/RunSound.h"
#include "run/UIManager.h"

using engine::Bounds;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

// Null is an ordinary answer here, for a missing quad as well as for a quad without a mesh
// renderer; the callers then leave out their material work.
engine::Material* BackGroundMaterial(GameObject* quad) {
    if (!quad) return nullptr;
    auto* renderer = quad->GetComponentInChildren<engine::MeshRenderer>(true);
    return renderer ? &renderer->GetMaterial() : nullptr;
}

}  // namespace

MGameManager* MGameManager::InstanceIfExists() {
    return engine::SingleInstance<MGameManager>::Get();
}

MGameManager* MGameManager::Instance() {
    return engine::GetOrInstantiate<MGameManager>(
        {.name = "GameManager",
         .brokenTemplateError = "MGameManager: template GameManager has no run manager"});
}

void MGameManager::DestroyInstance() {
    // The column and the fire ball are children of the manager's object and go with it.
    if (auto* live = engine::SingleInstance<MGameManager>::Get())
        engine::World::Get().Destroy(&live->gameObject());
    // The handle reads null once the deferred destroy has run; until then the doomed instance
    // answers, so nothing makes a second one in the same frame.
}

MGameManager::MGameManager() {
    engine::SingleInstance<MGameManager>::Publish(this);
}

MGameManager::~MGameManager() {
    engine::SingleInstance<MGameManager>::Withdraw(this);
}

// Looks up without making a player, so the result can be null and the per-frame callers test it.
// The kept reference is mutable, which lets const queries fill it.
Player* MGameManager::RunPlayer() const {
    return engine::KeptOrFound(player_, &Player::InstanceIfExists);
}

// Goes through Player::Instance, which makes a missing player from its template. GameInit and
// GameStartInternel use this one because they call into the result without a null test.
Player* MGameManager::MadeRunPlayer() {
    return engine::KeptOrFound(player_, &Player::Instance);
}

UIManager* MGameManager::RunScreen() const {
    return engine::KeptOrFound(screen_, &UIManager::Instance);
}

// The results are dropped on purpose: the calls fill player_ and screen_ ahead of the first frame
// that needs them.
void MGameManager::Start() {
    RunPlayer();
    RunScreen();
}

// ---------------------------------------------------------------- start of a run

void MGameManager::GameInit() {
    // Initialize chooses the model and finds the animator and the body size, which PlayerStart and
    // the box tests rely on later.
    MadeRunPlayer()->Initialize();
    BackGroundObj = Ref<GameObject>(engine::World::Get().Find(run_screen_names::kBackground));
}

// Clears numbers and flags only. The chunks, their collectibles and the textures on the background
// stay as they are until InitBlockChunk rebuilds them.
void MGameManager::ResetRunState() {
    CurrentBlockChunkScrollSpeed = 0;
    BackGroundChangeRemainDistance = 0;
    LevelChangeRemainDistance = 0;
    ColumnShift = 0;
    // Player::DoDead reads this flag to choose between the continue offer and the retry screen, so
    // a value left set would cost the new run its offer.
    UseContinue = false;
    CurrentLevel = 0;
    MainGameLevel = 0;
    fFireBallMoveVelocity = 0;
    ForceMoveFireBallTimeToGo = 0;
    iCurrentBackGroundTextureIndex = 0;
    iNextBackGroundTextureIndex = 1;
    bChangeBackGround = false;
    fChangeBackGroundTimeToGo = 0;
    ResetFireBall();
}

// Builds the column from the templates of MainGameLevel, then puts the blocks and the background
// on theme 0. An index outside BlockChunkByMainLevel leaves the column empty.
void MGameManager::InitBlockChunk() {
    auto& world = engine::World::Get();
    for (auto& chunk : arrBlockChunk) {
        // Destroyed at once rather than at the end of the frame, so the old blocks are gone before
        // the new column takes their place.
        if (chunk) world.DestroyImmediate(chunk.Get());
    }
    arrBlockChunk.clear();
    // Collectibles went with their chunks.
    CoinObjectArray.clear();
    MakarongObjectArray.clear();
    FireItemObjectArray.clear();
    // The height of 10 is also the spacing used below. Recycle stacks by this size, so the two
    // have to change together or gaps and overlaps appear.
    BlockChunkBounds = Bounds({0, 0, 0}, {1, 10, 1});

    if (MainGameLevel >= 0 && MainGameLevel < int(BlockChunkByMainLevel.size())) {
        const auto& templates = BlockChunkByMainLevel[size_t(MainGameLevel)].BlockChunkArray;
        for (size_t i = 0; i < templates.size(); ++i) {
            GameObject* chunk = world.Instantiate(templates[i], &gameObject());
            if (!chunk) continue;
            auto p = chunk->transform().Position();
            // Each template keeps its own y and is raised by its index: the third one (i = 2) gets
            // 20 added. The templates therefore need a common base height to join without gaps.
            if (i >= 1) p.y += 10.0f * float(i);
            p.z = Util::WorldPosZ;
            chunk->transform().SetPosition(p);
            // Spawning comes after the chunk is placed, because collectibles get their position
            // from the world position of their block.
            RandomObjectSpawn(chunk);
            arrBlockChunk.emplace_back(chunk);
        }
    }

    if (BackGroundObj) {
        CurrentLevel = 0;
        iCurrentBackGroundTextureIndex = 0;
        iNextBackGroundTextureIndex = 1;
        // A fade left running by the previous run would switch the new run's theme.
        bChangeBackGround = false;
        // At alpha 1 the main texture shows, and the blend texture already holds the theme that
        // the first fade will uncover.
        SetBackGroundAlpha(1);
        SetBackGroundTexture("_MainTex", 0);
        SetBackGroundTexture("_BlendTex", 1);
        // Comes after the indices are set and the column is filled, since it applies
        // iCurrentBackGroundTextureIndex to the chunks in arrBlockChunk.
        ChangeBlockChunks();
    }
}

void MGameManager::GameStart() {
    // Only the presence of the key counts, not its value. Without it this call shows the card and
    // returns, and the run starts only once GameStartInternel is called.
    if (engine::PlayerPrefs::HasKey("ShowTutorial")) {
        GameStartInternel();
        return;
    }
    // Marked seen when it is dismissed (UIManager::FinishTutorial): a game closed while the card
    // shows brings it back next time.
    if (auto* ui = RunScreen()) ui->ShowTutorialUI();
}

void MGameManager::GameStartInternel() {
    MadeRunPlayer()->PlayerStart();
    ResetFireBall();
    // Share of the way to top speed, taken before CurrentLevel is cleared below. With the header's
    // defaults, level 5 of 10 gives 0.5 and a speed of 0.5 + 0.5 * 0.5 = 0.75; from level 10 on it
    // stays at 1.0. A maximum level of zero counts as full speed and avoids the division.
    float t =
        iGameSpeedMaxLevel > 0 ? std::min(float(CurrentLevel) / iGameSpeedMaxLevel, 1.0f) : 1.0f;
    CurrentBlockChunkScrollSpeed =
        fBlockChunkScrollSpeed + (fBlockChunkScrollSpeedMax - fBlockChunkScrollSpeed) * t;
    BackGroundChangeRemainDistance = 0;
    LevelChangeRemainDistance = 0;
    CurrentLevel = 0;
    MainGameLevel = 0;
    bool soundOn = Util::GetPrefsValueBool("SoundOnOff");
    RunSound::SetMute(!soundOn, !soundOn);
    if (auto* score = FindRunScreenObject(run_screen_names::kIngameScore)) {
        if (auto* best = Util::FindChild(score, run_screen_names::kTextBest))
            best->SetActive(false);
        if (auto* best = Util::FindChild(score, run_screen_names::kTextBest00))
            best->SetActive(false);
    }
}

GameObject* MGameManager::FindRunScreenObject(std::string_view name) const {
    if (auto* own = Util::FindChild(&gameObject(), name)) return own;
    // The run screen may also be assembled beside the run manager rather than under it.
    if (auto* ui = RunScreen()) return Util::FindChild(ui->GetGameObject(), name);
    return nullptr;
}

// ---------------------------------------------------------------- per frame

void MGameManager::Update() {
    // A player standing on the saucer before the start, a paused one and a dead one all hold the
    // column and the fade still.
    auto* player = RunPlayer();
    if (!player || !player->bPlayerStart || player->bPause) return;
    if (bChangeBackGround) AdvanceBackGroundFade();
    ScrollAndRecycle(CurrentBlockChunkScrollSpeed * engine::Time::DeltaTime());
}

// Moves the column by what PushBackToMaxHeight cut off the player's climb. With a limit of 2, a
// jump step that reaches 2.3 leaves the player at 2 and sends the column down by 0.3. It runs in
// LateUpdate so that the player's Update has stored this frame's value first.
void MGameManager::LateUpdate() {
    auto* player = RunPlayer();
    if (!player || !player->bPlayerStart || player->bPause) return;
    float remain = player->GetJumpRemainHeight();
    if (remain > 0) ScrollAndRecycle(remain);
}

void MGameManager::ScrollAndRecycle(float down) {
    // The total is kept in step with the chunks here, the one place that scrolls them; moving
    // chunks elsewhere would break the conversion from column height to screen height.
    ColumnShift += down;
    for (auto& chunk : arrBlockChunk) {
        if (!chunk) continue;
        auto p = chunk->transform().Position();
        p.y -= down;
        chunk->transform().SetPosition(p);
    }
    // Needs every chunk already moved, because it compares their heights to find the top of the
    // column.
    Recycle();
    ShiftBackGroundOffset();
}

// Works in two passes: the first finds the highest chunk and collects those below the floor, the
// second moves them. Moving during the first pass would change the top while it is still being
// searched for.
void MGameManager::Recycle() {
    float top = -1e30f;
    std::vector<GameObject*> leaving;
    for (auto& ref : arrBlockChunk) {
        GameObject* chunk = ref.Get();
        if (!chunk) continue;
        float y = chunk->transform().Position().y;
        top = std::max(top, y);
        // A chunk leaves when its upper edge is under the floor. With a half height of 5 and a
        // floor of -3.86, one centred at -8.9 has its edge at -3.9 and goes.
        if (y + BlockChunkBounds.Extents().y < fGameFloorLimit) leaving.push_back(chunk);
    }
    int c = 1;
    for (GameObject* chunk : leaving) {
        auto p = chunk->transform().Position();
        // The counter stacks several leavers above one another: with the top at 11.1 and a height
        // of 10, the first goes to 21.1 and the second to 31.1.
        p.y = top + BlockChunkBounds.size.y * float(c++);
        p.z = Util::WorldPosZ;
        chunk->transform().SetPosition(p);

        // A snapshot is walked because destroying a child changes the chunk's own child list in
        // the middle of the loop.
        std::vector<Ref<GameObject>> children;
        for (const auto& child : chunk->Children()) children.emplace_back(child.get());
        for (auto& ref : children) {
            GameObject* child = ref.Get();
            if (!child) continue;
            // Blocks are reused, so they are only initialised again, and this happens before
            // RandomObjectSpawn reads their isNormal flag. Other children, such as collected or
            // missed pickups, are destroyed.
            if (auto* block = child->GetComponent<Block>()) {
                block->Init();
                continue;
            }
            auto drop = [child](auto& list) {
                // Drops this child's entry and any entry whose object is already gone, which keeps
                // the lists from growing over a long run. It runs before the destroy, while the
                // child can still be compared.
                std::erase_if(list, [child](auto& r) { return !r || &r->gameObject() == child; });
            };
            drop(CoinObjectArray);
            drop(MakarongObjectArray);
            drop(FireItemObjectArray);
            engine::World::Get().DestroyImmediate(child);
        }
        RandomObjectSpawn(chunk);
    }
}

// True once in n calls on average, given the exclusive upper bound that the macaron pick also
// relies on. The max turns a table value of zero or less into 1, which hits on each call.
bool MGameManager::OneIn(int n) {
    return engine::Random::Range(0, std::max(n, 1)) == 0;
}

// Gives each normal block at most one special role, tried in the order falling, coin, macaron,
// ice. A later role is rolled only if the earlier ones failed: with 1 in 10 for falling and 1 in
// 20 for a coin, a coin comes up in 0.9 * 0.05 = 4.5% of blocks once falling blocks are allowed.
void MGameManager::RandomObjectSpawn(GameObject* chunk) {
    auto* data = DataManager::Instance();
    auto* player = RunPlayer();
    // Without a player the height counts as zero, which rules out falling and ice blocks.
    float total = player ? player->GetTotalJump() : 0.0f;
    auto& world = engine::World::Get();
    std::vector<GameObject*> made;

    std::vector<Ref<GameObject>> children;
    for (const auto& child : chunk->Children()) children.emplace_back(child.get());
    for (auto& ref : children) {
        GameObject* child = ref.Get();
        if (!child || !child->ActiveSelf() || child->GetComponent<FallingBlockObject>()) continue;
        auto* block = child->GetComponent<Block>();
        if (!block || !block->isNormal) continue;

        bool falling = OneIn(data->GetLevelGameDataInteger("BaseFallingBlockRandom",
                                                           "AddFallingBlockRandom", CurrentLevel));
        // At a height of 50 or less a block that rolled falling is not used up; it goes on to the
        // coin roll.
        if (falling && total > 50) {
            auto* f = child->AddComponent<FallingBlockObject>();
            f->GameLevel = CurrentLevel;
            f->SetEnabled(true);
            block->isNormal = false;
            continue;
        }
        if (OneIn(data->GetLevelGameDataInteger("BaseCoinRandom", "AddCoinRandom", CurrentLevel))) {
            if (GameObject* coin = world.Instantiate(CoinObjectInstance)) {
                coin->transform().SetPosition(child->transform().Position() + Vector3{0, 0.5f, 0});
                if (auto* c = coin->GetComponent<CoinObject>()) {
                    CoinObjectArray.emplace_back(c);
                    // The block remembers its coin so that the player can collect it by touching
                    // the block during fever.
                    block->Coin = Ref<CoinObject>(c);
                }
                made.push_back(coin);
            }
            // The block counts as taken even if no coin could be made, so it does not go on to the
            // macaron roll.
            block->isNormal = false;
            continue;
        }
        if (OneIn(data->GetLevelGameDataInteger("BaseMakaronRandom", "AddMakaronRandom",
                                                CurrentLevel))) {
            // An empty list would leave nothing to index. The block is still marked as taken
            // below.
            if (!MakarongObjectInstance.empty()) {
                const auto& path = MakarongObjectInstance[size_t(
                    engine::Random::Range(0, int(MakarongObjectInstance.size())))];
                if (GameObject* macaron = world.Instantiate(path)) {
                    macaron->transform().SetPosition(child->transform().Position() +
                                                     Vector3{0, 0.5f, 0});
                    if (auto* m = macaron->GetComponent<MacaronObject>()) {
                        MakarongObjectArray.emplace_back(m);
                        block->Macaron = Ref<MacaronObject>(m);
                    }
                    made.push_back(macaron);
                }
            }
            block->isNormal = false;
            continue;
        }
        bool ice = OneIn(
            data->GetLevelGameDataInteger("BaseFireItemRandom", "AddFireItemRandom", CurrentLevel));
        if (ice && total > 50) {
            // All looks are switched off before the one at index 6 is switched on. The type set
            // below is what LandingTest reports as ice, which makes the player walk faster.
            for (const auto& look : child->Children()) look->SetActive(false);
            if (child->Children().size() > 6) child->Children()[6]->SetActive(true);
            block->isNormal = false;
            block->BlockType = Block::EBlockType::Ice;
        }
    }
    // Pickups become children of the chunk with their world position kept. From then on they
    // scroll with it, and they are destroyed when the chunk is recycled or the column rebuilt.
    for (GameObject* object : made) object->transform().SetParent(&chunk->transform(), true);
}

// ---------------------------------------------------------------- level and background

void MGameManager::ChangeGameLevel() {
    // The level stops at the table's maximum, so the spawn odds and speeds derived from it stop
    // changing there.
    int maxLevel = DataManager::Instance()->GetGameDataInteger("LevelAdvanceMaxLevel");
    if (CurrentLevel < maxLevel) ++CurrentLevel;
}

void MGameManager::StartChangeBackGround() {
    bChangeBackGround = true;
    fChangeBackGroundTimeToGo = fBackGroundChangeTime;
}

// Switches at once, without the timed fade that StartChangeBackGround begins.
void MGameManager::FeverChangeBackGround() {
    if (iNextBackGroundTextureIndex < ThemeCount()) SwitchToNextTheme();
}

void MGameManager::AdvanceBackGroundFade() {
    if (fChangeBackGroundTimeToGo > 0) {
        // Falls from 1 to 0 over the fade: with a fade time of 2 seconds and 0.5 left, alpha is
        // 0.25.
        float alpha =
            fBackGroundChangeTime > 0 ? fChangeBackGroundTimeToGo / fBackGroundChangeTime : 0.0f;
        SetBackGroundAlpha(std::max(alpha, 0.0f));
        fChangeBackGroundTimeToGo -= engine::Time::DeltaTime();
        return;
    }
    if (iNextBackGroundTextureIndex < ThemeCount()) SwitchToNextTheme();
    bChangeBackGround = false;
}

void MGameManager::SwitchToNextTheme() {
    // At the end of a fade the blend texture is what shows. Putting the same theme into the main
    // texture and returning alpha to 1 in one step keeps the picture unchanged.
    SetBackGroundTexture("_MainTex", iNextBackGroundTextureIndex);
    SetBackGroundAlpha(1);
    iCurrentBackGroundTextureIndex = iNextBackGroundTextureIndex;
    ChangeBlockChunks();
    int count = ThemeCount();
    // The next theme follows the level, not the theme just shown, and wraps around: with 4 themes
    // at level 5 it is 6 % 4 = 2. No themes gives 0, which the test below rejects.
    iNextBackGroundTextureIndex = count > 0 ? (CurrentLevel + 1) % count : 0;
    if (iNextBackGroundTextureIndex < count)
        SetBackGroundTexture("_BlendTex", iNextBackGroundTextureIndex);
}

void MGameManager::SetBackGroundTexture(std::string_view property, int index) {
    auto* material = BackGroundMaterial(BackGroundObj.Get());
    // A bad index or a missing background leaves the present texture in place.
    if (!material || index < 0 || index >= ThemeCount()) return;
    material->SetTexture(property, BackGroundTextureResources[size_t(index)]);
}

void MGameManager::SetBackGroundAlpha(float alpha) {
    if (auto* material = BackGroundMaterial(BackGroundObj.Get()))
        material->SetFloat("_Alpha", alpha);
}

void MGameManager::ShiftBackGroundOffset() {
    auto* player = RunPlayer();
    auto* ui = RunScreen();
    auto* material = BackGroundMaterial(BackGroundObj.Get());
    if (!player || !ui || !material) return;
    float shift = ui->Speed * player->GetJumpRemainHeight();
    if (shift == 0) return;
    // Both layers move together so the cross-fade stays aligned.
    for (std::string_view property : {"_MainTex", "_BlendTex"}) {
        auto offset = material->GetTextureOffset(property);
        offset.y += shift;
        // Cuts off whole turns only, so 1.3 becomes 0.3 and -1.3 becomes -0.3, which look the same
        // on a repeating texture.
        offset.y -= float(int(offset.y));  // the texture repeats; keep the number small
        material->SetTextureOffset(property, offset);
    }
}

void MGameManager::ChangeBlockChunks() {
    for (auto& chunk : arrBlockChunk) {
        if (chunk) ChangeBlocks(chunk.Get());
    }
}

void MGameManager::ChangeBlocks(GameObject* chunk) {
    if (!chunk) return;
    for (const auto& child : chunk->Children()) {
        if (auto* block = child->GetComponent<Block>())
            block->ChangeBlock(iCurrentBackGroundTextureIndex);
    }
}

// ---------------------------------------------------------------- geometry

bool MGameManager::TryGetFootHoldBounds(const GameObject* obj, Bounds& out) {
    // Depth first, the object itself first; asked for every block several times a frame, so it
    // walks the tree without collecting.
    if (!obj || !obj->ActiveInHierarchy()) return false;
    // Usually the first collider decides. The full component list is fetched only when that one is
    // disabled.
    if (auto* first = obj->GetComponent<engine::BoxCollider>()) {
        if (first->Enabled()) {
            out = first->GetBounds();
            return true;
        }
        for (auto* collider : obj->GetComponents<engine::BoxCollider>()) {
            if (collider->Enabled()) {
                out = collider->GetBounds();
                return true;
            }
        }
    }
    for (const auto& child : obj->Children()) {
        if (TryGetFootHoldBounds(child.get(), out)) return true;
    }
    return false;
}

// Returns default bounds when there is no usable collider, which the caller cannot tell from a
// real box; TryGetFootHoldBounds reports the difference.
Bounds MGameManager::GetFootHoldBounds(const GameObject* obj) {
    Bounds b;
    TryGetFootHoldBounds(obj, b);
    return b;
}

// Picks one foothold out of all that touch the box. A block that is already falling wins, whatever
// its height; otherwise it is the lowest one whose position is under the centre of the box. With
// the centre at 1.0 and touching blocks at 0.2 and 0.7, the one at 0.2 is returned. When the
// result is null, the output bounds are left untouched.
GameObject* MGameManager::InterSectBlockObj(const Bounds& inputBounds,
                                            Bounds& outInterSectBlockBounds) const {
    GameObject* lastFalling = nullptr;
    Bounds fallingBounds;
    GameObject* lowest = nullptr;
    Bounds lowestBounds;
    float centreY = inputBounds.center.y;
    for (const auto& ref : arrBlockChunk) {
        GameObject* chunk = ref.Get();
        if (!chunk || !chunk->ActiveInHierarchy()) continue;
        for (const auto& childPtr : chunk->Children()) {
            GameObject* child = childPtr.get();
            Bounds foothold;
            // The box test first: it rules out nearly every child at the cost of one lookup.
            if (!TryGetFootHoldBounds(child, foothold) || !foothold.Intersects(inputBounds))
                continue;
            if (child->GetComponent<RandomObject>()) continue;
            auto* falling = child->GetComponent<FallingBlockObject>();
            if (falling && falling->IsFalling()) {
                lastFalling = child;
                fallingBounds = foothold;
            }
            float y = child->transform().Position().y;
            if (y < centreY && (!lowest || y < lowest->transform().Position().y)) {
                lowest = child;
                lowestBounds = foothold;
            }
        }
    }
    if (lastFalling) {
        outInterSectBlockBounds = fallingBounds;
        return lastFalling;
    }
    if (lowest) outInterSectBlockBounds = lowestBounds;
    return lowest;
}

bool MGameManager::IsEdgePosition(const Bounds& inputBounds, Vector3 P) const {
    for (const auto& ref : arrBlockChunk) {
        GameObject* chunk = ref.Get();
        if (!chunk || !chunk->ActiveInHierarchy()) continue;
        for (const auto& childPtr : chunk->Children()) {
            GameObject* child = childPtr.get();
            if (!child->ActiveInHierarchy()) continue;
            Bounds foothold;
            if (!TryGetFootHoldBounds(child, foothold)) continue;
            // Uses the collider's size but centres it on the block's own position, so an offset of
            // the collider does not shift the edges.
            Bounds box(child->transform().Position(), foothold.size);
            if (!box.Intersects(inputBounds)) continue;
            float width = box.size.x;
            // The outer tenth at either end counts as edge, and so does a point beyond it while
            // the boxes still touch. A block 2 wide at x = 0 has its edges at x <= -0.8 and x >=
            // 0.8.
            if (P.x <= box.Min().x + 0.1f * width || P.x >= box.Max().x - 0.1f * width) return true;
        }
    }
    return false;
}

void MGameManager::InterSectCoin(const Bounds& inputBounds) {
    // Walks a copy, so a reaction that changes CoinObjectArray cannot upset the loop; the
    // references in the copy read null for coins destroyed on the way. Macarons and fire items are
    // handled the same way.
    for (auto& coin : std::vector<Ref<CoinObject>>(CoinObjectArray)) {
        CoinObject* c = coin.Get();
        if (!c || !c->gameObject().ActiveInHierarchy()) continue;
        auto* renderer = c->gameObject().GetComponentInChildren<engine::Renderer>(false);
        // Coins are tested by what is drawn, while macarons and fire items are tested by their box
        // collider.
        if (renderer && renderer->GetBounds().Intersects(inputBounds)) c->DoIntersectReaction();
    }
}

void MGameManager::InterSectMakaron(const Bounds& inputBounds) {
    for (auto& macaron : std::vector<Ref<MacaronObject>>(MakarongObjectArray)) {
        MacaronObject* m = macaron.Get();
        if (!m || !m->gameObject().ActiveInHierarchy()) continue;
        Bounds box;
        if (TryGetFootHoldBounds(&m->gameObject(), box) && box.Intersects(inputBounds))
            m->DoIntersectReaction();
    }
}

void MGameManager::InterSectFireItem(const Bounds& inputBounds) {
    for (auto& item : std::vector<Ref<FireItemObject>>(FireItemObjectArray)) {
        FireItemObject* f = item.Get();
        if (!f || !f->gameObject().ActiveInHierarchy()) continue;
        Bounds box;
        if (TryGetFootHoldBounds(&f->gameObject(), box) && box.Intersects(inputBounds))
            f->DoIntersectReaction();
    }
}

// One of the two causes of death in Player::DeathTest. A missing ball or a disabled collider
// counts as no contact.
bool MGameManager::IsIntersectFireBall(const Bounds& inputBounds) const {
    auto* fireBall = FireBallManager::Instance();
    if (!fireBall) return false;
    auto* collider = fireBall->gameObject().GetComponentInChildren<engine::BoxCollider>(false);
    return collider && collider->Enabled() && collider->GetBounds().Intersects(inputBounds);
}

// ---------------------------------------------------------------- fire ball

void MGameManager::ResetFireBall() {
    if (auto* fireBall = FireBallManager::Instance())
        Util::SetPosY(&fireBall->gameObject(), fFireBallMinPositionY);
}

// Called at the start of each jump; MoveFireBall then wears this speed down by the player's
// gravity.
void MGameManager::InitFireBallMoveSpeed() {
    fFireBallMoveVelocity = DataManager::Instance()->GetLevelGameDatafloat(
        "BaseFireBallSpeed", "FireBallSpeedUp", CurrentLevel);
}

void MGameManager::MoveFireBall(float fPlayerVelocity) {
    auto* fireBall = FireBallManager::Instance();
    auto* player = RunPlayer();
    if (!fireBall) return;
    GameObject* ball = &fireBall->gameObject();
    // The ball moves by the difference of the two speeds: at 3 against a player's 5, a step of
    // 0.02 seconds lowers it by 0.04.
    Util::AddPosY(ball, (fFireBallMoveVelocity - fPlayerVelocity) * engine::Time::DeltaTime());
    if (ball->transform().Position().y < fFireBallMinPositionY)
        Util::SetPosY(ball, fFireBallMinPositionY);
    if (player) fFireBallMoveVelocity -= player->fGravityAccel * engine::Time::DeltaTime();
}

void MGameManager::StartForceMoveFireBall() {
    ForceMoveFireBallTimeToGo = DataManager::Instance()->GetGameDataFloat("ForceMoveFireBallTime");
}

void MGameManager::UpdateForceMoveFireBall() {
    if (ForceMoveFireBallTimeToGo <= 0) return;
    // The time is taken off before the move, so the step that uses up the remainder still moves
    // the ball for its full length.
    ForceMoveFireBallTimeToGo -= engine::Time::DeltaTime();
    if (auto* fireBall = FireBallManager::Instance()) {
        float speed = DataManager::Instance()->GetGameDataFloat("ForceMoveFireBallSpeed");
        Util::AddPosY(&fireBall->gameObject(), speed * engine::Time::DeltaTime());
    }
}

void MGameManager::AddFireItem(FireItemObject* FireItem) {
    if (!FireItem) return;
    // InterSectFireItem passes over inactive objects, so the item has to be switched on to be
    // collectable.
    FireItem->gameObject().SetActive(true);
    FireItemObjectArray.emplace_back(FireItem);
}
