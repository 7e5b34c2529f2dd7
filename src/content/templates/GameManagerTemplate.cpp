// "GameManager": the run manager with its chunk templates, collectibles, background themes and
// the fire ball; plus the chunk, coin, macaron and fire item templates it makes.
#include <cmath>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "content/art/BackgroundArt.h"
#include "content/art/BlockArt.h"
#include "content/art/ItemArt.h"
#include "content/run/RunArt.h"
#include "content/run/RunLayout.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "run/Block.h"
#include "run/MGameManager.h"
#include "run/RandomObject.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using namespace content::run;

std::string WidthKey(float width) {
    return std::to_string(int(std::lround(width * 100)));
}

void MakeBlock(GameObject& chunk, const BlockSpec& spec, int index) {
    auto* block = GameObject::Create("Block_" + std::to_string(index), &chunk);
    // The block's origin is its top face: the player stands at its y + 0.05.
    block->transform().SetLocalPosition({spec.x, spec.top, 0});
    block->AddComponent<Block>();
    auto* collider = block->AddComponent<engine::BoxCollider>();
    collider->SetCenter({0, -kBlockThickness * 0.5f, 0});
    collider->SetSize({spec.width, kBlockThickness, 1});
    for (int look = 0; look < content::art::kBlockLookCount; ++look) {
        auto* picture = GameObject::Create("Look_" + std::to_string(look), block);
        picture->SetActive(look == 0);
        auto* sprite = picture->AddComponent<LazySpriteRenderer>();
        // A little taller than the foothold: the cap and outline sit on the top face.
        sprite->SetSize({spec.width + 0.08f, kBlockThickness + 0.12f});
        sprite->SetPivot({0.5f, 0.84f});
        sprite->SetSortingOrder(10);
        if (look == content::art::kIceLook) sprite->SetColor({1, 1, 1, 0.88f});
        int w = int(std::lround((spec.width + 0.08f) * kRunPixelsPerUnit));
        int h = int(std::lround((kBlockThickness + 0.12f) * kRunPixelsPerUnit));
        // The outer tenth of the foothold (where an edge jump starts), past the 0.04 overhang.
        float zone = (0.04f + 0.1f * spec.width) * float(kRunPixelsPerUnit);
        sprite->SetTexture(content::kit::CachedLazyTexture(
            "block/" + std::to_string(look) + "/" + WidthKey(spec.width),
            [look, w, h, zone] { return content::art::DrawBlock(look, w, h, zone); }));
    }
}

void RegisterChunks() {
    const auto& layouts = ChunkLayouts();
    for (size_t i = 0; i < layouts.size(); ++i) {
        std::vector<BlockSpec> blocks = layouts[i];
        engine::World::RegisterTemplate(ChunkTemplateName(int(i)), [blocks](GameObject& root) {
            root.transform().SetPosition({0, 0, -2});
            for (size_t b = 0; b < blocks.size(); ++b) MakeBlock(root, blocks[b], int(b));
        });
    }
}

void BuildCoin(GameObject& root) {
    root.AddComponent<CoinObject>();
    // A thin collider inside the picture: the pickup reads the picture, the block queries
    // must not see a coin wider than what is drawn while it spins.
    auto* collider = root.AddComponent<engine::BoxCollider>();
    collider->SetSize({0.3f, 0.3f, 0.02f});
    collider->SetIsTrigger(true);
    auto* sprite = root.AddComponent<LazySpriteRenderer>();
    sprite->SetSize({0.5f, 0.5f});
    sprite->SetSortingOrder(12);
    sprite->SetTexture(content::kit::CachedLazyTexture("run/coin", [] { return content::art::DrawCoin(64); }));
}

void BuildMacaron(GameObject& root, int variant) {
    root.AddComponent<MacaronObject>();
    auto* collider = root.AddComponent<engine::BoxCollider>();
    collider->SetSize({0.4f, 0.36f, 0.02f});
    collider->SetIsTrigger(true);
    auto* sprite = root.AddComponent<LazySpriteRenderer>();
    sprite->SetSize({0.52f, 0.52f});
    sprite->SetSortingOrder(12);
    sprite->SetTexture(content::kit::CachedLazyTexture("run/macaron_" + std::to_string(variant), [variant] {
        return content::art::DrawMacaron(variant, 64);
    }));
}

void BuildFireItem(GameObject& root) {
    root.AddComponent<FireItemObject>();
    auto* collider = root.AddComponent<engine::BoxCollider>();
    collider->SetSize({0.4f, 0.4f, 0.02f});
    collider->SetIsTrigger(true);
    auto* sprite = root.AddComponent<LazySpriteRenderer>();
    sprite->SetSize({0.5f, 0.5f});
    sprite->SetSortingOrder(12);
    sprite->SetTexture(
        content::kit::CachedLazyTexture("run/fire_item", [] { return content::art::DrawFireItem(64); }));
}

void BuildGameManager(GameObject& root) {
    root.transform().SetPosition({0, 0, 0});
    auto* m = root.AddComponent<MGameManager>();
    m->fPlayerMaxHeight = 2;
    m->fGameFloorLimit = -3.86f;
    m->fGameDeadLine = -6;
    m->fFireBallMinPositionY = -7;
    m->fRandomObjectRotateSpeed = 180;
    // 0.5 m/s at the start: a hop every 4 s keeps pace, so a new player has time to learn.
    // (The speed is fixed for a run; the maximum only applies to a continue at a high level.)
    m->fBlockChunkScrollSpeed = 0.5f;
    m->fBlockChunkScrollSpeedMax = 1.2f;
    // The walk doubles by level 8 (160 m at 20 m a level): together with the falling blocks
    // that become common up there, good players' runs end after one to two minutes.
    m->iGameSpeedMaxLevel = 8;
    m->iComboMaxCount = 5;
    m->fBackGroundChangeTime = 2.5f;
    m->fContinueRatio = 0.6f;
    m->CoinObjectInstance = "RunObjects/Coin";
    m->FireItemObjectInstance = "RunObjects/FireItem";
    for (int v = 0; v < kMacaronTemplateCount; ++v)
        m->MakarongObjectInstance.push_back(MacaronTemplateName(v));
    m->characterType = ELobyCharacterType::Cat_01;
    stBlockChunkArray set;
    for (int i = 0; i < int(ChunkLayouts().size()); ++i)
        set.BlockChunkArray.push_back(ChunkTemplateName(i));
    m->BlockChunkByMainLevel.push_back(set);
    m->BackGroundTextureResources = BackgroundThemes();
    engine::World::Get().Instantiate("FireBall", &root);
}

struct Registrations {
    Registrations() {
        RegisterChunks();
        engine::World::RegisterTemplate("RunObjects/Coin", &BuildCoin);
        for (int v = 0; v < kMacaronTemplateCount; ++v) {
            engine::World::RegisterTemplate(MacaronTemplateName(v),
                                            [v](GameObject& root) { BuildMacaron(root, v); });
        }
        engine::World::RegisterTemplate("RunObjects/FireItem", &BuildFireItem);
        engine::World::RegisterTemplate("GameManager", &BuildGameManager);
    }
};
const Registrations kRegistrations;

}  // namespace
