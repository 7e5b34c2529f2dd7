#include "run/TestGameStarter.h"

#include "run/MGameManager.h"
#include "run/Player.h"
#include "run/RunSound.h"

namespace {
engine::Ref<TestGameStarter>& InstanceRef() {
    static engine::Ref<TestGameStarter> instance;
    return instance;
}
}  // namespace

TestGameStarter* TestGameStarter::Instance() {
    return InstanceRef().Get();
}

TestGameStarter::TestGameStarter() {
    InstanceRef() = engine::Ref<TestGameStarter>(this);
}

TestGameStarter::~TestGameStarter() {
    if (InstanceRef().Id() == GetInstanceID()) InstanceRef().Reset();
}

void TestGameStarter::Start() {
    auto* manager = MGameManager::Instance();
    manager->GameInit();
    Player::Instance()->InitGameStat(0, 0, true, true, false);
    manager->InitBlockChunk();
    DoReadyGo();
}

void TestGameStarter::DoReadyGo() {
    RunSound::PlayNearAtOnce("EffectReadyGo");
    if (auto* container = ReadyGo.Get()) {
        // Shown again from a hidden state, so the countdown restarts from its first frame.
        container->SetActive(false);
        container->SetActive(true);
    } else {
        MGameManager::Instance()->GameStart();
    }
}
