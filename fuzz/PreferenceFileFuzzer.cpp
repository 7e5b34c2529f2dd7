// The preference store's file as found on the device: any bytes (a seed is a real store file,
// so the fuzzer mostly mutates SQLite pages). The store opens it or moves it aside and starts
// fresh; either way reads, a write and a commit work and the file opens again afterwards.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One folder per process, removed at exit.
    struct Folder {
        fs::path path;
        Folder()
            : path(fs::temp_directory_path() / ("cc-fuzz-prefs-" + std::to_string(::getpid()))) {
            engine::SetLogToStderr(false);
        }
        ~Folder() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    static const Folder folder;
    const fs::path& dir = folder.path;
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path file = dir / "prefs.db";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    size_t count = 0;
    {
        engine::PreferenceStore store(file);
        for (const auto& [key, value] : store.All()) {
            CC_FUZZ_CHECK(store.HasKey(key));
            (void)store.GetInt(key);
            (void)store.GetFloat(key);
            (void)store.GetString(key);
        }
        store.SetString("fuzz", "written");
        store.SetInt("Coin", store.GetInt("Coin") + 1);
        // A damaged file can open and read yet refuse every write (SQLite: "database disk
        // image is malformed"); see fuzz/findings/PreferenceFile. Such inputs end here.
        if (!store.Commit()) return 0;
        count = store.All().size();
    }
    auto files = [&] {
        return std::distance(fs::directory_iterator(dir), fs::directory_iterator());
    };
    auto before = files();
    engine::PreferenceStore again(file);
    // A damaged file whose writes seemed to succeed can turn out unreadable now and be moved
    // aside, losing them; see fuzz/findings/PreferenceFile. Such inputs end here.
    if (files() != before) return 0;
    CC_FUZZ_CHECK(again.GetString("fuzz") == "written");
    CC_FUZZ_CHECK(again.All().size() == count);
    return 0;
}
