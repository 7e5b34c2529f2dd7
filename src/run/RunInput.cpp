#include "run/RunInput.h"

#include <deque>

#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "run/Player.h"
#include "run/TestGameStarter.h"
#include "run/UIManager.h"
#include "ui/UICamera.h"
#include "ui/UIEventReceiver.h"

namespace {

using Command = RunInput::Command;

struct State {
    RunInput::Observer* observer = nullptr;
    std::optional<uint64_t> nextSeed;
    bool attached = false;
    engine::World::HookId beginHook = 0, endHook = 0;
    bool beginRequested = false;
    bool active = false;
    int64_t frame = -1;
    // Commands given during a frame, applied at the next frame's start.
    std::deque<Command> waiting;
    bool applying = false;
    // Playback.
    bool playing = false;
    RunInput::Script script;
    size_t next = 0;  // first event not yet reached
    // This frame's answers, asked at most once each per frame.
    int64_t jumpFrame = -1, turnFrame = -1;
    bool jump = false, turn = false;
};

State& S() {
    static State state;
    return state;
}

// A touch that lands on one of the screen's controls (pause, share...) is that control's, not a
// jump: otherwise pausing or resuming would also make the character jump.
bool BeganOnControl(engine::Vector2 screen) {
    ui::UICamera* camera = ui::UICamera::Main();
    engine::GameObject* hit = camera ? camera->Raycast(screen) : nullptr;
    for (engine::GameObject* o = hit; o; o = o->Parent()) {
        for (auto* receiver : o->GetComponents<ui::UIEventReceiver>()) {
            if (receiver->IsInteractable()) return true;
        }
    }
    return false;
}

bool LiveJump() {
    // The desktop's jump keys and the gamepad's south button tap like a finger.
    if (engine::Input::GetActionDown(engine::InputAction::Jump)) return true;
    for (int i = 0; i < engine::Input::TouchCount(); ++i) {
        engine::Touch touch = engine::Input::GetTouch(i);
        if (touch.phase == engine::TouchPhase::Began && !BeganOnControl(touch.position))
            return true;
    }
    return false;
}

// Whether the script holds this input at the current frame.
bool Scripted(Command command) {
    State& s = S();
    for (size_t i = s.next; i < s.script.events.size(); ++i) {
        const auto& e = s.script.events[i];
        if (e.frame > s.frame) break;
        if (e.frame == s.frame && e.command == command) return true;
    }
    return false;
}

bool AnswerOnce(Command command, int64_t& askedFrame, bool& answer, bool (*live)()) {
    State& s = S();
    int64_t now = s.active ? s.frame : -2 - engine::Time::FrameCount();
    if (askedFrame == now) return answer;
    askedFrame = now;
    answer = s.playing ? s.active && Scripted(command) : live();
    if (answer && s.active && s.observer) s.observer->OnInput(s.frame, command);
    return answer;
}

bool LiveTurn() {
    return engine::Input::GetKeyDown("space");
}

}  // namespace

void RunInput::Attach() {
    State& s = S();
    if (s.attached) return;
    s.attached = true;
    auto& world = engine::World::Get();
    s.beginHook = world.AddHook(engine::FramePhase::BeginStep, [] { OnBeginStep(); });
    s.endHook = world.AddHook(engine::FramePhase::EndStep, [] { OnEndStep(); });
}

void RunInput::Detach() {
    State& s = S();
    if (!s.attached) return;
    auto& world = engine::World::Get();
    world.RemoveHook(s.beginHook);
    world.RemoveHook(s.endHook);
    s.attached = false;
    // A run cut off by leaving the scene some other way (quitting) is not finished: dropped.
    s.active = false;
    s.frame = -1;
    s.beginRequested = false;
    s.waiting.clear();
}

void RunInput::SetObserver(Observer* observer) {
    S().observer = observer;
}

RunInput::Observer* RunInput::GetObserver() {
    return S().observer;
}

void RunInput::SetNextRunSeed(std::optional<uint64_t> seed) {
    S().nextSeed = seed;
}

std::optional<uint64_t> RunInput::NextRunSeed() {
    return S().nextSeed;
}

void RunInput::Play(Script script) {
    State& s = S();
    s.playing = true;
    s.script = std::move(script);
    s.next = 0;
    s.waiting.clear();
}

void RunInput::StopPlayback() {
    State& s = S();
    s.playing = false;
    s.script = {};
    s.next = 0;
}

bool RunInput::Playing() {
    return S().playing;
}

bool RunInput::JumpDown() {
    State& s = S();
    return AnswerOnce(Command::Jump, s.jumpFrame, s.jump, &LiveJump);
}

