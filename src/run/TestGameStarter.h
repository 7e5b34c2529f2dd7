#pragma once
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

// The run scene's starter: sets up the run manager and the player, lays out the column and
// plays the countdown. Published in Instance at creation.
class TestGameStarter : public engine::Behaviour {
public:
    static TestGameStarter* Instance();
    TestGameStarter();
    ~TestGameStarter() override;

    // The countdown's container; its ReadyGo sits on a direct child.
    engine::Ref<engine::GameObject> ReadyGo;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // A run begins (the scene's first, or a retry's): a seeded random source, the statistics
    // reset, a fresh column and the countdown.
    void BeginRun();
    // Starts (or restarts) the countdown; without a container the run starts at once.
    void DoReadyGo();
    // The first run's tutorial was shown before its countdown, which waits for it to close.
    bool bCountdownAfterTutorial = false;

private:
    // The run manager and the player, made once per scene.
    void Initialise();
    bool initialised_ = false;
};
