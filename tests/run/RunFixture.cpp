/*
 * Builds a small run out of test templates and block layouts, then moves it on frame by frame with
 * queued input. The templates and the scene are registered once per process, while the layouts sit
 * in a shared list that the templates read when they are instantiated, so a test calls SetChunks
 * before LoadRun. LoadRun loads the scene and steps it until the starter's objects have started;
 * Step, Tap and StepUntil carry on from there. SetUp puts back the seed and the default staircase
 * for each test.
 */
#include "RunFixture.h"

#include "data/DataManager.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "lobby/AnimListener.h"
#include "run/Block.h"
#include "run/FireBallManager.h"
#include "run/GameContext.h"
#include "run/MGameManager.h"
#include "run/Player.h"
#include "run/RandomObject.h"
#include "run/TestGameStarter.h"
#include "run/UFOObject.h"
#include "run/UIManager.h"

using engine::GameObject;
using engine::World;

namespace {

// SetChunks and the template callbacks share this one list. Being local to the function, it is
// created on first use and does not depend on the initialization order of other statics.
std::vector<std::vector<TestBlock>>& Chunks() {
    static std::vector<std::vector<TestBlock>> chunks;
    return chunks;
}

// The block's origin lies on its top face: the collider is 0.5 high and centred 0.25 below, so a
// top of 2 fills 1.5 to 2. The looks are created in order and before anything else is added, which
// makes look i child i; only look 0 starts active.
void MakeBlock(GameObject& chunk, const TestBlock& b, int index) {
    auto* block = GameObject::Create("Block_" + std::to_string(index), &chunk);
    block->transform().SetLocalPosition({b.x, b.top, 0});
    block->AddComponent<Block>();
    auto* collider = block->AddComponent<engine::BoxCollider>();
    collider->SetCenter({0, -0.25f, 0});
    collider->SetSize({b.width, 0.5f, 1});
    for (int look = 0; look < 7; ++look)
        GameObject::Create("Look_" + std::to_string(look), block)->SetActive(look == 0);
}

// The clips act on a child named Body, so the player template must create one under the model.
// Dead fires DoDead at 0.5 s, the time of its last key.
engine::AnimatorControllerPtr TestController() {
    auto c = std::make_shared<engine::AnimatorController>();
    for (const char* name : {"Run", "JumpUp", "Fever"}) {
        auto clip = std::make_shared<engine::AnimationClip>(name, true);
        clip->PositionY("Body", {{0, 0}, {0.2f, 0.05f}, {0.4f, 0}});
        c->AddState(name, clip);
    }
    auto dead = std::make_shared<engine::AnimationClip>("Dead");
    dead->UniformScale("Body", {{0, 1}, {0.5f, 0.2f}});
    dead->Event(0.5f, "DoDead");
    c->AddState("Dead", dead);
    c->SetDefaultState("");
    return c;
}

void RegisterTemplates() {
    // Eight names are registered up front, so a test can use at most eight layouts. The callback
    // reads the list when a chunk is instantiated, not here, which lets later tests change the
    // layouts without registering again. An index past the end leaves a chunk without blocks.
    for (size_t i = 0; i < 8; ++i) {
        World::RegisterTemplate("Test/Chunk_" + std::to_string(i), [i](GameObject& root) {
            root.transform().SetPosition({0, 0, -2});
            if (i >= Chunks().size()) return;
            for (size_t b = 0; b < Chunks()[i].size(); ++b) MakeBlock(root, Chunks()[i][b], int(b));
        });
    }
    World::RegisterTemplate("Test/Coin", [](GameObject& root) {
        root.AddComponent<CoinObject>();
        root.AddComponent<engine::SpriteRenderer>()->SetSize({0.5f, 0.5f});
        auto* c = root.AddComponent<engine::BoxCollider>();
        c->SetSize({0.3f, 0.3f, 0.02f});
    });
    World::RegisterTemplate("Test/Macaron", [](GameObject& root) {
        root.AddComponent<MacaronObject>();
        root.AddComponent<engine::BoxCollider>()->SetSize({0.4f, 0.4f, 0.02f});
    });
    World::RegisterTemplate("Test/FireItem", [](GameObject& root) {
        root.AddComponent<FireItemObject>();
        root.AddComponent<engine::BoxCollider>()->SetSize({0.4f, 0.4f, 0.02f});
    });
    World::RegisterTemplate("FireBall", [](GameObject& root) {
        root.AddComponent<FireBallManager>();
        root.transform().SetPosition({0, -7, -2});
        root.AddComponent<engine::BoxCollider>()->SetSize({5.52f, 1, 1});
    });
    World::RegisterTemplate("GameManager", [](GameObject& root) {
        auto* m = root.AddComponent<MGameManager>();
        m->fBlockChunkScrollSpeed = 0.5f;
        m->fBlockChunkScrollSpeedMax = 1.2f;
        m->iGameSpeedMaxLevel = 10;
        m->iComboMaxCount = 5;
        m->fBackGroundChangeTime = 2;
        m->fContinueRatio = 0.5f;
        m->CoinObjectInstance = "Test/Coin";
        m->MakarongObjectInstance = {"Test/Macaron"};
        m->FireItemObjectInstance = "Test/FireItem";
        // Lists just the chunks that have a layout at the moment the manager is created: three
        // layouts give Test/Chunk_0 to Test/Chunk_2.
        stBlockChunkArray set;
        for (size_t i = 0; i < Chunks().size(); ++i)
            set.BlockChunkArray.push_back("Test/Chunk_" + std::to_string(i));
        m->BlockChunkByMainLevel.push_back(set);
        World::Get().Instantiate("FireBall", &root);
    });
    World::RegisterTemplate("PlayerObj", [](GameObject& root) {
        auto* p = root.AddComponent<Player>();
        p->fGravityAccel = 20;
        p->fFallingFowardSpeed = 1.2f;
        p->fFeverMoveSpeed = 12;
        p->fMaxFeverMoveDistance = 24;
        p->UFOPosition = {3.3f, -3.0f, -2.0f};
        p->UFOLimitX = -4.2f;
        // Animator and AnimListener sit on the same object, with Body below it for the clips to
        // move.
        auto* model = GameObject::Create("Cat_01", &root);
        GameObject::Create("Body", model);
        model->AddComponent<engine::Animator>()->SetController(TestController());
        model->AddComponent<AnimListener>();
        GameObject::Create("Dog", &root);
        GameObject::Create("TAILS_EFFECT", &root);
        auto* bound = GameObject::Create("PlayerBound", &root);
        // Puts the player's own box on the layer meant to be skipped by ray casts, so that it does
        // not get in the way of rays looking for blocks.
        bound->SetLayer(int(engine::kIgnoreRaycastLayer));
        bound->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 0.7f, 1});
    });
    World::RegisterTemplate("UFO", [](GameObject& root) {
        // The speed is negative because the saucer has to go from x 3.3 down to the limit of -4.2
        // set in the player template.
        root.AddComponent<UFOObject>()->fSpeed = -1.0f;
        root.AddComponent<engine::BoxCollider>()->SetSize({1.4f, 0.5f, 1});
        GameObject::Create("Particle System", &root);
    });
    World::RegisterScene("RunCoreTest", [] {
        auto* ui = GameObject::Create("UI Root");
        auto* screen = ui->AddComponent<UIManager>();
        auto* offer = GameObject::Create("ContinueUI", ui);
        // The offer starts hidden, and the screen gets a reference to it so that it can be reached
        // while inactive.
        offer->SetActive(false);
        screen->ContinueUI = engine::Ref<GameObject>(offer);
        auto* prompt = GameObject::Create("Tutorial_Jump", ui);
        GameObject::Create("StartButton", prompt);
        GameObject::Create("Starter")->AddComponent<TestGameStarter>();
    });
}

}  // namespace