bool RunInput::TurnDown() {
    State& s = S();
    return AnswerOnce(Command::Turn, s.turnFrame, s.turn, &LiveTurn);
}

bool RunInput::Defer(Command command) {
    State& s = S();
    if (s.applying) return false;
    // Watching a run: the screen's controls belong to the viewer, not to the run.
    if (s.playing) return true;
    if (engine::World::Get().Stepping() && s.attached) {
        s.waiting.push_back(command);
        return true;
    }
    // Between frames: this is the next frame's start already.
    if (s.active) {
        Note(command, s.frame + 1);
        if (command == Command::Leave) EndAt(End::Left, s.frame + 1);
    }
    return false;
}

void RunInput::Note(Command command, int64_t frame) {
    State& s = S();
    if (s.observer) s.observer->OnInput(frame, command);
}

void RunInput::Apply(Command command) {
    State& s = S();
    if (s.active) Note(command, s.frame);
    if (command == Command::Leave) {
        EndAt(End::Left, s.frame);
        // A played-back run that leaves just ends; the viewer decides where to go.
        if (s.playing) return;
    }
    s.applying = true;
    switch (command) {
        case Command::Jump:
        case Command::Turn:
            break;  // asked for by the player controller during the frame
        case Command::Start:
            if (auto* player = Player::InstanceIfExists()) player->EventStartJump();
            break;
        case Command::Pause:
            if (auto* ui = UIManager::Instance()) ui->PauseGame();
            break;
        case Command::Continue:
            if (auto* ui = UIManager::Instance()) ui->DoContinue();
            break;
        case Command::Decline:
            if (auto* ui = UIManager::Instance()) ui->CloseContinueUI();
            break;
        case Command::FinishTutorial:
            if (auto* ui = UIManager::Instance()) ui->FinishTutorial();
            break;
        case Command::Retry:
            if (auto* ui = UIManager::Instance()) ui->ReTry();
            break;
        case Command::Leave:
            if (auto* ui = UIManager::Instance()) ui->GotoLobby();
            break;
    }
    s.applying = false;
}

void RunInput::OnBeginStep() {
    State& s = S();
    if (s.active) ++s.frame;
    if (s.beginRequested) {
        s.beginRequested = false;
        if (auto* starter = TestGameStarter::Instance()) starter->BeginRun();
    }
    if (s.playing) {
        // Jumps and turns are asked for during the frame; the commands act now.
        for (; s.next < s.script.events.size() && s.script.events[s.next].frame < s.frame;
             ++s.next) {
        }
        for (size_t i = s.next; i < s.script.events.size() && s.active; ++i) {
            const Event& e = s.script.events[i];
            if (e.frame != s.frame) break;
            if (e.command != Command::Jump && e.command != Command::Turn) Apply(e.command);
        }
        return;
    }
    std::deque<Command> due;
    due.swap(s.waiting);
    for (Command c : due) Apply(c);
}

void RunInput::OnEndStep() {
    State& s = S();
    if (s.active && s.observer) s.observer->OnRunFrameEnd(s.frame);
}

void RunInput::RequestBegin() {
    S().beginRequested = true;
}

void RunInput::CancelBegin() {
    S().beginRequested = false;
}

void RunInput::Begin() {
    State& s = S();
    uint64_t seed;
    if (s.playing) {
        seed = s.script.seed;
        s.next = 0;
    } else if (s.nextSeed) {
        seed = *s.nextSeed;
        s.nextSeed.reset();
    } else if (auto initial = engine::Random::TakeInitialSeed()) {
        seed = *initial;
    } else {
        seed = engine::Random::Next64();
    }
    engine::Random::SeedGameplay(seed);
    s.active = true;
    // Between frames the run's frame 0 is the next one.
    s.frame = engine::World::Get().Stepping() ? 0 : -1;
    s.jumpFrame = s.turnFrame = -1;
    if (s.observer) s.observer->OnRunBegin(seed);
}

void RunInput::EndRun(End how) {
    EndAt(how, S().frame);
}

void RunInput::EndAt(End how, int64_t frame) {
    State& s = S();
    if (!s.active) return;
    s.active = false;
    if (s.observer) s.observer->OnRunEnd(frame < 0 ? 0 : frame, how);
}

bool RunInput::RunActive() {
    return S().active;
}

int64_t RunInput::RunFrame() {
    return S().frame;
}

void RunInput::Reset() {
    Detach();
    Observer* keep = S().observer;
    S() = State{};
    S().observer = keep;
}
