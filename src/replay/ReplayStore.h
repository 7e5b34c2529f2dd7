#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "replay/ReplayFile.h"

namespace replay {

// The finished runs kept in a folder (<data>/runs): the last kKeep runs and the best run ever,
// one "*.replay" file each, written whole or not at all (a temporary file, then a rename). A file
// that cannot be read is skipped with a warning and left where it is.
class ReplayStore {
public:
    static constexpr size_t kKeep = 20;

    struct Entry {
        std::filesystem::path file;
        StartValues start;
        Summary summary;
        std::string build;
        bool best = false;
    };

    explicit ReplayStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
    const std::filesystem::path& Folder() const { return folder_; }

    // Writes the run, then drops the oldest beyond kKeep (never the best). False (logged) when
    // the folder cannot be written; nothing else is touched then.
    bool Keep(const Replay& replay);
    // Every readable run, newest first; skipped counts the unreadable files.
    std::vector<Entry> List(int* skipped = nullptr) const;
    // The stored run of greatest height (the earliest of equals).
    std::optional<Entry> Best() const;

    // The whole file, or null with a reason (missing, too large, unreadable).
    static std::optional<std::vector<uint8_t>> ReadFile(const std::filesystem::path& file,
                                                        std::string& error);
    // Temporary file beside it, then rename.
    static bool WriteFileAtomically(const std::filesystem::path& file,
                                    const std::vector<uint8_t>& bytes, std::string& error);

private:
    std::filesystem::path folder_;
};

}  // namespace replay
