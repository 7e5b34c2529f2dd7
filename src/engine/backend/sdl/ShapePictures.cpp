#include "engine/backend/sdl/ShapePictures.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/backend/sdl/LeastRecentlyUsed.h"

namespace engine::sdl {

namespace {

// Pictures not on the screen for this many drawn frames go (a picture is made again cheaply),
// and the least recently drawn beyond the budget.
constexpr uint64_t kKeepFrames = 60;
constexpr size_t kByteBudget = size_t(16) << 20;
// A shape is drawn from a picture once it stayed unchanged through this many drawn frames (a
// tween's steps, a list settling, never are); a sighting not drawn again for a while is forgotten.
constexpr uint64_t kSettleFrames = 3;
constexpr uint64_t kSightingFrames = 120;

using Pixels = std::vector<uint32_t>;

// The triangles over an opaque background, read back (ARGB).
bool DrawOver(SDL_Renderer* r, SDL_Texture* target, Uint8 level,
              const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices, Pixels& out,
              int w, int h) {
    if (SDL_SetRenderTarget(r, target) != 0) return false;
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, level, level, level, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r, nullptr, vertices.data(), int(vertices.size()),
                       indices.empty() ? nullptr : indices.data(), int(indices.size()));
    out.resize(size_t(w) * size_t(h));
    return SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4) == 0;
}

// SDL's software blend of colour c at coverage a over d: its triangle fills and its picture
// copies both round this way.
int Blend(int d, int c, int a) {
    if (a == 0) return d;
    if (a == 255) return c;
    return ((c * a) >> 8) + ((d * (255 - a)) >> 8);
}

// The smallest colour that shows b over black at coverage a (every colour that does shows the
// same over anything), if any.
std::optional<int> ChannelAt(int a, int b) {
    const int c = (b * 256 + a - 1) / a;
    if (c > 255 || Blend(0, c, a) != b) return std::nullopt;
    return c;
}

// The straight colour and coverage (ARGB) that SDL's blend turns into what the shape showed
// over black and over white. Where one layer covers a pixel (most of any shape) this is exact:
// copied 1:1 with SDL's blend, the picture shows the direct fill's own pixels over anything.
uint32_t Recover(uint32_t overBlack, uint32_t overWhite) {
    if (overBlack == overWhite) return overBlack | 0xFF000000u;  // opaque
    int b[3], w[3];
    for (int k = 0; k < 3; ++k) {
        b[k] = int((overBlack >> (8 * k)) & 255);
        w[k] = int((overWhite >> (8 * k)) & 255);
    }
    if (b[0] == 0 && b[1] == 0 && b[2] == 0 && w[0] == 255 && w[1] == 255 && w[2] == 255) return 0;
    // Over white a pixel shows what it shows over black plus white's share, 255 - a of it.
    const int share = w[1] - b[1];
    for (int a = 1; a < 255 && share == w[0] - b[0] && share == w[2] - b[2]; ++a) {
        if (Blend(255, 0, a) != share) continue;
        uint32_t px = uint32_t(a) << 24;
        bool all = true;
        for (int k = 0; k < 3 && all; ++k) {
            std::optional<int> c = ChannelAt(a, b[k]);
            all = c.has_value();
            if (all) px |= uint32_t(*c) << (8 * k);
        }
        if (all) return px;
    }
    // Layers blended over each other (a soft shadow under a rim): the nearest single layer.
    const int spread = (w[0] - b[0]) + (w[1] - b[1]) + (w[2] - b[2]);
    const int a = std::clamp(int(std::lround(255.0 - spread * 256.0 / 765.0)), 1, 255);
    uint32_t px = uint32_t(a) << 24;
    for (int k = 0; k < 3; ++k)
        px |= uint32_t(std::clamp(int(std::lround((b[k] + 0.5) * 256.0 / a)), 0, 255)) << (8 * k);
    return px;
}

}  // namespace

