// Plays the first run of many seeds with each autoplay style and prints the heights reached,
// the time survived and the time to the first fever: the numbers the tuning is judged by.
//
//   run_autoplay_heights [RUNS=100] [FIRST_SEED=1]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "RunSession.h"
#include "run/Player.h"

namespace {

struct Result {
    float height = 0;
    float seconds = 0;   // from leaving the saucer to the end of the run
    float feverAt = -1;  // seconds to the first fever, -1 for none
};

Result PlayFirstRun(uint64_t seed, content::autoplay::AutoplayDriver::Style style) {
    RunSession session(seed, style);
    Result r;
    int64_t started = -1;
    const int64_t limit = 60 * 60 * 10;  // ten minutes of play
    while (session.Driver().Heights().empty() && session.Frame() < limit) {
        session.Step();
        Player* p = Player::InstanceIfExists();
        if (!p) continue;
        if (started < 0 && p->bPlayerStart) started = session.Frame();
        if (started >= 0 && r.feverAt < 0 && p->GetState() == Player::State::STATE_FEVER) {
            r.feverAt = float(session.Frame() - started) / 60.0f;
        }
    }
    r.height = session.Driver().Heights().empty() ? -1 : session.Driver().Heights().front();
    r.seconds = started < 0 ? 0 : float(session.Frame() - started) / 60.0f;
    return r;
}

float Percentile(std::vector<float> v, float p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = size_t(p * float(v.size() - 1) + 0.5f);
    return v[std::min(i, v.size() - 1)];
}

void Report(const char* name, content::autoplay::AutoplayDriver::Style style, int runs,
            uint64_t first) {
    std::vector<float> heights, seconds, fevers;
    int survived20 = 0, in30to80 = 0, fevered60 = 0;
    for (int i = 0; i < runs; ++i) {
        Result r = PlayFirstRun(first + uint64_t(i), style);
        heights.push_back(r.height);
        seconds.push_back(r.seconds);
        if (r.feverAt >= 0) fevers.push_back(r.feverAt);
        if (r.seconds >= 20) ++survived20;
        if (r.height >= 30 && r.height <= 80) ++in30to80;
        if (r.feverAt >= 0 && r.feverAt <= 60) ++fevered60;
    }
    std::printf("%s: %d runs\n", name, runs);
    std::printf(
        "  height m   min %.1f  p10 %.1f  p25 %.1f  median %.1f  p75 %.1f  p90 %.1f  max %.1f\n",
        Percentile(heights, 0), Percentile(heights, 0.1f), Percentile(heights, 0.25f),
        Percentile(heights, 0.5f), Percentile(heights, 0.75f), Percentile(heights, 0.9f),
        Percentile(heights, 1));
    std::printf("  seconds    min %.1f  p10 %.1f  median %.1f  p90 %.1f\n", Percentile(seconds, 0),
                Percentile(seconds, 0.1f), Percentile(seconds, 0.5f), Percentile(seconds, 0.9f));
    std::printf(
        "  survived 20 s: %d/%d   30..80 m: %d/%d   fever within 60 s: %d/%d (median first fever "
        "%.1f s)\n",
        survived20, runs, in30to80, runs, fevered60, runs, Percentile(fevers, 0.5f));
    std::printf("  heights:");
    for (float h : heights) std::printf(" %.0f", h);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    uint64_t first = argc > 2 ? uint64_t(std::strtoull(argv[2], nullptr, 10)) : 1;
    Report("skilled (waits for edges, +-1 frame)", content::autoplay::AutoplayDriver::Skilled(),
           runs, first);
    Report("novice (no edge waiting, +-4 frames)", content::autoplay::AutoplayDriver::Novice(),
           runs, first);
    Report("beginner (no look-ahead, reacts 0-15 frames late)",
           content::autoplay::AutoplayDriver::Beginner(), runs, first);
    return 0;
}
