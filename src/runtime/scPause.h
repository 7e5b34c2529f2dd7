#pragma once
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "runtime/Delegate.h"

namespace Vesk {

using PauseCallback = Delegate<void(), struct DelegateVoid0ParamTag>;

// The scene's pause switch: a count of pause requests. The mover, scVelocity and CWait timers
// stand still while it is paused unless told to ignore the pause.
class scPause : public engine::Behaviour {
public:
    static scPause* Instance() { return engine::SingleInstance<scPause>::Get(); }
    // No pause switch, or no pause request.
    static bool IsPlaying() {
        scPause* p = Instance();
        return !p || p->pause_request_count <= 0;
    }
    static bool isPause() { return !IsPlaying(); }

    engine::Ref<engine::GameObject> content;  // shown while paused
    int pause_request_count = 0;
    PauseCallback WhenPause;
    PauseCallback WhenResume;

    bool PAUSED() const { return pause_request_count > 0; }
    // true adds a request, false takes one away.
    void SetPAUSED(bool paused);

    scPause() { engine::SingleInstance<scPause>::Publish(this); }
    void OnDestroy() override { engine::SingleInstance<scPause>::Withdraw(this); }

private:
};

}  // namespace Vesk
