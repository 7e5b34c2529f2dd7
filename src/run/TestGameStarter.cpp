#include "run/TestGameStarter.h"

#include "engine/PreferenceStore.h"
#include "engine/SingleInstance.h"
#include "run/MGameManager.h"
#include "run/Player.h"
#include "run/RunInput.h"
#include "run/RunSound.h"
#include "run/UIManager.h"

TestGameStarter* TestGameStarter::Instance() {
    return engine::SingleInstance<TestGameStarter>::Get();
}

TestGameStarter::TestGameStarter() {
    engine::SingleInstance<TestGameStarter>::Publish(this);
}

TestGameStarter::~TestGameStarter() {
    engine::SingleInstance<TestGameStarter>::Withdraw(this);
}

void TestGameStarter::Awake() {
    RunInput::Attach();
    // The scene's first run begins at the start of its first frame, where a retry begins its
    // run too: every run sees its first frame the same way.
    RunInput::RequestBegin();
}

void TestGameStarter::OnDestroy() {
    RunInput::Detach();
}

void TestGameStarter::Start() {
    Initialise();
}

void TestGameStarter::Initialise() {
    if (initialised_) return;
    initialised_ = true;
    MGameManager::Instance()->GameInit();
}

void TestGameStarter::BeginRun() {
    Initialise();
    RunInput::Begin();
    auto* manager = MGameManager::Instance();
    manager->ResetRunState();
    Player::Instance()->ResetRunState();
    Player::Instance()->InitGameStat(0, 0, true, true, false);
    manager->InitBlockChunk();
    // The very first run explains the game before the countdown, not after it; its "Got it!"
    // starts the countdown.
    if (!engine::PlayerPrefs::HasKey("ShowTutorial")) {
        if (auto* ui = UIManager::Instance()) {
            Player::Instance()->PlaceOnSaucer();
            bCountdownAfterTutorial = true;
            ui->ShowTutorialUI();
            return;
        }
    }
    DoReadyGo();
}

void TestGameStarter::DoReadyGo() {
    RunSound::PlayNearAtOnce("EffectReadyGo");
    if (auto* container = ReadyGo.Get()) {
        // The character waits on its saucer through the countdown.
        Player::Instance()->PlaceOnSaucer();
        // Shown again from a hidden state, so the countdown restarts from its first frame.
        container->SetActive(false);
        container->SetActive(true);
    } else {
        MGameManager::Instance()->GameStart();
    }
}
