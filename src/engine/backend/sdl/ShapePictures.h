#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::sdl {

// Pictures of untextured shapes (rounded panels, cards, pills, the shade) for SDL's software
// renderer in a window, which fills every blended triangle through a temporary picture of the
// triangle's bounding box: a rounded panel's fan of triangles costs several times its own
// area, every time a part of the window under it is drawn again.
//
// A shape drawn again in a later frame, unchanged, is drawn from a picture made once of it: its
// triangles drawn as SDL draws them over black and over white, which gives each pixel's colour
// and coverage, then copied 1:1 at the same place. The pixels are those of the direct fill within
// SDL's blending round-off (a level where layers overlap). A shape that has not stayed for a few
// frames (a tween's step, a list scrolling) is filled directly: its picture would be used once.
//
// Whether a shape is drawn from a picture depends only on the shape and the frames before, so a
// window that draws only what changed knows it beforehand (it draws the shape again, whole,
// when it turns into a picture).
class ShapePictures {
public:
    // Shapes smaller than this many pixels cost little to fill; larger than kMaxPixels, a
    // picture would hold too much memory.
    static constexpr long long kMinPixels = 64 * 64;
    static constexpr long long kMaxPixels = 2048 * 2048;

    explicit ShapePictures(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Whether the shape of this key is drawn from a picture in this frame.
    bool FromPicture(uint64_t key, uint64_t frame) const;
    // The shape is on the screen in this frame (its picture, or its first sighting, stays).
    void Touch(uint64_t key, uint64_t frame);
    // Draws the triangles (device pixels, SDL's blend mode already set) with the renderer's
    // current target and clip: from the shape's picture, made now if this is its first frame
    // as a picture, or directly. visible: the device pixels the shape may show in (its clip
    // and the window), all a picture holds; the same for every draw of a key. restoreClip is
    // called after a picture was made (SDL resets the clip when the target changes).
    void Draw(uint64_t key, uint64_t frame, const std::vector<SDL_Vertex>& vertices,
              const std::vector<int>& indices, const SDL_Rect& visible,
              const std::function<void()>& restoreClip);
    // Drops pictures and sightings not on the screen for a while, and the oldest beyond the
    // memory budget.
    void Sweep(uint64_t frame);

    size_t Count() const { return pictures_.size(); }
    size_t Bytes() const { return bytes_; }
    uint64_t PicturesMade() const { return made_; }

    // The picture of the triangles (device pixels) within place: straight colour and coverage.
    // Null when SDL cannot make one.
    struct Made {
        std::unique_ptr<SDL_Texture, void (*)(SDL_Texture*)> texture{nullptr, SDL_DestroyTexture};
        SDL_Rect place{};
    };
    static Made MakePicture(SDL_Renderer* renderer, const std::vector<SDL_Vertex>& vertices,
                            const std::vector<int>& indices, const SDL_Rect& place);

private:
    struct Picture {
        Made made;
        uint64_t lastUsed = 0;
        size_t bytes = 0;
    };
    struct Sighting {
        uint64_t first = 0;  // the frame it was first filled directly
        uint64_t lastUsed = 0;
    };

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Picture> pictures_;
    std::unordered_map<uint64_t, Sighting> seen_;
    size_t bytes_ = 0;
    uint64_t made_ = 0;
};

}  // namespace engine::sdl
