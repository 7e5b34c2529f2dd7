#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Image.h"
#include "engine/backend/sdl/ShapePictures.h"
#include "engine/backend/sdl/TextRasterizer.h"
#include "engine/render/IGraphicsDevice.h"

namespace engine::sdl {

struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using SdlTexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

struct GraphicsStats {
    uint64_t textRasterisations = 0;  // text blocks turned into pixels (cache misses)
    uint64_t textureUploads = 0;
    uint64_t geometryCalls = 0;
    uint64_t targetsKept = 0;       // render-texture passes not drawn: the texture holds them
    uint64_t scaledCopiesMade = 0;  // pictures scaled into a device copy of their drawn size
    uint64_t partialFrames = 0;     // frames that drew only what changed on the screen
    uint64_t redrawnPixels = 0;     // window pixels those frames drew again
};

// Draws DrawLists with an SDL_Renderer: textured and coloured triangles (SDL_RenderGeometry),
// alpha and additive blending, clip rectangles, two-texture cross-fades, text through a
// cache of rasterised blocks, render textures with pixel read-back.
//
// With SDL's software renderer (no GPU, or headless) a picture drawn at another size than its
// own is drawn from a copy scaled once to that size, kept while it is drawn (SDL would scale it
// into a temporary picture on every draw); the pixels are the same. In a window the software
// renderer's window keeps its pixels between frames, so a frame draws only what changed: its
// screen passes are kept until EndFrame, compared command by command with what the window
// shows, and the changed parts (a few rectangles) are drawn again, every command that reaches
// into them clipped to them. Render-texture passes that would draw what their texture already
// holds are not drawn (a still character preview costs nothing).
//
// The screen is the 720 x 1280 reference. In a window it is scaled to the largest size that
// fits and centred, with bars around it; text is rasterised at the window's scale, so it stays
// crisp at any size. Off-screen (headless) the screen is a software surface of the reference
// size. A capture draws the next frame's screen into a reference-size texture and reads it
// back, whatever the window size.
class SdlGraphicsDevice final : public IGraphicsDevice {
public:
    // Owns the renderer (and, off-screen, its surface).
    // software: SDL's own software renderer straight away, no GPU renderer tried.
    static std::unique_ptr<SdlGraphicsDevice> CreateForWindow(SDL_Window* window, bool vsync,
                                                              std::shared_ptr<TextRasterizer> text,
                                                              std::string* error,
                                                              bool software = false);
    static std::unique_ptr<SdlGraphicsDevice> CreateOffscreen(std::shared_ptr<TextRasterizer> text,
                                                              std::string* error);
    ~SdlGraphicsDevice() override;

    // In a window, a frame that would draw exactly what the window shows is skipped: a still
    // screen is not drawn sixty times a second. Off-screen every frame is drawn.
    bool WantsFrame(uint64_t digest) override;
    // The window's pixels are no longer what was drawn (shown again, resized, uncovered): the
    // next frame is drawn whatever its digest.
    void Invalidate() {
        lastDigest_.reset();
        shownValid_ = false;
    }
    // Frames drawn and shown so far.
    uint64_t PresentedFrames() const { return presented_; }
    void BeginFrame() override;
    void EndFrame() override;
    void BeginTarget(const RenderTexturePtr& target, CameraClear clear, Color clearColor) override;
    void Draw(const DrawList& list) override;
    void EndTarget(bool readBack) override;
    bool ReadTargetPixels(const PixelRect& rect, Image& out) override;
    void WriteTargetPixels(const PixelRect& rect, const Image& pixels) override;

    // The next frame's screen is kept as an image (TakeCapture after the frame).
    void CaptureNextFrame() { captureRequested_ = true; }
    bool HasCapture() const { return !capture_.Empty(); }
    Image TakeCapture() { return std::exchange(capture_, Image()); }

    // Where the reference screen lies in the window's output pixels.
    struct Letterbox {
        float scale = 1;
        float offsetX = 0, offsetY = 0;
        int outputW = 0, outputH = 0;
    };
    Letterbox CurrentLetterbox() const;
    // The largest reference-shaped area that fits the output, centred on whole pixels.
    static Letterbox Fit(int outputW, int outputH);