ShapePictures::Made ShapePictures::MakePicture(SDL_Renderer* r,
                                               const std::vector<SDL_Vertex>& vertices,
                                               const std::vector<int>& indices,
                                               const SDL_Rect& place) {
    Made made;
    if (vertices.empty()) return made;
    if (place.w <= 0 || place.h <= 0 || (long long)place.w * place.h > kMaxPixels) return made;
    // Moved by whole pixels, the triangles cover the same pixels as where they are drawn; what
    // lies outside the place is cut off as a clip would.
    std::vector<SDL_Vertex> moved = vertices;
    for (SDL_Vertex& v : moved) {
        v.position.x -= float(place.x);
        v.position.y -= float(place.y);
    }
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    Uint8 cr = 0, cg = 0, cb = 0, ca = 0;
    SDL_GetRenderDrawBlendMode(r, &mode);
    SDL_GetRenderDrawColor(r, &cr, &cg, &cb, &ca);
    std::unique_ptr<SDL_Texture, void (*)(SDL_Texture*)> scratch(
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, place.w, place.h),
        SDL_DestroyTexture);
    Pixels black, white;
    bool drawn = scratch &&
                 DrawOver(r, scratch.get(), 0, moved, indices, black, place.w, place.h) &&
                 DrawOver(r, scratch.get(), 255, moved, indices, white, place.w, place.h);
    SDL_SetRenderTarget(r, previous);
    SDL_SetRenderDrawBlendMode(r, mode);
    SDL_SetRenderDrawColor(r, cr, cg, cb, ca);
    if (!drawn) return made;
    Pixels picture(black.size());
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = Recover(black[i], white[i]);
    made.texture.reset(
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, place.w, place.h));
    if (!made.texture) return made;
    SDL_UpdateTexture(made.texture.get(), nullptr, picture.data(), place.w * 4);
    SDL_SetTextureBlendMode(made.texture.get(), SDL_BLENDMODE_BLEND);
    made.place = place;
    return made;
}

bool ShapePictures::FromPicture(uint64_t key, uint64_t frame) const {
    if (pictures_.count(key)) return true;
    auto it = seen_.find(key);
    return it != seen_.end() && frame >= it->second.first + kSettleFrames;
}

void ShapePictures::Touch(uint64_t key, uint64_t frame) {
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.lastUsed = frame;
    } else if (auto s = seen_.find(key); s != seen_.end()) {
        s->second.lastUsed = frame;
    }
}

void ShapePictures::Draw(uint64_t key, uint64_t frame, const std::vector<SDL_Vertex>& vertices,
                         const std::vector<int>& indices, const SDL_Rect& visible,
                         const std::function<void()>& restoreClip) {
    auto direct = [&] {
        SDL_RenderGeometry(renderer_, nullptr, vertices.data(), int(vertices.size()),
                           indices.empty() ? nullptr : indices.data(), int(indices.size()));
    };
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
        auto s = seen_.find(key);
        if (s == seen_.end() || frame < s->second.first + kSettleFrames) {
            Sighting& first = seen_[key];
            if (first.first == 0) first.first = frame;
            first.lastUsed = frame;
            direct();
            return;
        }
        seen_.erase(s);
        Made made = MakePicture(renderer_, vertices, indices, visible);
        restoreClip();
        if (!made.texture) {
            direct();
            return;
        }
        ++made_;
        Picture& p = pictures_[key];
        p.bytes = size_t(made.place.w) * size_t(made.place.h) * 4;
        p.made = std::move(made);
        bytes_ += p.bytes;
        it = pictures_.find(key);
    }
    Picture& p = it->second;
    p.lastUsed = frame;
    SDL_RenderCopy(renderer_, p.made.texture.get(), nullptr, &p.made.place);
}

void ShapePictures::Sweep(uint64_t frame) {
    for (auto it = seen_.begin(); it != seen_.end();)
        it = frame - it->second.lastUsed > kSightingFrames ? seen_.erase(it) : std::next(it);
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (frame - it->second.lastUsed > kKeepFrames) {
            bytes_ -= it->second.bytes;
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
    while (bytes_ > kByteBudget) {
        auto oldest = LeastRecentlyUsed(pictures_, frame);
        if (oldest == pictures_.end()) break;  // everything left was drawn this frame
        bytes_ -= oldest->second.bytes;
        pictures_.erase(oldest);
    }
}

}  // namespace engine::sdl
