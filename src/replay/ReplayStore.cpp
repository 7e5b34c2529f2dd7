/*
 * Keeps finished runs as files in one folder and reads them back. Keep encodes a run, writes it
 * through a temporary file, then lists the folder again to decide which older runs go. List is the
 * only place that orders the runs and marks the best one, and both Keep and Best rely on that
 * mark. Nothing is cached between calls, so each listing reads and decodes the stored files anew.
 */
#include "replay/ReplayStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

#include "engine/Log.h"

namespace replay {

namespace fs = std::filesystem;

namespace {

// UTC start time plus the low 32 bits of the seed in hex: start 0 with seed 0x1234567890 gives
// "run-19700101-000000-34567890.replay". Two runs that share both parts share a name, and the
// later one replaces the earlier.
std::string FileName(const Replay& r) {
    std::time_t t = std::time_t(r.start.startedAt);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    char name[96];
    std::snprintf(name, sizeof name, "run-%s-%08llx.replay", stamp,
                  static_cast<unsigned long long>(r.start.seed & 0xffffffffull));
    return name;
}

// Newest first; the file name breaks ties (runs begun in the same second).
bool Newer(const ReplayStore::Entry& a, const ReplayStore::Entry& b) {
    if (a.start.startedAt != b.start.startedAt) return a.start.startedAt > b.start.startedAt;
    return a.file.filename() > b.file.filename();
}

}  // namespace

std::optional<std::vector<uint8_t>> ReplayStore::ReadFile(const fs::path& file,
                                                          std::string& error) {
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec) {
        error = "cannot be read (" + ec.message() + ")";
        return std::nullopt;
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A file that has shrunk since its size was taken fails here, as read() then hits the end
    // early. An empty file passes and gives an empty vector.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        error = "cannot be read";
        return std::nullopt;
    }
    return bytes;
}

bool ReplayStore::WriteFileAtomically(const fs::path& file, const std::vector<uint8_t>& bytes,
                                      std::string& error) {
    fs::path temp = file;
    // Beside the target, because a rename cannot cross file systems. The added ending also makes
    // the extension ".tmp", so List passes over a temporary file left by a crash.
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    // write() may take only part of the data, so the loop goes on from where it stopped. An
    // interrupted call is simply repeated.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Read before close and unlink, which may change errno.
            error = std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += size_t(n);
    }
    // On the disk before the name points at it: a crash leaves the old file or the new one.
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    std::error_code ec;
    if (!synced) {
        error = std::strerror(errno);
    } else {
        // Replaces a file already at that name in one step.
        fs::rename(temp, file, ec);
        if (!ec) return true;
        error = ec.message();
    }
    fs::remove(temp, ec);
    return false;
}

bool ReplayStore::Keep(const Replay& replay) {
    std::error_code ec;
    // A failure here is not checked: it shows up when the temporary file cannot be opened.
    fs::create_directories(folder_, ec);
    std::string error;
    fs::path file = folder_ / FileName(replay);
    if (!WriteFileAtomically(file, Encode(replay), error)) {
        engine::LogWarning("Replays: the run could not be kept in " + folder_.string() + " (" +
                           error + ")");
        return false;
    }
    // Listed after the write, so the new run takes part in both the count and the choice of the
    // best.
    std::vector<Entry> all = List();
    size_t kept = 0;
    for (const Entry& e : all) {
        // The best is tested first and so uses up none of the kKeep places. With 22 runs and the
        // oldest the best, the newest 20 stay, the 21st is removed and the best stays: 21 files.
        // Unreadable files are not in the list, so they are neither counted nor removed.
        if (e.best || kept++ < kKeep) continue;
        fs::remove(e.file, ec);
    }
    return true;
}

std::vector<ReplayStore::Entry> ReplayStore::List(int* skipped) const {
    std::vector<Entry> out;
    int bad = 0;
    std::error_code ec;
    // A missing folder sets ec at once and gives an empty list, not an exception.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        if (file.extension() != ".replay" || !it->is_regular_file(ec)) continue;
        std::string error;
        auto bytes = ReadFile(file, error);
        std::optional<Replay> r = bytes ? Decode(*bytes, error) : std::nullopt;
        if (!r) {
            ++bad;
            engine::LogWarning("Replays: " + file.filename().string() + " skipped: " + error);
            continue;
        }
        out.push_back({file, r->start, r->summary, r->build, false});
    }
    std::sort(out.begin(), out.end(), Newer);
    // The best: greatest height, the earliest of equals.
    Entry* best = nullptr;
    // Walks from oldest to newest and replaces only on a strictly greater height. Heights 50, 80,
    // 80 from the oldest on mark the middle run. The pointer into out stays valid because nothing
    // is added or sorted after this.
    for (auto it = out.rbegin(); it != out.rend(); ++it) {
        if (!best || it->summary.height > best->summary.height) best = &*it;
    }
    if (best) best->best = true;
    if (skipped) *skipped = bad;
    return out;
}

std::optional<ReplayStore::Entry> ReplayStore::Best() const {
    for (const Entry& e : List()) {
        if (e.best) return e;
    }
    return std::nullopt;
}

}  // namespace replay
