/*
 * Turns a Replay into its compact bytes and back, and formats heights and hashes as text. Encode
 * appends fields through Writer and closes with a checksum; Decode checks size, signature, version
 * and checksum before it parses the fields through Reader. The two must keep the same field order
 * and number forms, since the bytes carry no field names. Inputs and track samples are stored as
 * differences from the one before, so both sides carry a running previous value.
 */
#include "replay/ReplayFile.h"

#include <zlib.h>

#include <bit>
#include <cstdio>
#include <cstring>

#include "data/ELobyCharacterType.h"
#include "engine/BitCast.h"
#include "data/HeightFormat.h"

namespace replay {

namespace {

constexpr char kMagic[4] = {'C', 'C', 'R', 'P'};
// Levels beyond any the game sells are not a run the game could have made.
constexpr uint64_t kMaxLevel = 1000;
constexpr uint64_t kMaxFrames = uint64_t(1) << 40;

class Writer {
public:
    void Byte(uint8_t b) { out_.push_back(b); }
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        out_.insert(out_.end(), b, b + n);
    }
    // Lowest byte first, built with shifts so the file does not depend on the machine's byte
    // order.
    void Fixed64(uint64_t v) {
        for (int i = 0; i < 8; ++i) Byte(uint8_t(v >> (8 * i)));
    }
    void Fixed32(uint32_t v) {
        for (int i = 0; i < 4; ++i) Byte(uint8_t(v >> (8 * i)));
    }
    // Stores the bit pattern, so a height comes back exactly and can be compared with ==.
    void Float(float f) { Fixed32(engine::BitCast<uint32_t>(f)); }
    // Seven bits a byte, lowest first, the top bit set while more follow: 300 becomes AC 02. Zero
    // still takes one byte.
    void Var(uint64_t v) {
        while (v >= 0x80) {
            Byte(uint8_t(v | 0x80));
            v >>= 7;
        }
        Byte(uint8_t(v));
    }
    // Folds the sign into the lowest bit so that small negative values stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3.
    void Signed(int64_t v) { Var((uint64_t(v) << 1) ^ uint64_t(v >> 63)); }
    std::vector<uint8_t>& Out() { return out_; }

private:
    std::vector<uint8_t> out_;
};

// Once a read fails, later reads fail too and numbers come back as 0, so a caller can read several
// fields and ask Ok once, before using them.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> in) : in_(in) {}
    bool Ok() const { return ok_; }
    size_t Left() const { return in_.size() - at_; }
    uint8_t Byte() {
        if (at_ >= in_.size()) return Fail(), 0;
        return in_[at_++];
    }
    bool Bytes(void* p, size_t n) {
        // Compares with what is left instead of adding n to the position, which could overflow for
        // a huge n.
        if (Left() < n) return Fail(), false;
        std::memcpy(p, in_.data() + at_, n);
        at_ += n;
        return true;
    }
    uint64_t Fixed64() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= uint64_t(Byte()) << (8 * i);
        return v;
    }
    uint32_t Fixed32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
        return v;
    }
    float Float() { return engine::BitCast<float>(Fixed32()); }
    // Takes at most ten bytes, at shifts 0 to 63. A longer chain, or a tenth byte with bits that
    // do not fit in 64, fails.
    uint64_t Var() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = Byte();
            if (!ok_) return 0;
            v |= uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80)) {
                // The tenth byte may carry one bit only.
                if (shift == 63 && b > 1) break;
                return v;
            }
        }
        Fail();
        return 0;
    }
    // Undoes Writer::Signed: 3 gives 1 ^ -1, which is -2.
    int64_t Signed() {
        uint64_t v = Var();
        return int64_t(v >> 1) ^ -int64_t(v & 1);
    }

private:
    // Moving to the end makes Left 0, so nothing after the failure can be read.
    void Fail() {
        ok_ = false;
        at_ = in_.size();
    }
    std::span<const uint8_t> in_;
    size_t at_ = 0;
    bool ok_ = true;
};

uint32_t Crc(std::span<const uint8_t> bytes) {
    return uint32_t(crc32(0L, bytes.data(), uInt(bytes.size())));
}

bool IsCharacter(uint64_t v) {
    return v < uint64_t(kCharacterCount);
}

}  // namespace

