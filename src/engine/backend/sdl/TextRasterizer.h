#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/DrawList.h"
#include "engine/backend/sdl/FontLocator.h"

namespace engine::sdl {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Lays out and rasterises UTF-8 text with SDL2_ttf: DejaVu Sans (regular/bold) for Latin, a
// CJK face as a per-glyph fallback, optional outline. Needs no renderer, so headless runs
// measure text exactly as a window draws it. TTF is initialised by the owner (SdlText).
class TextRasterizer {
public:
    // Empty paths are looked up through fontconfig on first use (start-up stays quick).
    explicit TextRasterizer(FontPaths paths);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // False when not even the regular face could be opened.
    bool Usable();
    const FontPaths& Paths();

    // Size in pixels of the text at pixelSize (wrapWidth 0: lines break only at '\n').
    // Answers are cached: layout code may ask every frame.
    Vector2 Measure(const std::string& text, int pixelSize, float wrapWidth, bool bold);

    struct Request {
        std::string text;
        int pixelSize = 30;
        bool bold = false;
        float wrapWidth = 0;  // pixels; 0: no wrapping
        int hAlign = 1;       // 0 left, 1 centre, 2 right (lines within the block)
        SDL_Color color{255, 255, 255, 255};
        int outline = 0;  // pixels
        SDL_Color outlineColor{0, 0, 0, 255};
    };
    // An RGBA32 surface (straight alpha) holding the text block, outline included; null for
    // empty text or when no font can be opened.
    SurfacePtr Rasterise(const Request& request);

private:
    enum Face { kRegular, kBold, kCjk, kFaceCount };
    struct Piece {
        TTF_Font* font;
        Face face;
        std::string text;
        int width = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0;
    };
    struct FontDeleter {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };

    TTF_Font* Font(Face face, int pixelSize, int outline = 0);
    std::vector<Line> Layout(const std::string& text, int pixelSize, bool bold, float wrapWidth);
    int LineSkip(int pixelSize, bool bold);

    FontPaths paths_;
    bool located_ = false;
    std::unordered_map<std::string, Vector2> measured_;
    // Drops the least recently used faces beyond kMaxOpenFonts. Called only on entry to a
    // public call, so no font pointer held by a layout in progress is freed.
    void TrimFonts();

    struct OpenFont {
        std::unique_ptr<TTF_Font, FontDeleter> font;
        uint64_t lastUsed = 0;
    };
    // Each open size keeps its own FreeType face and glyph cache (hundreds of KB, megabytes
    // for the CJK face), and tweened text asks for many sizes: the set is bounded.
    static constexpr size_t kMaxOpenFonts = 12;
    std::map<std::tuple<int, int, int>, OpenFont> fonts_;
    uint64_t fontClock_ = 0;
    bool failed_[kFaceCount] = {};
};

}  // namespace engine::sdl
