#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/Math.h"

// What a player does between runs, played through the lobby's controls as taps: takes the
// daily gift and any reward shown, buys upgrades, starts, speeds up and opens present boxes,
// opens the bonus box, receives achievements, buys a housing level now and then, and starts the
// next run. After each action it checks the store against what the action grants or costs
// (coins, levels, draws, boxes) and that no counter is negative; a mismatch is logged as
// "Autoplay soak: FAULT ..." (a tap that changed nothing at all is counted apart: it did not
// take). One line per lobby visit ("Autoplay soak: visit ...") gives the
// store's main counters and Object::LiveCount for the curves.
namespace content::autoplay {

class LobbyTour {
public:
    // How the tour reaches the screen: a tap on a named control or at a point (the driver's).
    struct Hands {
        std::function<void(const std::string& name)> press;
        std::function<void(engine::Vector2 at)> tap;
    };
    explicit LobbyTour(Hands hands) : hands_(std::move(hands)) {}

    // One logic frame in the lobby or the housing scene.
    void Tick(int64_t frame, const std::string& scene);
    // The run scene ended a run: checks what it stored against what it counted.
    void RunEnded(int coinsCounted, int macaronsCounted);
    // The run scene started a run (its store before the first pickup).
    void RunStarted();

    int Visits() const { return visits_; }
    int Faults() const { return faults_; }

private:
    using Snapshot = std::map<std::string, int>;
    static Snapshot Take();
    static int Delta(const Snapshot& a, const Snapshot& b, const std::string& key);
    // Keys (with this prefix) whose value became `to`.
    static int ChangedTo(const Snapshot& a, const Snapshot& b, const std::string& prefix, int to);
    void Fault(const std::string& what);
    void CheckCounters(const Snapshot& s);
    void Visit();
    bool Shown(const std::string& name) const;
    bool DismissPopups();
    void Check(int step);
    bool PressReceive();

    Hands hands_;
    int step_ = 0;
    int64_t waitUntil_ = 0;
    int64_t sceneSince_ = -1;
    std::string lastScene_;
    Snapshot before_;
    Snapshot runStart_;
    bool acted_ = false;  // the step pressed its control (its check is due)
    int visits_ = 0;
    int faults_ = 0;
    int untaken_ = 0;  // taps that changed nothing in the store (checked as such)
    int runs_ = 0;
};

}  // namespace content::autoplay
