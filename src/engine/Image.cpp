/*
 * Stores pixels packed in 32 bits, converts them to and from float colours, blends onto them and
 * writes them out as PNG. Reads outside the picture give a clear colour and writes there are
 * ignored, so drawing code may run over the edges. SavePng builds the whole file in memory, one
 * chunk after another, before it opens the target.
 */
#include "engine/Image.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/Log.h"

namespace engine {

// Negative sizes become 0. The pixel count uses the clamped members, which works because they are
// declared before pixels_.
Image::Image(int width, int height, Color fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(size_t(width_) * size_t(height_), Pack(fill)) {}

uint32_t Image::Pack(Color c) {
    // Values are clamped, then rounded to nearest: 0.5 becomes 127.5 and is stored as 128.
    auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

Color Image::Unpack(uint32_t p) {
    return {(p & 0xFF) / 255.0f, (p >> 8 & 0xFF) / 255.0f, (p >> 16 & 0xFF) / 255.0f,
            (p >> 24 & 0xFF) / 255.0f};
}

Color Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    return Unpack(pixels_[size_t(y) * width_ + x]);
}

void Image::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[size_t(y) * width_ + x] = Pack(c);
}

void Image::BlendPixel(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (sa <= 0) return;
    uint32_t& p = pixels_[size_t(y) * width_ + x];
    Color d = Unpack(p);
    float oa = sa + d.a * (1 - sa);
    if (oa <= 0) {
        p = 0;
        return;
    }
    // Each colour is weighted by its alpha, then divided by the result's alpha to return to
    // straight alpha. Half-transparent white over opaque black gives sa = 0.5, oa = 1 and a
    // channel of 0.5; over a clear pixel the source colour is kept unchanged.
    auto mix = [&](float s, float dv) { return (s * sa + dv * d.a * (1 - sa)) / oa; };
    p = Pack({mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), oa});
}

void Image::Fill(Color c) { std::fill(pixels_.begin(), pixels_.end(), Pack(c)); }

namespace {

void PutBigEndian(std::string& out, uint32_t v) {
    // The highest byte goes first: 256 is written as 0, 0, 1, 0.
    for (int shift = 24; shift >= 0; shift -= 8) out += char(v >> shift & 0xFF);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    // The checksum covers the type and the data but not the length field, as PNG requires.
    PutBigEndian(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

}  // namespace

bool Image::SavePng(const std::string& path) const {
    if (Empty()) {
        LogError("Cannot save an empty image to " + path);
        return false;
    }
    // Filter type 0 on every row, RGBA8.
    std::string raw;
    // Each row takes four bytes per pixel plus one filter byte, so a 2 x 3 image needs 3 * 9 = 27
    // bytes.
    raw.reserve(size_t(height_) * (size_t(width_) * 4 + 1));
    for (int y = 0; y < height_; ++y) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(&pixels_[size_t(y) * width_]), size_t(width_) * 4);
    }
    uLongf zsize = compressBound(uLong(raw.size()));
    std::string z(zsize, '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &zsize, reinterpret_cast<const Bytef*>(raw.data()),
              uLong(raw.size()), 6);
    // compressBound gave an upper limit; compress2 put the actual size in zsize, so the unused
    // tail is cut off.
    z.resize(zsize);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutBigEndian(header, uint32_t(width_));
    PutBigEndian(header, uint32_t(height_));
    // The explicit length is needed because the zero bytes would otherwise end the string early.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", "");

    // The deleter closes the file on every return path and is not run for a null pointer.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file || std::fwrite(png.data(), 1, png.size(), file.get()) != png.size()) {
        LogError("Cannot write image file " + path);
        return false;
    }
    return true;
}

}  // namespace engine
