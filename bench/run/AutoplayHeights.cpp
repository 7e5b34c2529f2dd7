// Plays the first run of many seeds with each autoplay style and prints the heights reached,
// the time survived and the time to the first fever: the numbers the tuning is judged by.
//
// It also prints the coins and macarons picked up per 100 m of climb, band by band, so a
// tuning that starves the collectibles at some height shows.
//
//   run_autoplay_heights [RUNS=100] [FIRST_SEED=1] [skilled|novice|beginner|random]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "RunSession.h"
#include "run/MGameManager.h"
#include "run/Player.h"

namespace {

struct Result {
    float height = 0;
    float seconds = 0;   // from leaving the saucer to the end of the run
    float feverAt = -1;  // seconds to the first fever, -1 for none
    int lastChunk = -1;  // chunk template and block the character last stood on
    int lastBlock = -1;
    float peak = 0;  // highest height of the run, also for a run cut off by the time limit
    // Pickups by the 100 m band of the height at which they were made.
    std::map<int, int> coinsByBand, macaronsByBand;
};

constexpr int kBandMetres = 100;

// The chunk template index and block index of the block under the character, or false.
bool BlockUnder(int& chunkIndex, int& blockIndex) {
    Player* p = Player::InstanceIfExists();
    MGameManager* m = MGameManager::InstanceIfExists();
    if (!p || !m) return false;
    engine::Bounds unused;
    engine::GameObject* block = m->InterSectBlockObj(p->CenteredBox(), unused);
    if (!block) return false;
    for (size_t c = 0; c < m->arrBlockChunk.size(); ++c) {
        engine::GameObject* chunk = m->arrBlockChunk[c].Get();
        if (!chunk) continue;
        const auto& children = chunk->Children();
        for (size_t b = 0; b < children.size(); ++b) {
            if (children[b].get() == block) {
                chunkIndex = int(c);
                blockIndex = int(b);
                return true;
            }
        }
    }
    return false;
}

Result PlayFirstRun(uint64_t seed, content::autoplay::AutoplayDriver::Style style) {
    RunSession session(seed, style);
    Result r;
    int64_t started = -1;
    int coins = 0, macarons = 0;
    const int64_t limit = 60 * 60 * 10;  // ten minutes of play
    while (session.Driver().Heights().empty() && session.Frame() < limit) {
        session.Step();
        Player* p = Player::InstanceIfExists();
        if (!p) continue;
        if (started < 0 && p->bPlayerStart) started = session.Frame();
        if (started >= 0 && r.feverAt < 0 && p->GetState() == Player::State::STATE_FEVER) {
            r.feverAt = float(session.Frame() - started) / 60.0f;
        }
        if (p->GetState() == Player::State::STATE_GROUND) BlockUnder(r.lastChunk, r.lastBlock);
        r.peak = std::max(r.peak, p->GetTotalJump());
        int band = int(std::max(p->GetTotalJump(), 0.0f)) / kBandMetres;
        if (p->GetCurrentCoin() > coins) r.coinsByBand[band] += p->GetCurrentCoin() - coins;
        if (p->GetGainMakaron() > macarons)
            r.macaronsByBand[band] += p->GetGainMakaron() - macarons;
        coins = p->GetCurrentCoin();
        macarons = p->GetGainMakaron();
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
    int survived20 = 0, reached30 = 0, in30to80 = 0, fevered60 = 0;
    std::map<std::pair<int, int>, int> earlyEnds;  // last block of the runs ending below 40 m
    std::map<int, int> coins, macarons;
    std::map<int, float> climbed;  // metres climbed within each band, over all runs
    for (int i = 0; i < runs; ++i) {
        Result r = PlayFirstRun(first + uint64_t(i), style);
        heights.push_back(r.height);
        seconds.push_back(r.seconds);
        if (r.feverAt >= 0) fevers.push_back(r.feverAt);
        if (r.seconds >= 20) ++survived20;
        if (r.height >= 30) ++reached30;
        if (r.height >= 30 && r.height <= 80) ++in30to80;
        if (r.feverAt >= 0 && r.feverAt <= 60) ++fevered60;
        if (r.height < 40) ++earlyEnds[{r.lastChunk, r.lastBlock}];
        for (auto [band, n] : r.coinsByBand) coins[band] += n;
        for (auto [band, n] : r.macaronsByBand) macarons[band] += n;
        for (int band = 0; float(band * kBandMetres) < r.peak; ++band)
            climbed[band] += std::min(r.peak - float(band * kBandMetres), float(kBandMetres));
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
        "  survived 20 s: %d/%d   reached 30 m: %d/%d   ended in 30..80 m: %d/%d   fever within "
        "60 s: %d/%d (median first fever %.1f s)\n",
        survived20, runs, reached30, runs, in30to80, runs, fevered60, runs,
        Percentile(fevers, 0.5f));
    if (!earlyEnds.empty()) {
        std::printf("  runs ending below 40 m, by the chunk/block last stood on:");
        for (const auto& [where, count] : earlyEnds)
            std::printf(" %d/%d x%d", where.first, where.second, count);
        std::printf("\n");
    }
    std::printf("  per 100 m climbed (band: coins, macarons, metres climbed in it):");
    for (auto [band, metres] : climbed) {
        if (metres < 1) continue;
        float per = float(kBandMetres) / metres;
        std::printf(" %d-%d m: %.1f, %.2f (%.0f m)", band * kBandMetres, (band + 1) * kBandMetres,
                    float(coins[band]) * per, float(macarons[band]) * per, metres);
    }
    std::printf("\n");
    std::printf("  heights:");
    for (float h : heights) std::printf(" %.0f", h);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    uint64_t first = argc > 2 ? uint64_t(std::strtoull(argv[2], nullptr, 10)) : 1;
    std::string only = argc > 3 ? argv[3] : "";
    using Driver = content::autoplay::AutoplayDriver;
    if (only.empty() || only == "skilled")
        Report("skilled (waits for edges, +-1 frame)", Driver::Skilled(), runs, first);
    if (only.empty() || only == "novice")
        Report("novice (no edge waiting, +-4 frames)", Driver::Novice(), runs, first);
    if (only.empty() || only == "beginner")
        Report("beginner (no look-ahead, reacts 0-15 frames late)", Driver::Beginner(), runs,
               first);
    if (only.empty() || only == "random")
        Report("random (taps about once a second)", Driver::RandomTapping(), runs, first);
    return 0;
}
