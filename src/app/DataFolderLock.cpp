/*
 * Takes an exclusive flock on a file in the data folder and ties it to the lifetime of a move-only
 * object that owns the descriptor. Acquire has three outcomes: a held lock, an object with
 * descriptor -1 that lets the game run unlocked, and nullopt when another holder has the folder.
 */
#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/Log.h"

namespace app {

namespace {

// The owner writes its process id so the second game can say who has the folder.
std::string ReadOwner(int fd) {
    char buf[32] = {};
    ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    std::string text(buf, n > 0 ? size_t(n) : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // Text with anything but digits counts as unknown: "4711\n" gives "4711", "47x" and an empty
    // file give "".
    return text.find_first_not_of("0123456789") == std::string::npos ? text : std::string();
}

}  // namespace

std::optional<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder,
                                                      std::string& reason) {
    std::filesystem::path file = folder / "comboclimb.lock";
    // No O_TRUNC here: the lock is not ours yet, and truncating would wipe the owner's process id.
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor and with it the
    // lock.
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::LogDebug("Data folder " + folder.string() + " is not locked: " + file.string() +
                         " cannot be made (" + std::strerror(errno) + ")");
        return DataFolderLock(-1);
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because the read and the close below may change errno.
        int error = errno;
        std::string owner = ReadOwner(fd);
        close(fd);
        if (error == EWOULDBLOCK) {
            reason = "the data folder " + folder.string() + " is in use by another Combo Climb" +
                     (owner.empty() ? "" : " (process " + owner + ")") +
                     "; close it first, or start this one with another --data-dir";
            return std::nullopt;
        }
        // A file system without locks (some network mounts) must not keep the game from starting.
        engine::LogWarning("Data folder " + folder.string() + " cannot be locked (" +
                           std::strerror(error) + "); do not start a second game on it");
        return DataFolderLock(-1);
    }
    std::string pid = std::to_string(getpid()) + "\n";
    // Emptied first, since a shorter id would leave the tail of a longer one: "123\n" over
    // "98765\n" would read "123\n5\n".
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) != ssize_t(pid.size())) {
        engine::LogDebug("Data folder lock " + file.string() + ": the process id was not written");
    }
    return DataFolderLock(fd);
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) close(fd_);  // closing drops the flock
}

// The source is left with -1, so its destructor does not close the descriptor that moved here.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

}  // namespace app
