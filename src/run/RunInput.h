#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/World.h"

// Everything a player does to a run reaches the simulation through here: the taps that jump,
// the turn key, and the screen's commands (start, pause, continue, retry...). So a run can be
// recorded (an observer sees every input the simulation took, at its run frame) and played
// back (the inputs come from a script instead of the devices, and the devices are ignored).
//
// Frames: a run's frame 0 is the frame it begins in: the first frame after the run scene's
// start, or the frame of a retry. Commands take effect at the start of a frame, before any
// behaviour's Start or Update, wherever they were given: one given during a frame (a click
// handled in the UI's Update) waits for the next frame's start, one given between frames (the
// back key, a test) takes effect at once, which is the same point.
class RunInput {
public:
    enum class Command : uint8_t {
        Jump = 1,  // a tap (or jump key) that is not on one of the screen's controls
        Turn = 2,  // the turn key
        Start = 3,
        Pause = 4,  // pauses or resumes
        Continue = 5,
        Decline = 6,  // closes the continue offer
        FinishTutorial = 7,
        Retry = 8,
        Leave = 9,  // back to the lobby
    };
    static constexpr uint8_t kLastCommand = 9;

    struct Event {
        int64_t frame = 0;
        Command command = Command::Jump;
        bool operator==(const Event&) const = default;
    };

    enum class End : uint8_t { GameOver = 0, Left = 1 };

    // Sees a run as the simulation takes it.
    class Observer {
    public:
        virtual ~Observer() = default;
        // Frame 0 begins; the gameplay random source has just been seeded with seed.
        virtual void OnRunBegin(uint64_t seed) = 0;
        virtual void OnInput(int64_t frame, Command command) = 0;
        // After every behaviour's LateUpdate of a run frame.
        virtual void OnRunFrameEnd(int64_t frame) = 0;
        // The retry screen is shown (GameOver) or the player leaves the run (Left).
        virtual void OnRunEnd(int64_t frame, End how) = 0;
    };

    // What a played-back run takes instead of the devices.
    struct Script {
        uint64_t seed = 0;
        std::vector<Event> events;  // in frame order
    };

    // The run scene installs the frame hooks while it exists.
    static void Attach();
    static void Detach();

    // Null: nobody records.
    static void SetObserver(Observer* observer);
    static Observer* GetObserver();

    // The seed of the next run that begins (a ticket's or a daily challenge's); without one a
    // run takes a draw of the gameplay source.
    static void SetNextRunSeed(std::optional<uint64_t> seed);
    static std::optional<uint64_t> NextRunSeed();

    // From now on runs take their inputs from the script (its seed for the next run) and the
    // devices and screen controls are ignored, until StopPlayback.
    static void Play(Script script);
    static void StopPlayback();
    static bool Playing();

    // Asked by the simulation: this frame's inputs.
    static bool JumpDown();
    static bool TurnDown();

    // Called first thing by a command's handler: true when the handler must return now (the
    // command waits for the next frame's start, or a played-back run ignores the screen).
    static bool Defer(Command command);

    // The run scene asks for its first run to begin at the next frame's start.
    static void RequestBegin();
    // No run begins after all: the scene shows a finished run's result instead.
    static void CancelBegin();
    // A run begins now (at a frame's start or between frames): seeds the gameplay source.
    static void Begin();
    static void EndRun(End how);
    static bool RunActive();
    // The current run frame; -1 before the first frame of a run.
    static int64_t RunFrame();

    // Clears everything (tests, scene teardown): no run, no playback, no observer kept.
    static void Reset();

private:
    static void OnBeginStep();
    static void OnEndStep();
    static void Apply(Command command);
    static void Note(Command command, int64_t frame);
    static void EndAt(End how, int64_t frame);
};
