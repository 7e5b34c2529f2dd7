#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace app {

// One running game owns a data folder: two processes writing one preference store would race
// for it, and whichever lost could take a busy file for a damaged one. The lock is an flock on
// "<folder>/comboclimb.lock", held while this object lives and dropped by the kernel when the
// process ends in any way, so a crashed game never leaves a stale lock behind.
class DataFolderLock {
public:
    // Takes the folder's lock. nullopt with a one-line reason when another process holds it.
    // A folder where no lock file can be made (read-only) is not locked: nothing can be
    // written there by anyone, so there is nothing to guard.
    static std::optional<DataFolderLock> Acquire(const std::filesystem::path& folder,
                                                 std::string& reason);
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace app