// Finds a block by its place in the live column, so the same chunk number can mean another chunk
// once the column has moved on. Gives null when there is no manager, the chunk is gone or an index
// is past the end. Both indexes must be at least 0, and the second counts all children of the
// chunk, not only blocks.
GameObject* BlockAt(int chunk, int index) {
    auto* m = MGameManager::InstanceIfExists();
    if (!m || chunk >= int(m->arrBlockChunk.size())) return nullptr;
    GameObject* c = m->arrBlockChunk[size_t(chunk)].Get();
    if (!c || index >= int(c->Children().size())) return nullptr;
    return c->Children()[size_t(index)].get();
}

void RunFixture::SetUp() {
    GameContext::Reset();
    engine::Random::InitState(1234);
    // Static, so the registration happens in the first test's SetUp and is skipped in later ones.
    static bool registered = false;
    if (!registered) {
        RegisterTemplates();
        registered = true;
    }
    // A plain staircase by default.
    SetChunks(
        {{{0, -4, 2.4f}, {1.2f, -2, 2.0f}, {-1.0f, 0, 2.0f}, {1.0f, 2, 2.0f}, {-1.0f, 4, 2.0f}},
         {{0, -4, 2.4f}, {1.2f, -2, 2.0f}, {-1.0f, 0, 2.0f}, {1.0f, 2, 2.0f}, {-1.0f, 4, 2.0f}},
         {{0, -4, 2.4f}, {1.2f, -2, 2.0f}, {-1.0f, 0, 2.0f}, {1.0f, 2, 2.0f}, {-1.0f, 4, 2.0f}}});
}

void RunFixture::TearDown() {
    GameContext::Reset();
}

// Replaces the whole list. Chunks already built keep their blocks; only those instantiated
// afterwards follow the new layout.
void RunFixture::SetChunks(std::vector<std::vector<TestBlock>> chunks) {
    Chunks() = std::move(chunks);
}

// With false nothing is written, so a value already stored under ShowTutorial stays in force.
void RunFixture::LoadRun(bool tutorialSeen) {
    if (tutorialSeen) engine::PlayerPrefs::SetInt("ShowTutorial", 1);
    ASSERT_TRUE(World::Get().LoadSceneImmediate("RunCoreTest"));
    Step(2);  // starter's Start, then the new objects' Start
}

void RunFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine::Input::BeginFrame();
        World::Get().Step();
    }
}

// Press and release go into separate frames, so the game sees the finger down for one full step.
// The world is two frames further on when this returns.
void RunFixture::Tap() {
    engine::Input::Queue({engine::InputEvent::Type::Down, 0, {360, 640}, {}});
    Step();
    engine::Input::Queue({engine::InputEvent::Type::Up, 0, {360, 640}, {}});
    Step();
}

// The condition is tested before each step, so one that already holds costs no frame. A limit of 3
// means at most 3 steps and 4 tests, the last one after the final step.
bool RunFixture::StepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Step();
    }
    return pred();
}