std::vector<uint8_t> Encode(const Replay& r) {
    Writer w;
    w.Bytes(kMagic, 4);
    w.Byte(r.version);
    w.Var(r.build.size());
    w.Bytes(r.build.data(), r.build.size());

    const StartValues& s = r.start;
    w.Fixed64(s.seed);
    w.Var(uint64_t(s.character));
    w.Var(uint64_t(s.statCharacter));
    w.Var(uint64_t(s.moveLevel));
    w.Var(uint64_t(s.jumpLevel));
    w.Float(s.bestScore);
    // Bit 0 is the tutorial, bit 1 senior; both set make 3, the highest value Decode accepts.
    w.Byte(uint8_t((s.tutorialSeen ? 1 : 0) | (s.senior ? 2 : 0)));
    w.Signed(s.startedAt);

    w.Var(r.events.size());
    int64_t last = 0;
    for (const auto& e : r.events) {
        // Frames 10, 10, 25 are written as 10, 0, 15. The events must be in frame order, as Decode
        // refuses a negative step.
        w.Signed(e.frame - last);
        w.Byte(uint8_t(e.command));
        last = e.frame;
    }

    w.Var(r.track.size());
    TrackSample prev;
    for (const auto& t : r.track) {
        // Widened first, because the difference of two int32_t values may not fit in one. A step
        // from -64 to 63 takes a single byte.
        w.Signed(int64_t(t.x) - prev.x);
        w.Signed(int64_t(t.y) - prev.y);
        w.Signed(int64_t(t.height) - prev.height);
        if (r.version >= 2) w.Signed(int64_t(t.shift) - prev.shift);
        prev = t;
    }

    const Summary& m = r.summary;
    w.Var(uint64_t(m.frames));
    w.Float(m.height);
    w.Var(uint64_t(m.coins));
    w.Var(uint64_t(m.macarons));
    w.Fixed64(m.hash);
    w.Byte(uint8_t(m.end));

    // The checksum covers everything so far, signature and version included, and is computed
    // before its own four bytes are appended.
    w.Fixed32(Crc(w.Out()));
    return std::move(w.Out());
}