    SDL_Renderer* Renderer() const { return renderer_; }
    // Presenting waits for the display (the loop then needs no sleep of its own).
    bool VSynced() const;
    const GraphicsStats& Stats() const { return stats_; }
    // Drawing only what changed on the screen (on by default where the window keeps its
    // pixels: the software renderer); off draws every frame whole (tests compare the two).
    void SetPartialRedraw(bool on) { partialRedraw_ = on; }
    // Untextured shapes drawn again unchanged come from pictures of them (software renderer in
    // a window; on by default); off fills them directly every time (tests compare the two).
    void SetShapePictures(bool on) { shapePictures_ = on; }
    size_t CachedScaledCopies() const { return scaled_.size(); }
    size_t CachedShapePictures() const { return shapes_ ? shapes_->Count() : 0; }
    uint64_t ShapePicturesMade() const { return shapes_ ? shapes_->PicturesMade() : 0; }
    size_t CachedTextBlocks() const { return textCache_.size(); }
    // Bytes held by device copies of pictures (not render textures), bounded by an LRU budget.
    size_t CachedTextureBytes() const;

private:
    SdlGraphicsDevice() = default;
    struct CachedTexture {
        std::weak_ptr<const Texture> source;
        SdlTexturePtr texture;
        // Halved copies (levels 1, 2, ...), made on first need: sprites drawn much smaller than
        // their pictures would otherwise shimmer and lose their outlines.
        std::vector<SdlTexturePtr> smaller;
        // Render textures on a renderer without custom blend modes: a straight-colour copy to
        // draw from, refreshed after the texture was drawn into.
        SdlTexturePtr straight;
        bool drawnInto = false;
        bool target = false;            // a render texture's: its pixels exist only here
        bool straightAdditive = false;  // the copy is made for adding (alpha = brightest channel)
        uint64_t version = 0;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;  // frame of the last draw from it
        size_t Bytes() const;   // the picture and its halved copies
        // Render textures: a digest of what made the pixels they hold (0: unknown), so a pass
        // that would draw the same again is skipped, and draws from them know when they change.
        uint64_t contentHash = 0;
        // Scaled copies of this texture's pictures are made from this serial's pixels.
        uint64_t serial = 0;
        std::vector<uint64_t> smallerSerials;
        uint64_t straightSerial = 0;
    };
    struct CachedText {
        SdlTexturePtr texture;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
        uint64_t serial = 0;
    };
    // A text block placed on the current target: its corners (and its shadow's), in target pixels.
    struct PlacedText {
        CachedText* entry = nullptr;
        Vector2 corners[4];
        bool shadow = false;
    };
    // A device picture scaled to one drawn size (software renderer).
    struct ScaledKey {
        uint64_t serial = 0;
        int sx = 0, sy = 0, sw = 0, sh = 0, w = 0, h = 0;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        size_t operator()(const ScaledKey& k) const;
    };
    struct ScaledCopy {
        SdlTexturePtr texture;
        uint64_t madeFrame = 0, lastUsed = 0;
        size_t bytes = 0;
    };
    // One screen pass kept for EndFrame.
    struct ScreenPass {
        CameraClear clear = CameraClear::SolidColor;
        Color clearColor;
        std::vector<const DrawList*> lists;
    };
    // What one part of the screen's frame may change: a pass's clear or one command.
    // An untextured shape on the kept screen that may be drawn from a picture (ShapePictures):
    // its key, and the device pixels it may show in (its bounds within its clip and the window).
    struct ShapeKey {
        uint64_t key = 0;
        SDL_Rect visible{};
    };
    struct ScreenItem {
        uint64_t hash = 0;
        SDL_Rect bounds{};                     // device pixels, empty: draws nothing
        const DrawCommand* command = nullptr;  // null: the clear of pass `pass`
        int pass = 0;
        std::optional<ShapeKey> shape;  // drawn from its picture when it has one
    };

    // additive: how a render texture is about to be drawn (its copy depends on it).
    // serial: set to the serial of the pixels returned (0: none to name).
    SDL_Texture* Resolve(const std::shared_ptr<const Texture>& texture, int level = 0,
                         bool additive = false, uint64_t* serial = nullptr);
    // The level whose texels come closest to the device pixels the command covers.
    int PickLevel(const DrawCommand& c, const Texture& texture) const;
    SDL_Texture* TargetFor(const RenderTexture& rt, const std::shared_ptr<const Texture>& owner);
    // premultipliedSource: the texture is a render texture holding premultiplied colour.
    // serial: identifies the texture's pixels (0: unknown, never drawn from a scaled copy).
    // shape: drawn from its picture when it has one.
    void DrawTriangles(const DrawCommand& c, SDL_Texture* texture, float alphaScale, bool additive,
                       bool premultipliedSource = false, uint64_t serial = 0,
                       std::optional<ShapeKey> shape = {});
    // commandDigest: the command's DrawDigest; bounds: its CommandBounds. None for anything but
    // such a shape.
    std::optional<ShapeKey> PictureKey(const DrawCommand& c, uint64_t commandDigest,
                                       const SDL_Rect& bounds);
    // SDL's software path for triangles, with rectangle copies that SDL would scale drawn from
    // scaled copies.
    void RenderGeometrySoftware(SDL_Texture* texture, uint64_t serial);
    void CopyRect(SDL_Texture* texture, uint64_t serial, const SDL_Rect& src, const SDL_FRect& dst);
    SDL_Texture* ScaledCopyOf(SDL_Texture* texture, uint64_t serial, const SDL_Rect& src, int w,
                              int h);
    std::optional<PlacedText> PlaceText(const DrawCommand& c);
    // shape: the command's key as a shape on the kept screen (ScreenItems), if it is one.
    void DrawCommandNow(const DrawCommand& c, const std::optional<ShapeKey>& shape = {});
    void BindTarget(const RenderTexturePtr& target, CameraClear clear, Color clearColor);
    uint64_t ListDigest(const DrawList& list) const;
    // EndFrame with the screen kept: which parts changed, and drawing them.
    void DrawKeptScreen();
    std::vector<ScreenItem> ScreenItems();
    SDL_Rect CommandBounds(const DrawCommand& c);
    std::vector<SDL_Rect> Damage(const std::vector<ScreenItem>& now) const;
    void DrawScreenPart(const SDL_Rect* part, const std::vector<ScreenItem>& items);
    void RestoreClip();
    void DetectPremultiplied();
    SDL_Texture* StraightCopy(CachedTexture& entry, const RenderTexture& rt, bool additive);
    void DrawText(const DrawCommand& c);
    void ApplyClip(const DrawCommand& c);
    Vector2 ToDevice(Vector2 p) const { return {p.x * scale_ + offsetX_, p.y * scale_ + offsetY_}; }
    void SweepCaches();
    std::unordered_map<std::string, CachedText>::iterator EraseText(
        std::unordered_map<std::string, CachedText>::iterator it);

