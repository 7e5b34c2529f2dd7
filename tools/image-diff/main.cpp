// image-diff A.png B.png [--size WxH] [--max-mean M] [--max-differing F] [--diff OUT.png]
// Compares two screenshots of one scene taken at different sizes (the browser's canvas in device
// pixels, the desktop's 720 x 1280): both are averaged down to one small size (180 x 320 unless
// --size), where font rasterisation and scaling no longer show, and compared pixel by pixel.
// Prints {"mean":…,"differing":…,"size":"WxH"} (mean: the average of each pixel's largest channel
// difference, 0-255; differing: the share of pixels whose difference is over 40) and exits 0 when
// mean <= M (default 8) and differing <= F (default 0.03), 1 when not, 2 when an image cannot
// be read. --diff writes the difference as an image (white: equal, red: different).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kDifferentAbove = 40;

struct Picture {
    int w = 0, h = 0;
    std::vector<float> rgb;  // w * h * 3
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

bool Load(const char* path, Picture& out) {
    Surface loaded(IMG_Load(path));
    if (!loaded) return false;
    Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return false;
    out.w = rgba->w;
    out.h = rgba->h;
    out.rgb.resize(size_t(out.w) * out.h * 3);
    for (int y = 0; y < out.h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
        for (int x = 0; x < out.w; ++x) {
            for (int c = 0; c < 3; ++c) out.rgb[(size_t(y) * out.w + x) * 3 + c] = row[x * 4 + c];
        }
    }
    return true;
}

// One axis of an area-averaging resize: each output cell is the mean of the input it covers,
// partly covered input pixels weighted by their share.
// Input sample i of line l is at l * lineStride + i * stride, output o at l * outLineStride +
// o * outStride (three channels each).
std::vector<float> Resample(const std::vector<float>& in, int count, int stride, int lines,
                            int lineStride, int outCount, int outStride, int outLineStride) {
    std::vector<float> out(size_t(outCount) * lines * 3);
    const double scale = double(count) / outCount;
    for (int line = 0; line < lines; ++line) {
        for (int o = 0; o < outCount; ++o) {
            double from = o * scale, to = (o + 1) * scale;
            double sum[3] = {0, 0, 0};
            for (int i = int(std::floor(from)); i < std::min(count, int(std::ceil(to))); ++i) {
                double weight = std::min<double>(i + 1, to) - std::max<double>(i, from);
                for (int c = 0; c < 3; ++c) {
                    sum[c] += weight * in[size_t(line) * lineStride + size_t(i) * stride + c];
                }
            }
            for (int c = 0; c < 3; ++c) {
                out[size_t(line) * outLineStride + size_t(o) * outStride + c] =
                    float(sum[c] / (to - from));
            }
        }
    }
    return out;
}

Picture Shrink(const Picture& p, int w, int h) {
    // Rows first (w x p.h), then columns (w x h).
    Picture wide{w, p.h, Resample(p.rgb, p.w, 3, p.h, p.w * 3, w, 3, w * 3)};
    return Picture{w, h, Resample(wide.rgb, p.h, w * 3, w, 3, h, w * 3, 3)};
}

int Usage() {
    std::fprintf(stderr,
                 "usage: image-diff A.png B.png [--size WxH] [--max-mean M] "
                 "[--max-differing F] [--diff OUT.png]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    int w = 180, h = 320;
    double maxMean = 8, maxDiffering = 0.03;
    const char* diffPath = nullptr;
    for (int i = 3; i < argc; ++i) {
        std::string flag = argv[i];
        if (i + 1 >= argc) return Usage();
        const char* value = argv[++i];
        if (flag == "--size") {
            if (std::sscanf(value, "%dx%d", &w, &h) != 2 || w < 1 || h < 1 || w > 4096 || h > 4096)
                return Usage();
        } else if (flag == "--max-mean") {
            maxMean = std::atof(value);
        } else if (flag == "--max-differing") {
            maxDiffering = std::atof(value);
        } else if (flag == "--diff") {
            diffPath = value;
        } else {
            return Usage();
        }
    }
    Picture a, b;
    for (auto [path, picture] : {std::pair{argv[1], &a}, std::pair{argv[2], &b}}) {
        if (!Load(path, *picture)) {
            std::fprintf(stderr, "image-diff: cannot read %s: %s\n", path, IMG_GetError());
            return 2;
        }
    }
    Picture sa = Shrink(a, w, h), sb = Shrink(b, w, h);
    double total = 0;
    size_t differing = 0;
    Surface diff(diffPath ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)
                          : nullptr);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            size_t at = (size_t(y) * w + x) * 3;
            float d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::fabs(sa.rgb[at + c] - sb.rgb[at + c]));
            total += d;
            if (d > kDifferentAbove) ++differing;
            if (diff) {
                auto* px = static_cast<uint8_t*>(diff->pixels) + size_t(y) * diff->pitch + x * 4;
                uint8_t keep = uint8_t(255 - std::min(255.0f, d));
                px[0] = 255;
                px[1] = px[2] = keep;
                px[3] = 255;
            }
        }
    }
    double mean = total / (double(w) * h);
    double share = double(differing) / (double(w) * h);
    if (diff && IMG_SavePNG(diff.get(), diffPath) != 0) {
        std::fprintf(stderr, "image-diff: cannot write %s\n", diffPath);
    }
    std::printf("{\"mean\":%.2f,\"differing\":%.4f,\"size\":\"%dx%d\"}\n", mean, share, w, h);
    return mean <= maxMean && share <= maxDiffering ? 0 : 1;
}