std::optional<Replay> Decode(std::span<const uint8_t> bytes, std::string& error) {
    auto fail = [&error](std::string why) -> std::optional<Replay> {
        error = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() > kMaxFileBytes)
        return fail("larger than " + std::to_string(kMaxFileBytes) + " bytes");
    if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0)
        return fail("not a replay (no CCRP signature)");
    if (bytes.size() < 5) return fail("truncated after the signature");
    // Checked before the checksum, so a file of another version is reported as that and not as
    // damaged.
    if (bytes[4] < kOldestFormatVersion || bytes[4] > kFormatVersion) {
        return fail("format version " + std::to_string(bytes[4]) + ", this build reads versions " +
                    std::to_string(kOldestFormatVersion) + " to " +
                    std::to_string(kFormatVersion));
    }
    // Nine is signature 4, version 1 and checksum 4. Below that, cutting off the checksum and
    // skipping the first five bytes would run out of range.
    if (bytes.size() < 9) return fail("truncated");
    std::span<const uint8_t> body = bytes.first(bytes.size() - 4);
    uint32_t stored = uint32_t(bytes[bytes.size() - 4]) | uint32_t(bytes[bytes.size() - 3]) << 8 |
                      uint32_t(bytes[bytes.size() - 2]) << 16 |
                      uint32_t(bytes[bytes.size() - 1]) << 24;

    if (stored != Crc(body)) return fail("damaged or truncated (checksum does not match)");

    Reader in(body.subspan(5));
    Replay r;
    r.version = bytes[4];
    uint64_t buildLength = in.Var();
    // The length is checked before the resize, so a false one cannot cause a large allocation.
    if (!in.Ok() || buildLength > 64 || buildLength > in.Left()) return fail("bad build id");
    r.build.resize(size_t(buildLength));
    in.Bytes(r.build.data(), r.build.size());
    for (char c : r.build) {
        bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                     c == '-' || c == '.' || c == '_';
        if (!plain) return fail("bad build id");
    }

    StartValues& s = r.start;
    s.seed = in.Fixed64();
    uint64_t character = in.Var(), stat = in.Var(), move = in.Var(), jump = in.Var();
    s.bestScore = in.Float();
    uint8_t flags = in.Byte();
    s.startedAt = in.Signed();
    uint64_t eventCount = in.Var();
    if (!in.Ok()) return fail("truncated in the header");
    // The wide values are checked before they are narrowed to int, where a large one could turn
    // into a valid-looking number.
    if (!IsCharacter(character) || !IsCharacter(stat)) return fail("unknown character");
    if (move > kMaxLevel || jump > kMaxLevel) return fail("upgrade level out of range");
    if (flags > 3) return fail("unknown start flags");
    s.character = int(character);
    s.statCharacter = int(stat);
    s.moveLevel = int(move);
    s.jumpLevel = int(jump);
    s.tutorialSeen = flags & 1;
    s.senior = flags & 2;

    // Every event takes at least two bytes: a count beyond that is a lie.
    if (eventCount > in.Left() / 2) return fail("truncated in the inputs");
    r.events.reserve(size_t(eventCount));
    int64_t frame = 0;
    for (uint64_t i = 0; i < eventCount; ++i) {
        int64_t delta = in.Signed();
        uint8_t command = in.Byte();
        if (!in.Ok()) return fail("truncated in the inputs");
        // A step of 0 is fine: several inputs may share a frame.
        if (delta < 0) return fail("input " + std::to_string(i) + " goes back in time");
        if (command == 0 || command > RunInput::kLastCommand)
            return fail("input " + std::to_string(i) + " has an unknown command");
        frame += delta;
        if (uint64_t(frame) > kMaxFrames) return fail("inputs beyond any run's length");
        r.events.push_back({frame, RunInput::Command(command)});
    }

    uint64_t trackCount = in.Var();
    // The least a sample can take, one byte for each number. With 100 bytes left, a version 2 file
    // can claim at most 25 samples, which also bounds the reserve below.
    const size_t sampleBytes = r.version >= 2 ? 4 : 3;
    if (!in.Ok() || trackCount > in.Left() / sampleBytes) return fail("truncated in the track");
    r.track.reserve(size_t(trackCount));
    TrackSample prev;
    for (uint64_t i = 0; i < trackCount; ++i) {
        int64_t x = prev.x + in.Signed(), y = prev.y + in.Signed(), h = prev.height + in.Signed();
        int64_t shift = r.version >= 2 ? prev.shift + in.Signed() : 0;
        if (!in.Ok()) return fail("truncated in the track");
        auto fits = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
        if (!fits(x) || !fits(y) || !fits(h) || !fits(shift)) return fail("track out of range");
        prev = {int32_t(x), int32_t(y), int32_t(h), int32_t(shift)};
        r.track.push_back(prev);
    }

    Summary& m = r.summary;
    uint64_t frames = in.Var();
    m.height = in.Float();
    uint64_t coins = in.Var(), macarons = in.Var();
    m.hash = in.Fixed64();
    uint8_t end = in.Byte();
    if (!in.Ok()) return fail("truncated in the summary");
    if (in.Left() != 0) return fail("bytes after the summary");
    if (frames == 0 || frames > kMaxFrames) return fail("run length out of range");
    if (coins > INT32_MAX || macarons > INT32_MAX) return fail("coins or macarons out of range");
    if (end > uint8_t(RunInput::End::Left)) return fail("unknown end of run");
    m.frames = int64_t(frames);
    m.coins = int32_t(coins);
    m.macarons = int32_t(macarons);
    m.end = RunInput::End(end);
    // Frames count from 0, so in a run of 600 the last input may be at 599. Checking the last
    // event is enough because they are in order.
    if (!r.events.empty() && r.events.back().frame >= m.frames)
        return fail("an input comes after the run's end");
    // One sample at frame 0 and one every kTrackEvery frames: 600 frames allow at most 600 / 6 + 1
    // = 101.
    if (r.track.size() > size_t(m.frames / kTrackEvery + 1))
        return fail("a track longer than the run");
    return r;
}

std::string HeightNumber(float metres) {
    int64_t h = HeightFormat::Hundredths(metres);
    bool negative = h < 0;
    // The sign is printed apart, since -5 hundredths would lose it in the whole part: this gives
    // "-0.05". Negating as unsigned also holds for the lowest int64_t.
    uint64_t a = negative ? uint64_t(0) - uint64_t(h) : uint64_t(h);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s%llu.%02llu", negative ? "-" : "",
                  static_cast<unsigned long long>(a / 100),
                  static_cast<unsigned long long>(a % 100));
    return buf;
}

std::string HashText(uint64_t hash) {
    // Sixteen digits, padded with zeros, and the terminator.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}

}  // namespace replay
