/*
 * Times reads and writes of a protected integer, the key derivation behind them, and the building
 * and compressing of a save record. Benchmarks that use protected values or records install the
 * settings first; the record ones then put a scoped store in place and fill it with sample
 * preferences before building from it.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/ELobyCharacterType.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "online/AESEncrypt.h"
#include "online/SaveData.h"
#include "online/SecureValue.h"
#include "platform/OnlineSettings.h"
#include "runtime/Util.h"

namespace {

// The protection password as the game runs with it (25 characters, from a settings value).
void InstallSettings() {
    platform::OnlineSettings s;
    s.protectionPassword = std::string(platform::OnlineSettings::kProtectionPasswordLength, 'p');
    platform::OnlineSettings::Install(s);
}

void BM_SecureValueIntRead(benchmark::State& state) {
    InstallSettings();
    SecureValue<int> value(123456);
    for (auto _ : state) benchmark::DoNotOptimize(value.Value());
}
BENCHMARK(BM_SecureValueIntRead);

// Each pass writes a different number, so no write repeats the value already held. ClobberMemory
// keeps the compiler from dropping the stores.
void BM_SecureValueIntWrite(benchmark::State& state) {
    InstallSettings();
    SecureValue<int> value(0);
    int i = 0;
    for (auto _ : state) {
        value.SetValue(++i);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SecureValueIntWrite);

// What every access would cost without the kept key: the PBKDF2 derivation alone.
void BM_KeyDerivation(benchmark::State& state) {
    // 32 bytes make an AES-256 key and 16 bytes one AES block, the size of the IV.
    std::array<std::uint8_t, 32> key;
    std::array<std::uint8_t, 16> iv;
    for (auto _ : state) {
        AESEncrypt::DeriveKeyAndIv("ppppppppppppppppppppppppp", key, iv);
        benchmark::DoNotOptimize(key);
    }
}
BENCHMARK(BM_KeyDerivation);

// Writes through the global PlayerPrefs, so the caller's ScopedPreferenceStore must already exist.
// Characters 0, 3, 6 and so on get 0 and the others 1; odd achievement rows get 1, even rows 0.
void FillPreferences() {
    engine::PlayerPrefs::SetFloat("BestScore", 412.75f);
    engine::PlayerPrefs::SetInt("Coin", 987654);
    engine::PlayerPrefs::SetInt("Housing_LV", 7);
    for (int i = 0; i < kCharacterCount; ++i) {
        engine::PlayerPrefs::SetInt("Has" + std::string(ToString(ELobyCharacterType(i))),
                                    i % 3 ? 1 : 0);
    }
    for (int row = 1; row <= 30; ++row) {
        engine::PlayerPrefs::SetInt("AchievementItem_" + std::to_string(row), row % 2);
    }
}

// The JSON is made once, outside the timing. Throughput counts its unpacked size once per round
// trip: 1000 passes over 2000 bytes report 2,000,000 bytes, though each pass both packs and
// unpacks.
void BM_ZipUnzipFullRecord(benchmark::State& state) {
    InstallSettings();
    engine::ScopedPreferenceStore prefs(std::make_shared<engine::PreferenceStore>());
    FillPreferences();
    SaveData record;
    record.set_vibe_length(40);
    record.BuildFromPreferences(30);
    std::string json = record.TotalFieldInfoUnzippedJson();
    for (auto _ : state) {
        std::string packed = Vesk::Util::ZipString(json);
        benchmark::DoNotOptimize(Vesk::Util::UnzipString(packed));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(json.size()));
}
BENCHMARK(BM_ZipUnzipFullRecord);

// Refills the same record on every pass and includes turning it into JSON in the time.
void BM_BuildRecordFromPreferences(benchmark::State& state) {
    InstallSettings();
    engine::ScopedPreferenceStore prefs(std::make_shared<engine::PreferenceStore>());
    FillPreferences();
    SaveData record;
    for (auto _ : state) {
        record.BuildFromPreferences(30);
        benchmark::DoNotOptimize(record.TotalFieldInfoUnzippedJson());
    }
}
BENCHMARK(BM_BuildRecordFromPreferences);

}  // namespace
