// The save server's own work per request, without network or disk: what is left of a
// request's cost once the HTTP side and storage are taken away.
#include <benchmark/benchmark.h>

#include <map>
#include <mutex>

#include "JwtVerifier.h"
#include "PackedRecord.h"
#include "SaveService.h"
#include "TestSupport.h"

namespace {

using namespace server;

// Keeps records in memory and answers writes at once.
class MemoryStorage final : public Storage {
public:
    std::optional<StoredRecord> Load(const std::string& a) override {
        std::lock_guard lock(m_);
        auto it = records_.find(a);
        if (it == records_.end()) return std::nullopt;
        return it->second;
    }
    // A first save creates the entry through operator[]. The old seq is read before the assignment
    // replaces the record, so an account's numbers keep rising by one.
    int64_t Save(const std::string& a, const std::string& d, int64_t now) override {
        std::lock_guard lock(m_);
        auto& r = records_[a];
        r = StoredRecord{r.seq + 1, now, d};
        return r.seq;
    }
    std::vector<StoredRecord> History(const std::string&) override { return {}; }
    bool Delete(const std::string&) override { return false; }
    void AppendLog(const LogEntry&, int64_t) override {}
    std::vector<LogEntry> ListLog(int64_t) override { return {}; }
    bool Healthy() override { return true; }

private:
    std::mutex m_;
    std::map<std::string, StoredRecord> records_;
};

// Member order matters: the token is signed with the key, so the key comes first, and the service
// comes after the storage, verifier and limits it is built from, so it is destroyed before them.
struct Fixture {
    test::RsaKey key;
    JwtVerifier verifier;
    MemoryStorage storage;
    Limits limits;
    std::unique_ptr<SaveService> service;
    std::string token = test::TokenFor(key, "bench-1");
    std::string record = test::RecordWithCoins(4200);
    Fixture() {
        verifier.AddPublicKeyPem(key.PublicPem());
        // The save loop sends the same account's request as fast as it can, so the limits are set
        // far beyond its pace to keep the limiter from refusing saves.
        limits.savesPerSecond = 1e12;
        limits.saveBurst = 1e12;
        service = std::make_unique<SaveService>(storage, verifier, limits,
                                                [] { return double(test::NowSeconds()); });
    }
};

// Built on the first call and then shared, so stored records and the verifier's state carry over
// between the benchmarks that use it.
Fixture& Shared() {
    static Fixture f;
    return f;
}

void BM_LoadRequest(benchmark::State& state) {
    Fixture& f = Shared();
    std::string body = R"({"service":"LoadByGooglePlay","param":{"googleplayid":"bench-1"}})";
    std::string auth = "Bearer " + f.token;
    // Stored directly, so the load finds a record even when the save benchmark is filtered out or
    // has not run yet.
    f.storage.Save("bench-1", f.record, 0);
    for (auto _ : state) benchmark::DoNotOptimize(f.service->Handle(body, auth));
}
BENCHMARK(BM_LoadRequest);

void BM_SaveRequest(benchmark::State& state) {
    Fixture& f = Shared();
    // The raw string stops inside the opened data value; the record is pasted in unescaped, and
    // the last piece closes the string and both objects. This needs a record without quotes or
    // backslashes.
    std::string body =
        R"({"service":"SaveByGooglePlay","param":{"googleplayid":"bench-1","data":")" + f.record +
        "\"}}";
    std::string auth = "Bearer " + f.token;
    for (auto _ : state) benchmark::DoNotOptimize(f.service->Handle(body, auth));
}
BENCHMARK(BM_SaveRequest);

void BM_CheckPackedRecord(benchmark::State& state) {
    std::string record = test::RecordWithCoins(4200);
    for (auto _ : state) benchmark::DoNotOptimize(CheckPackedRecord(record, 65536));
}
BENCHMARK(BM_CheckPackedRecord);

// A token's first use: the RSA check (later uses hit the verifier's cache).
void BM_TokenFirstUse(benchmark::State& state) {
    Fixture& f = Shared();
    int64_t now = test::NowSeconds();
    int64_t i = 0;
    for (auto _ : state) {
        // Signing a token is the client's work, so the clock is stopped while it is made.
        state.PauseTiming();
        std::string token = test::TokenFor(f.key, "first-" + std::to_string(++i));
        state.ResumeTiming();
        benchmark::DoNotOptimize(f.verifier.Verify(token, now));
    }
}
BENCHMARK(BM_TokenFirstUse);

}  // namespace