    SDL_Renderer* renderer_ = nullptr;
    bool partialRedraw_ = true;
    // This frame's screen passes wait for EndFrame (software renderer in a window).
    bool keepScreen_ = false;
    std::vector<ScreenPass> screenPasses_;
    // What the window shows (hash and bounds per item) and at which letterbox; invalid: the
    // next frame is drawn whole.
    std::vector<std::pair<uint64_t, SDL_Rect>> shown_;
    bool shownValid_ = false;
    int shownW_ = 0, shownH_ = 0;
    std::optional<SDL_Rect> partClip_;  // the screen part being drawn again
    SDL_Rect appliedClip_{};            // the clip last set, restored after a target switch
    bool clipOn_ = false;
    // A render-texture pass waiting for its list (skipped when it would draw the same again).
    bool targetPending_ = false;
    CameraClear pendingClear_ = CameraClear::SolidColor;
    Color pendingColor_;
    const DrawList* skippedList_ = nullptr;
    uint64_t nextSerial_ = 1;
    std::unordered_map<ScaledKey, ScaledCopy, ScaledKeyHash> scaled_;
    std::unique_ptr<ShapePictures> shapes_;  // software renderer in a window
    bool shapePictures_ = true;
    size_t scaledBytes_ = 0;
    int keptFrames_ = 0;  // kept-screen frames since the last debug line
    double keptShare_ = 0;
    uint64_t partialBefore_ = 0;
    SDL_Surface* surface_ = nullptr;  // off-screen only
    bool offscreen_ = false;
    bool software_ = false;  // SDL's software renderer (headless, or no GPU)
    // Render textures hold premultiplied colour, so half-transparent effects drawn into one keep
    // their brightness when shown over the UI. Renderers with custom blend modes draw from them
    // directly; the software renderer draws from a straight-colour copy.
    bool premultiplied_ = false;
    SDL_BlendMode intoTargetMode_ = SDL_BLENDMODE_BLEND;
    SDL_BlendMode premultipliedMode_ = SDL_BLENDMODE_BLEND;
    SDL_BlendMode premultipliedAddMode_ = SDL_BLENDMODE_ADD;  // colour added as stored
    SdlTexturePtr postScratch_;  // screen post-processing: the processed rectangle
    int postScratchW_ = 0, postScratchH_ = 0;
    std::shared_ptr<TextRasterizer> text_;

    // Current target's mapping from target pixels to device pixels.
    float scale_ = 1, offsetX_ = 0, offsetY_ = 0;
    RenderTexturePtr currentTarget_;
    bool onScreen_ = false;

    bool captureRequested_ = false;
    bool capturing_ = false;
    SdlTexturePtr captureTarget_;
    Image capture_;

    std::unordered_map<const Texture*, CachedTexture> textures_;
    std::unordered_map<std::string, CachedText> textCache_;
    size_t textTexels_ = 0;  // width x height over textCache_
    struct SizeHistory {
        int px = 0;
        uint64_t frame = 0;         // last drawn
        uint64_t resizedFrame = 0;  // last drawn at another size than the frame before
    };
    std::unordered_map<std::string, SizeHistory> sizeHistory_;
    uint64_t frame_ = 0;
    uint64_t presented_ = 0;
    std::optional<uint64_t> lastDigest_;
    GraphicsStats stats_;
    std::vector<SDL_Vertex> vertexScratch_;
    std::vector<int> indexScratch_;
};

}  // namespace engine::sdl
