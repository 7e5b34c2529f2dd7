#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "content/autoplay/LobbyTour.h"

// The player behind --autoplay: plays run after run through the normal input path, as a
// person would. It presses the screen's controls by name (tutorial, start, declining the
// continue offer, retry; the lobby placeholder's start) and taps when a jump from where the
// character stands would land on a higher block, waiting for a block's edge when one comes
// in time. In the lobby mode it goes to the lobby after each run and plays it (LobbyTour)
// before the next: the long economy soak.
namespace content::autoplay {

class AutoplayDriver {
public:
    // How the player plays: timingNoise is how many frames an edge tap may come early or late
    // (a person is not frame-exact); a novice does not wait for edges and is loose on every tap.
    // A beginner looks no further than "would a jump now land higher?" and reacts up to a
    // quarter of a second late.
    struct Style {
        int timingNoise = 1;
        bool preferEdges = true;
        bool noiseOnEveryTap = false;
        int lookAhead = 45;         // frames of walking considered before a jump
        int reactionDelay = 0;      // up to this many frames between seeing a jump and tapping
        float randomTapChance = 0;  // > 0: no planning, a tap with this chance every frame
    };
    static Style Skilled() { return {}; }
    static Style Novice() { return {4, false, true, 45, 0}; }
    static Style Beginner() { return {0, false, false, 0, 15}; }
    // Taps about once a second wherever the character is: a first-time player.
    static Style RandomTapping() { return {0, false, false, 0, 0, 1.0f / 60.0f}; }

    explicit AutoplayDriver(uint32_t seed = 1, Style style = Skilled());
    AutoplayDriver(const AutoplayDriver&) = delete;
    AutoplayDriver& operator=(const AutoplayDriver&) = delete;

    // Runs: retry after retry. Lobby: run -> lobby (upgrades, boxes, draws, achievements,
    // housing) -> run, the runs played as a first-time player does (short ones: the lobby is
    // what is soaked).
    enum class Mode { Runs, Lobby };
    void SetMode(Mode mode);
    // "runs" or "lobby"; false for another word.
    static bool ParseMode(std::string_view word, Mode& out);
    const LobbyTour& Tour() const { return tour_; }

    // Queues this frame's input (before Input::BeginFrame and World::Step).
    void Tick(int64_t frame);

    // Heights of the finished runs, in order.
    const std::vector<float>& Heights() const { return heights_; }
    int Taps() const { return taps_; }
    int EdgeTaps() const { return edgeTaps_; }
    void Reset();

    // One candidate jump: would it land, how much higher, and is it an edge jump.
    struct Outcome {
        bool lands = false;
        float gain = 0;
        bool edge = false;
    };

private:
    void Press(const char* name, int64_t frame);
    void TapPoint(engine::Vector2 at);
    void TapAt(int64_t frame, bool edge);
    void PlayRun(int64_t frame);
    void Plan(int64_t frame);

    Mode mode_ = Mode::Runs;
    LobbyTour tour_;
    int64_t frame_ = 0;
    std::mt19937 rng_;
    Style style_;
    bool upPending_ = false;
    engine::Vector2 tapPoint_{};  // where the pending release goes
    int64_t nextPressFrame_ = 0;
    int64_t tapFrame_ = -1;  // planned tap
    bool tapEdge_ = false;
    int64_t planFrame_ = -1;  // when to plan again
    int lastState_ = -1;
    bool runRecorded_ = false;
    int64_t retrySeenFrame_ = -1;
    int64_t promptSeenFrame_ = -1;
    int64_t lobbySeenFrame_ = -1;
    std::vector<float> heights_;
    int taps_ = 0;
    int edgeTaps_ = 0;
};

// The driver installed behind --autoplay.
AutoplayDriver& SharedDriver();

}  // namespace content::autoplay
