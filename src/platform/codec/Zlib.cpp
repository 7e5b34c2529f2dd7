/*
 * Compresses and expands zlib streams held in memory, with a caller's limit on the expanded size.
 * Inflating goes piece by piece through a fixed buffer, so an oversized stream is given up soon
 * after it crosses the limit. The result is all or nothing: a damaged, shortened or oversized
 * stream, or one with bytes after its end, yields no output.
 */
#include "platform/codec/Zlib.h"

#include <zlib.h>

namespace platform::codec {

std::string ZlibDeflate(std::string_view bytes, int level) {
    // compressBound is the worst case for this input length, so one call is enough; compress2 then
    // sets size to the real length.
    uLongf size = compressBound(uLong(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size()),
                  level) != Z_OK) {
        // Empty means failure only: even empty input deflates to a header and a checksum.
        return {};
    }
    out.resize(size);
    return out;
}

InflateResult ZlibInflateInto(std::string_view stream, size_t maxOutput, std::string& out) {
    out.clear();
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return InflateResult::Damaged;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    zs.avail_in = uInt(stream.size());
    char buffer[16384];
    int rc = Z_OK;
    InflateResult result = InflateResult::Damaged;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        // Other codes, a request for a preset dictionary among them, leave the result as Damaged.
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(buffer, sizeof buffer - zs.avail_out);
        // Tested after the append, so out can pass the limit by at most one buffer, 16384 bytes,
        // before it is cleared.
        if (out.size() > maxOutput) {
            result = InflateResult::TooLarge;
            break;
        }
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) break;  // input ended early
    }
    // Complete means the stream ended within the limit and nothing follows it (the piece that
    // crosses the limit may be the stream's last).
    if (result != InflateResult::TooLarge && rc == Z_STREAM_END && zs.avail_in == 0) {
        result = InflateResult::Ok;
    }
    inflateEnd(&zs);
    if (result != InflateResult::Ok) out.clear();
    return result;
}

std::optional<std::string> ZlibInflate(std::string_view stream, size_t maxOutput) {
    std::string out;
    if (ZlibInflateInto(stream, maxOutput, out) != InflateResult::Ok) return std::nullopt;
    return out;
}

// Allows 64 times the stream's size, held between 64 KiB and 64 MiB: 500 bytes give 65536, 2000
// give 128000. Testing the ceiling by division first keeps the multiplication from overflowing.
size_t TextInflateCap(size_t streamSize) {
    constexpr size_t kFloor = 64u << 10, kCeiling = 64u << 20, kRatio = 64;
    if (streamSize >= kCeiling / kRatio) return kCeiling;
    return streamSize * kRatio < kFloor ? kFloor : streamSize * kRatio;
}

}  // namespace platform::codec
