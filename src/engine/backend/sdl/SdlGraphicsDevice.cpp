/*
 * Draws the engine's draw lists through an SDL renderer, into a window or into a memory surface of
 * the reference size. A frame is BeginFrame, then passes of BeginTarget, Draw and EndTarget, then
 * EndFrame, which presents and sweeps the caches. In a window run a render texture's pass waits
 * for its list and is skipped when the content hash says the texture holds that result. With the
 * software renderer in a window, screen passes are only collected, and EndFrame redraws the
 * rectangles that differ from the frame shown. The lists are held by pointer, so they must live
 * until EndFrame. Cached device copies are stamped with the frame counter and, where scaled copies
 * are made of them, identified by serials.
 */
#include "engine/backend/sdl/SdlGraphicsDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/backend/sdl/LeastRecentlyUsed.h"
#include "engine/render/DrawDigest.h"

namespace engine::sdl {

namespace {

// The reference screen in whole pixels: the size of the offscreen surface and of the capture
// target, and the shape the letterbox fits into the window.
constexpr int kRefW = int(Camera::kReferenceWidth);
constexpr int kRefH = int(Camera::kReferenceHeight);
// Text blocks not drawn for this many frames are dropped from the cache.
constexpr uint64_t kTextKeepFrames = 300;
// Beyond this many cached text texels (4 bytes each, and the driver keeps its own copy), the
// blocks drawn longest ago go first: score pops and timers make a new block every few frames.
constexpr size_t kTextTexelBudget = size_t(1) << 20;
// Device copies of pictures (with the software renderer they are plain memory beside the
// picture's own pixels): the least recently drawn go first beyond this; a picture drawn again
// is uploaded again. Render textures are never dropped: their pixels live only here.
constexpr size_t kTextureByteBudget = size_t(24) << 20;
// Seen wherever the letterboxed reference screen does not reach. The whole window is cleared to it
// before the screen passes, which paint only the reference area.
const SDL_Color kBarColor{16, 16, 24, 255};
// Scaled copies of pictures (software renderer): the least recently drawn go beyond this, and
// any not drawn for kScaledKeepFrames.
constexpr size_t kScaledByteBudget = size_t(32) << 20;
// Ages are counted in BeginFrame calls, not in time, so nothing grows old while no frames are
// drawn.
constexpr uint64_t kScaledKeepFrames = 600;
// Beyond this many separate changed rectangles the closest are merged; beyond this share of the
// screen changed, the frame is drawn whole (clipping costs more than it saves).
constexpr size_t kMaxScreenParts = 6;
// In a window of 540 x 960, which has 518,400 pixels, more than 362,880 changed pixels mean a
// whole redraw.
constexpr double kWholeFrameShare = 0.7;
// Commands a changed one may have moved by in the draw order and still be matched.
constexpr size_t kMatchWindow = 48;

// Damage, the only caller, drops empty rectangles first, so both inputs have an area.
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}

// Widened to long long before multiplying, so a big rectangle cannot overflow an int. An empty or
// inverted rectangle counts as 0 rather than as a negative area.
long long Area(const SDL_Rect& r) {
    return r.w > 0 && r.h > 0 ? (long long)r.w * r.h : 0;
}

// Render textures hold premultiplied colour; images hold straight colour.
void Unpremultiply(Image& image) {
    auto* p = reinterpret_cast<uint8_t*>(image.Data());
    for (size_t i = 0, n = size_t(image.Width()) * image.Height(); i < n; ++i, p += 4) {
        // Alpha 255 needs no change, and alpha 0 would divide by zero; light that was only added
        // can leave such pixels.
        if (p[3] == 0 || p[3] == 255) continue;
        // Half the divisor is added to round to nearest: 64 at alpha 128 gives (16320 + 64) / 128
        // = 128. The cap at 255 is for channels brighter than their alpha, which additive drawing
        // can leave behind.
        for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::min(255, (p[k] * 255 + p[3] / 2) / p[3]));
    }
}

// Clamped before the conversion, so 1.7 becomes 255 instead of wrapping round; 0.5 gives 127.5,
// which rounds to 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// alphaScale touches the alpha alone, and the product is clamped with the rest. Callers that need
// premultiplied colour must scale the channels themselves, as DrawTriangles does.
SDL_Color ToSdl(Color c, float alphaScale = 1) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a * alphaScale)};
}

// Appends the four raw bytes. They may include zeros, which a std::string holds like any other
// byte, and the fixed width keeps neighbouring numbers from running together.
void AppendKey(std::string& key, uint32_t v) {
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
}

}  // namespace

// Tries an accelerated renderer unless software is asked for, then falls back on SDL's software
// one, so null means that the software attempt failed too and *error carries its message. The
// device takes over the renderer but not the window, which the caller still has to destroy.
std::unique_ptr<SdlGraphicsDevice> SdlGraphicsDevice::CreateForWindow(
    SDL_Window* window, bool vsync, std::shared_ptr<TextRasterizer> text, std::string* error,
    bool software) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                   (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = software ? nullptr : SDL_CreateRenderer(window, -1, flags);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!r) {
        if (error) *error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlGraphicsDevice> d(new SdlGraphicsDevice());
    d->renderer_ = r;
    d->text_ = std::move(text);
    SDL_RendererInfo info;
    // Asked of the renderer itself, because the fallback above may have given a software renderer
    // where an accelerated one was wanted. This flag decides whether the screen is kept between
    // frames.
    d->software_ = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // Made for a software window renderer only, so shapes_ must be tested for null before use.
    if (d->software_) d->shapes_ = std::make_unique<ShapePictures>(r);
    // Has to come before any drawing, since it composes the blend modes that DrawTriangles picks
    // from, and before the log line, which reports its result.
    d->DetectPremultiplied();
    Log(std::string("Graphics: ") + (SDL_GetRendererInfo(r, &info) == 0 ? info.name : "unknown") +
        " renderer" + (d->premultiplied_ ? "" : " (render textures drawn from copies)"));
    return d;
}

// Makes a device with no window: the software renderer draws into a surface of exactly the
// reference size, so the scale is 1 and there are no bars. The device owns both the surface and
// the renderer.
std::unique_ptr<SdlGraphicsDevice> SdlGraphicsDevice::CreateOffscreen(
    std::shared_ptr<TextRasterizer> text, std::string* error) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kRefW, kRefH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error) *error = std::string("cannot create the screen surface: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        if (error) *error = std::string("cannot create the software renderer: ") + SDL_GetError();
        // No device owns the surface yet, so it is freed by hand on this path.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<SdlGraphicsDevice> d(new SdlGraphicsDevice());
    d->renderer_ = r;
    d->surface_ = surface;
    d->offscreen_ = true;
    d->software_ = true;
    d->text_ = std::move(text);
    return d;
}

// Composes the three blend modes that premultiplied render textures need and tries each on the
// renderer. The first draws straight colour into a target: white at alpha 0.5 over a clear pixel
// leaves colour 0.5 and alpha 0.5. The second draws such pixels without multiplying by alpha
// again. The third adds them and leaves the destination's alpha alone. One refusal turns
// premultiplied_ off, and Resolve then goes through StraightCopy.
void SdlGraphicsDevice::DetectPremultiplied() {
    intoTargetMode_ = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    premultipliedMode_ = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    premultipliedAddMode_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE,
                                                       SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                                       SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    SdlTexturePtr probe(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1));
    // A probe that could not be made counts as a refusal. The draw blend mode is tried as well,
    // because geometry without a texture blends with that one.
    premultiplied_ = probe && SDL_SetTextureBlendMode(probe.get(), intoTargetMode_) == 0 &&
                     SDL_SetTextureBlendMode(probe.get(), premultipliedMode_) == 0 &&
                     SDL_SetTextureBlendMode(probe.get(), premultipliedAddMode_) == 0 &&
                     SDL_SetRenderDrawBlendMode(renderer_, intoTargetMode_) == 0;
    // The trial above may have left the custom mode set, so ordinary blending is put back.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlGraphicsDevice::~SdlGraphicsDevice() {
    // Textures belong to the renderer: free them first.
    scaled_.clear();
    shapes_.reset();
    textures_.clear();
    textCache_.clear();
    captureTarget_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    // The software renderer draws into this surface, so the surface must outlive it.
    if (surface_) SDL_FreeSurface(surface_);
}

// Answers from the renderer's own flags rather than from what was requested, as the software
// fallback is created without asking for vsync. Offscreen, or when the query fails, the answer is
// false.
bool SdlGraphicsDevice::VSynced() const {
    SDL_RendererInfo info;
    return !offscreen_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

// Measures the output on every call, so a resized window is picked up by the next pass. If the
// size cannot be read it stays 0 x 0, and Fit then returns a box with its default scale and
// offsets.
SdlGraphicsDevice::Letterbox SdlGraphicsDevice::CurrentLetterbox() const {
    Letterbox box;
    if (offscreen_) {
        box.outputW = kRefW;
        box.outputH = kRefH;
        return box;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Fit(w, h);
}

// Takes the largest scale at which the whole reference screen fits and centres the rest. An output
// twice the reference width and three times its height gets scale 2, offsetX 0 and offsetY half a
// reference height. Offsets are rounded down so that the picture starts on a whole pixel. An
// output without area returns early, before a scale of 0 could be set.
SdlGraphicsDevice::Letterbox SdlGraphicsDevice::Fit(int outputW, int outputH) {
    Letterbox box;
    box.outputW = outputW;
    box.outputH = outputH;
    if (outputW <= 0 || outputH <= 0) return box;
    box.scale = std::min(outputW / float(kRefW), outputH / float(kRefH));
    box.offsetX = std::floor((outputW - kRefW * box.scale) * 0.5f);
    box.offsetY = std::floor((outputH - kRefH * box.scale) * 0.5f);
    return box;
}

// Lets a caller leave out a frame whose digest equals the last one granted. The digest is stored
// at once, so after true the frame has to be drawn: asking again with the same digest gives false.
// A waiting capture forces a frame, and offscreen every frame is wanted.
bool SdlGraphicsDevice::WantsFrame(uint64_t digest) {
    if (offscreen_ || captureRequested_ || lastDigest_ != digest) {
        lastDigest_ = digest;
        return true;
    }
    return false;
}

// Chooses how the screen is drawn this frame: straight to the output, into the capture target, or
// collected for DrawKeptScreen. The capture request moves into capturing_ here, so one that
// arrives during the frame is served by the next.
void SdlGraphicsDevice::BeginFrame() {
    ++frame_;
    capturing_ = captureRequested_;
    captureRequested_ = false;
    // Only a window needs this target: it gives a picture of reference size whatever the window's
    // scale. Offscreen the surface has that size already and is read directly.
    if (capturing_ && !offscreen_ && !captureTarget_) {
        captureTarget_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                               SDL_TEXTUREACCESS_TARGET, kRefW, kRefH));
        if (!captureTarget_) {
            LogWarning(std::string("Screenshot: cannot make a capture target: ") + SDL_GetError());
            // The frame is still drawn, as an ordinary one; the request is spent.
            capturing_ = false;
        }
    }
    // Must follow the capture decision, since a captured frame goes into its own target and is
    // drawn whole.
    keepScreen_ = software_ && !offscreen_ && !capturing_;
    screenPasses_.clear();
    // A kept frame is not cleared, because the pixels already in the window are what it builds on.
    if (!offscreen_ && !keepScreen_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, kBarColor.r, kBarColor.g, kBarColor.b, 255);
        SDL_RenderClear(renderer_);
    }
    // A frame drawn another way leaves the window's pixels unknown to the next kept one.
    if (!keepScreen_) shownValid_ = false;
}

// The order matters: the capture is read and copied to the window, or the kept screen is drawn,
// then the frame is presented, and the sweep comes last, when everything used in this frame has
// been stamped with its number.
void SdlGraphicsDevice::EndFrame() {
    const bool captured = capturing_;
    if (capturing_) {
        capture_ = Image(kRefW, kRefH);
        SDL_SetRenderTarget(renderer_, offscreen_ ? nullptr : captureTarget_.get());
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, capture_.Data(),
                                 kRefW * 4) != 0) {
            LogWarning(std::string("Screenshot: cannot read the screen: ") + SDL_GetError());
            // An empty image tells a reader of the capture that it failed.
            capture_ = Image();
        } else {
            // The screen has no transparency; blending round-off must not leave holes in a PNG.
            uint32_t* p = capture_.Data();
            // In RGBA32 the fourth byte is alpha, the top byte of the word on a little-endian
            // machine: 0xF7204080 becomes 0xFF204080.
            for (size_t i = 0, n = size_t(kRefW) * kRefH; i < n; ++i) p[i] |= 0xFF000000u;
        }
        if (!offscreen_) {
            // Show the captured frame in the window as usual.
            SDL_SetRenderTarget(renderer_, nullptr);
            Letterbox box = CurrentLetterbox();
            SDL_FRect dst{box.offsetX, box.offsetY, kRefW * box.scale, kRefH * box.scale};
            // Copied without blending, so alpha left in the target by round-off cannot let the bar
            // colour show through.
            SDL_SetTextureBlendMode(captureTarget_.get(), SDL_BLENDMODE_NONE);
            SDL_RenderCopyF(renderer_, captureTarget_.get(), nullptr, &dst);
        }
        capturing_ = false;
    }
    // ReadTargetPixels may have cleared the flag during the frame, in which case the screen is
    // drawn already. The flag is dropped only after the call, because PictureKey gives out shape
    // pictures only while it is set.
    if (keepScreen_) DrawKeptScreen();
    keepScreen_ = false;
    screenPasses_.clear();
    SDL_RenderPresent(renderer_);
    ++presented_;
    // Screenshots are rare: the screen-size target is made again for the next one.
    if (captured) captureTarget_.reset();
    SweepCaches();
}

// Opens a pass in one of three ways. A render texture in a window run is put off until Draw or
// EndTarget, a kept screen pass is only noted down, and the rest is bound and cleared at once.
// currentTarget_ shares ownership, so the texture stays alive until EndTarget.
void SdlGraphicsDevice::BeginTarget(const RenderTexturePtr& target, CameraClear clear,
                                    Color clearColor) {
    currentTarget_ = target;
    onScreen_ = !target;
    skippedList_ = nullptr;
    if (target && !offscreen_) {
        // Drawn (or not) once its list is known.
        targetPending_ = true;
        pendingClear_ = clear;
        pendingColor_ = clearColor;
        return;
    }
    if (!target && keepScreen_) {
        // Draw adds its lists to the last entry, so the passes keep the order in which they were
        // begun.
        screenPasses_.push_back({clear, clearColor, {}});
        return;
    }
    BindTarget(target, clear, clearColor);
}

// Points SDL at the target, sets the scale and offsets that turn its coordinates into device
// pixels, and clears it if asked. Draws that depend on scale_, such as text size and the choice of
// picture level, are right only after this call.
void SdlGraphicsDevice::BindTarget(const RenderTexturePtr& target, CameraClear clear,
                                   Color clearColor) {
    targetPending_ = false;
    if (target) {
        SDL_SetRenderTarget(renderer_, TargetFor(*target, target));
        // Marks the straight copy as out of date. This has to follow TargetFor, which may reset
        // the whole entry and the mark with it.
        textures_[target.get()].drawnInto = true;
        scale_ = 1;
        offsetX_ = offsetY_ = 0;
    } else if (offscreen_ || capturing_) {
        SDL_SetRenderTarget(renderer_, offscreen_ ? nullptr : captureTarget_.get());
        scale_ = 1;
        offsetX_ = offsetY_ = 0;
    } else {
        SDL_SetRenderTarget(renderer_, nullptr);
        Letterbox box = CurrentLetterbox();
        scale_ = box.scale;
        offsetX_ = box.offsetX;
        offsetY_ = box.offsetY;
    }
    if (clear == CameraClear::SolidColor) {
        // Render textures store premultiplied colour, so the clear colour is multiplied too: red
        // at alpha 0.5 is stored as 128, 0, 0, 128.
        if (target) {
            clearColor = {clearColor.r * clearColor.a, clearColor.g * clearColor.a,
                          clearColor.b * clearColor.a, clearColor.a};
        }
        SDL_Color c = ToSdl(clearColor);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        // A clear replaces what is there. With blending on, the fills below would let the old
        // pixels through wherever the clear colour has alpha.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        // Alpha is tested after rounding to a byte. If the content rectangle is empty nothing is
        // filled at all; if it spans the texture, or the colour has any alpha, the full clear
        // below is taken.
        if (target && c.a == 0 &&
            target->ContentRect() != PixelRect{0, 0, target->Width(), target->Height()}) {
            // Transparent outside what the last pass drew: clearing that part is enough.
            const PixelRect& d = target->ContentRect();
            SDL_RenderSetClipRect(renderer_, nullptr);
            if (!d.Empty()) {
                SDL_Rect r{d.x0, d.y0, d.Width(), d.Height()};
                SDL_RenderFillRect(renderer_, &r);
            }
        } else if (scale_ == 1 && offsetX_ == 0 && offsetY_ == 0) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_RenderClear(renderer_);
        } else {
            // Only the reference area is filled, because clearing the whole window would paint
            // over the bars.
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_FRect r{offsetX_, offsetY_, kRefW * scale_, kRefH * scale_};
            SDL_RenderFillRectF(renderer_, &r);
        }
    }
}

// Settles a pass whose list was skipped or never came, then, if asked, copies the target's pixels
// into the render texture as straight colour. A failed read is logged and leaves the earlier
// read-back as it was.
void SdlGraphicsDevice::EndTarget(bool readBack) {
    if (!currentTarget_ && keepScreen_) return;  // the screen pass waits for EndFrame
    if (currentTarget_ && targetPending_) {
        if (skippedList_) {
            // Not drawn: the texture holds this pass already. A read-back still reads it.
            targetPending_ = false;
            if (readBack)
                SDL_SetRenderTarget(renderer_, TargetFor(*currentTarget_, currentTarget_));
        } else {
            BindTarget(currentTarget_, pendingClear_, pendingColor_);  // a pass with no list
        }
    }
    skippedList_ = nullptr;
    if (readBack && currentTarget_) {
        Image pixels(currentTarget_->Width(), currentTarget_->Height());
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.Data(),
                                 pixels.Width() * 4) == 0) {
            Unpremultiply(pixels);
            currentTarget_->StoreReadback(std::move(pixels));
        } else {
            LogWarning(std::string("Render texture read-back failed: ") + SDL_GetError());
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    currentTarget_.reset();
}

// Finds or makes the device texture behind a render texture. Entries are keyed by address, and an
// address can be reused after its texture is destroyed, so the owner is compared as well. A new
// owner or size resets the entry whole, with its content hash and straight copy. Returns null for
// a size without area or when SDL fails.
SDL_Texture* SdlGraphicsDevice::TargetFor(const RenderTexture& rt,
                                          const std::shared_ptr<const Texture>& owner) {
    CachedTexture& e = textures_[&rt];
    bool stale = e.source.expired() || e.source.lock() != owner;
    if (!e.texture || stale || e.width != rt.Width() || e.height != rt.Height()) {
        e = CachedTexture{};
        e.source = owner;
        e.target = true;
        e.width = rt.Width();
        e.height = rt.Height();
        if (rt.Width() <= 0 || rt.Height() <= 0) return nullptr;
        e.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_TARGET, rt.Width(), rt.Height()));
        if (!e.texture) return nullptr;
        SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
        // A new target's pixels are undefined, so it is cleared to transparent. That needs a
        // switch of render target, and the earlier one is put back because this can be called in
        // the middle of another pass.
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, e.texture.get());
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        SDL_SetRenderTarget(renderer_, previous);
    }
    return e.texture.get();
}

// Serves renderers that refused the premultiplied modes: reads the target back, divides the colour
// by alpha and uploads the result to a second texture. The copy is used until the target is drawn
// into again or the additive flag changes. There is one copy for both uses, so a texture drawn
// both ways is converted again at each switch.
SDL_Texture* SdlGraphicsDevice::StraightCopy(CachedTexture& e, const RenderTexture& rt,
                                             bool additive) {
    if (e.straight && !e.drawnInto && e.straightAdditive == additive) return e.straight.get();
    // Only the part drawn into holds anything; it is all that is shown (ui::UITexture).
    const PixelRect d = rt.DrawnRect();
    e.drawnInto = false;
    e.straightAdditive = additive;
    // With nothing drawn there is nothing to convert, and an empty read is avoided.
    if (d.Empty()) return e.straight ? e.straight.get() : e.texture.get();
    Image pixels(d.Width(), d.Height());
    SDL_Rect rect{d.x0, d.y0, d.Width(), d.Height()};
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, e.texture.get());
    bool read = SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA32, pixels.Data(),
                                     d.Width() * 4) == 0;
    SDL_SetRenderTarget(renderer_, previous);
    // Without a read-back the stored texture is shown as it is, rather than nothing.
    if (!read) return e.texture.get();
    if (additive) {
        // Added as stored: with alpha = the brightest channel and the colour divided by it,
        // the renderer's "colour times alpha" adds back exactly the stored colour, also where
        // only additive light was drawn (alpha 0).
        auto* p = reinterpret_cast<uint8_t*>(pixels.Data());
        for (size_t i = 0, n = size_t(d.Width()) * d.Height(); i < n; ++i, p += 4) {
            // Stored 100, 50, 0 has the brightest channel 100, so it becomes 255, 128, 0 with
            // alpha 100. Multiplied by alpha again that gives 100, 50, 0.
            const int m = std::max({p[0], p[1], p[2]});
            p[3] = uint8_t(m);
            if (m == 0 || m == 255) continue;
            for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::min(255, (p[k] * 255 + m / 2) / m));
        }
    } else {
        Unpremultiply(pixels);
    }
    // Made at the target's full size although only the drawn part is uploaded, so the same texture
    // coordinates fit both textures.
    if (!e.straight) {
        e.straight.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, e.width, e.height));
        if (!e.straight) return e.texture.get();
        SDL_SetTextureBlendMode(e.straight.get(), SDL_BLENDMODE_BLEND);
    }
    SDL_UpdateTexture(e.straight.get(), &rect, pixels.Data(), d.Width() * 4);
    // A new serial for the new pixels, so that scaled copies made from the earlier ones are not
    // found again.
    e.straightSerial = nextSerial_++;
    return e.straight.get();
}

// Reads a rectangle of the current target for a step that works on pixels. Whatever was put off, a
// kept screen or a skipped texture pass, has to be drawn first, or the read would see an older
// picture. Returns false for an empty rectangle, for a target whose scale is not 1 and when SDL
// cannot read.
bool SdlGraphicsDevice::ReadTargetPixels(const PixelRect& r, Image& out) {
    if (r.Empty()) return false;
    if (!currentTarget_ && keepScreen_) {
        // A step reads the screen: what was kept is drawn now, whole, and the rest of this
        // frame as it comes; the next frame is drawn whole too.
        keepScreen_ = false;
        shownValid_ = false;
        Letterbox box = CurrentLetterbox();
        scale_ = box.scale;
        offsetX_ = box.offsetX;
        offsetY_ = box.offsetY;
        // The scale and offsets are set first because ScreenItems works out bounds in window
        // pixels. The passes may be cleared only afterwards, as the drawing looks up their clear
        // colours. With keepScreen_ already off, later lists of this frame are drawn as they
        // arrive.
        DrawScreenPart(nullptr, ScreenItems());
        screenPasses_.clear();
    } else if (currentTarget_ && targetPending_ && skippedList_) {
        // The step works on this pass's pixels, not on what an earlier frame's step made.
        BindTarget(currentTarget_, pendingClear_, pendingColor_);
        for (const DrawCommand& c : skippedList_->Commands()) DrawCommandNow(c);
        skippedList_ = nullptr;
    }
    out = Image(r.Width(), r.Height());
    SDL_Rect rect{int(std::lround(r.x0 * scale_ + offsetX_)),
                  int(std::lround(r.y0 * scale_ + offsetY_)), 0, 0};
    if (scale_ != 1) {
        // A letterboxed window: the step works on the reference-size picture of the screen.
        return false;
    }
    rect.w = r.Width();
    rect.h = r.Height();
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA32, out.Data(), r.Width() * 4) !=
        0) {
        out = Image();
        return false;
    }
    return true;
}

// The counterpart of ReadTargetPixels: puts a picture of exactly the rectangle's size back in
// place. A picture of another size, or an empty rectangle, is ignored.
void SdlGraphicsDevice::WriteTargetPixels(const PixelRect& r, const Image& pixels) {
    if (r.Empty() || pixels.Width() != r.Width() || pixels.Height() != r.Height()) return;
    // Copied in as a picture over the rectangle, replacing what is there (the same on every
    // renderer, target or screen).
    const SDL_Rect rect{r.x0 + int(offsetX_), r.y0 + int(offsetY_), r.Width(), r.Height()};
    // The scratch texture is used again while it is large enough both ways, with src limiting the
    // copy to the part filled. One of 200 x 100 serves 150 x 80, while 100 x 150 makes a new one
    // of just that size.
    if (!postScratch_ || postScratchW_ < r.Width() || postScratchH_ < r.Height()) {
        postScratch_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, r.Width(), r.Height()));
        postScratchW_ = postScratch_ ? r.Width() : 0;
        postScratchH_ = postScratch_ ? r.Height() : 0;
        if (!postScratch_) return;
    }
    const SDL_Rect src{0, 0, r.Width(), r.Height()};
    SDL_UpdateTexture(postScratch_.get(), &src, pixels.Data(), r.Width() * 4);
    SDL_SetTextureBlendMode(postScratch_.get(), SDL_BLENDMODE_NONE);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, postScratch_.get(), &src, &rect);
}

namespace {

// Half size (rounded down, at least 1) by averaging 2 x 2 blocks, weighted by alpha so clear
// pixels do not darken the edges of what they surround.
Image Halve(const Image& src) {
    // An odd last column or row falls away: a width of 5 gives 2, made from columns 0 to 3.
    Image out(std::max(1, src.Width() / 2), std::max(1, src.Height() / 2));
    const auto* in = reinterpret_cast<const uint8_t*>(src.Data());
    auto* dst = reinterpret_cast<uint8_t*>(out.Data());
    for (int y = 0; y < out.Height(); ++y) {
        for (int x = 0; x < out.Width(); ++x) {
            float sum[4] = {0, 0, 0, 0};
            int n = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    // Clamping matters for a side that is 1 long: its only pixel is then read
                    // twice instead of one past the edge.
                    int sx = std::min(src.Width() - 1, x * 2 + dx),
                        sy = std::min(src.Height() - 1, y * 2 + dy);
                    const uint8_t* p = in + (size_t(sy) * src.Width() + sx) * 4;
                    float a = p[3];
                    // Weighted by alpha, one opaque red pixel beside three clear ones stays full
                    // red at alpha 64. A plain average would have darkened it to a quarter.
                    sum[0] += p[0] * a;
                    sum[1] += p[1] * a;
                    sum[2] += p[2] * a;
                    sum[3] += a;
                    ++n;
                }
            }
            uint8_t* q = dst + (size_t(y) * out.Width() + x) * 4;
            for (int k = 0; k < 3; ++k)
                q[k] = sum[3] > 0 ? uint8_t(std::lround(sum[k] / sum[3])) : 0;
            q[3] = uint8_t(std::lround(sum[3] / n));
        }
    }
    return out;
}

// Twice the signed area of the triangle the two vectors span. PickLevel divides one such value by
// another, so the factor of two cancels out.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

// Says how many times the picture should be halved before it is drawn. It compares the area of the
// command's first triangle in texels with its area in device pixels, and takes that ratio for the
// whole command. Level 0, the full picture, also covers missing indices and triangles without
// area.
int SdlGraphicsDevice::PickLevel(const DrawCommand& c, const Texture& texture) const {
    // Resolve keeps no halved copies of render textures, and averaging would soften the hard
    // pixels that point filtering is chosen for.
    if (texture.IsRenderTexture() || texture.Filter() == FilterMode::Point) return 0;
    if (c.indices.size() < 3) return 0;
    uint32_t i0 = c.indices[0], i1 = c.indices[1], i2 = c.indices[2];
    if (i0 >= c.vertices.size() || i1 >= c.vertices.size() || i2 >= c.vertices.size()) return 0;
    const Vertex &a = c.vertices[i0], &b = c.vertices[i1], &d = c.vertices[i2];
    float screen =
        std::fabs(Cross(b.position - a.position, d.position - a.position)) * scale_ * scale_;
    // Texture coordinates run from 0 to 1, so multiplying by width and height turns their area
    // into texels.
    float texels = std::fabs(Cross(b.uv - a.uv, d.uv - a.uv)) * float(texture.Width()) *
                   float(texture.Height());
    if (screen <= 0 || texels <= 0) return 0;
    float ratio = std::sqrt(texels / screen);  // texels per device pixel, along each side
    // Linear filtering blends up to ~1.5 texels per pixel well; the software renderer samples
    // the nearest texel, which looks best shrinking by less than 2 rather than enlarging.
    const float limit = software_ ? 2.0f : 1.5f;
    int level = 0;
    // 512 texels over 100 pixels is 5.12, then 2.56, then 1.28: level 2. 180 texels over 100
    // pixels is 1.8, which stays at level 0 with the software renderer but gives level 1 (0.9)
    // otherwise.
    while (ratio >= limit && level < 10) {
        ratio *= 0.5f;
        ++level;
    }
    return level;
}

// Turns an engine texture into the SDL texture to draw, uploading when its version has changed and
// making halved copies on demand. The serial names the exact pixels returned; 0 means they have no
// such name, and RenderGeometrySoftware then makes no scaled copies. Null means that there is
// nothing to draw from.
SDL_Texture* SdlGraphicsDevice::Resolve(const std::shared_ptr<const Texture>& texture, int level,
                                        bool additive, uint64_t* serial) {
    if (serial) *serial = 0;
    if (!texture) return nullptr;
    if (texture->IsRenderTexture()) {
        if (texture == currentTarget_) return nullptr;  // cannot sample the target being drawn
        const auto& rt = static_cast<const RenderTexture&>(*texture);
        SDL_Texture* target = TargetFor(rt, texture);
        // The live target can be redrawn under the same SDL texture, so its serial stays 0.
        if (!target || premultiplied_) return target;
        CachedTexture& entry = textures_[texture.get()];
        SDL_Texture* straight = StraightCopy(entry, rt, additive);
        // Only the converted copy has a serial; the fallbacks of StraightCopy return the target
        // itself.
        if (serial && straight == entry.straight.get()) *serial = entry.straightSerial;
        return straight;
    }
    CachedTexture& e = textures_[texture.get()];
    e.lastUsed = frame_;
    bool stale = e.source.expired() || e.source.lock() != texture;
    const Image& img = texture->GetImage();
    if (img.Empty()) return nullptr;
    if (!e.texture || stale || e.width != img.Width() || e.height != img.Height()) {
        e = CachedTexture{};
        e.source = texture;
        e.width = img.Width();
        e.height = img.Height();
        e.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STATIC, img.Width(), img.Height()));
        if (!e.texture) {
            LogWarning("Cannot make texture '" + texture->Name() + "': " + SDL_GetError());
            return nullptr;
        }
        e.version = 0;
    }
    // Changed pixels make every derived copy wrong. The halved ones are dropped here; the scaled
    // ones are keyed by the old serial, so they are no longer found and age out in SweepCaches.
    if (e.version != texture->Version()) {
        SDL_UpdateTexture(e.texture.get(), nullptr, img.Data(), img.Width() * 4);
        SDL_SetTextureScaleMode(e.texture.get(), texture->Filter() == FilterMode::Point
                                                     ? SDL_ScaleModeNearest
                                                     : SDL_ScaleModeLinear);
        e.version = texture->Version();
        e.smaller.clear();
        e.smallerSerials.clear();
        e.serial = nextSerial_++;
        ++stats_.textureUploads;
    }
    if (level <= 0 || (img.Width() == 1 && img.Height() == 1)) {
        if (serial) *serial = e.serial;
        return e.texture.get();
    }
    if (int(e.smaller.size()) < level) {
        // Halve from the full picture down to the wanted level, keeping every step.
        Image current = Halve(img);
        // smaller[0] is level 1. Only device copies are kept, so the halving starts again from the
        // full picture each time a deeper level is wanted: with level 1 present and level 3 asked
        // for, level 1 is computed but not uploaded, and levels 2 and 3 are added.
        for (int l = 1; l <= level; ++l) {
            if (l > int(e.smaller.size())) {
                SdlTexturePtr t(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                                  SDL_TEXTUREACCESS_STATIC, current.Width(),
                                                  current.Height()));
                if (!t) break;
                SDL_UpdateTexture(t.get(), nullptr, current.Data(), current.Width() * 4);
                SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
                e.smaller.push_back(std::move(t));
                e.smallerSerials.push_back(nextSerial_++);
                ++stats_.textureUploads;
            }
            // A single pixel cannot shrink further, so the list may end before the level asked
            // for.
            if (current.Width() == 1 && current.Height() == 1) break;
            if (l < level) current = Halve(current);
        }
    }
    // Not even the first halved copy could be made, so the full picture stands in.
    if (e.smaller.empty()) {
        if (serial) *serial = e.serial;
        return e.texture.get();
    }
    // Takes the deepest copy there is when the wanted level was not reached: level 5 with four
    // copies uses index 3, which is level 4.
    const size_t at = std::min<size_t>(size_t(level), e.smaller.size()) - 1;
    if (serial) *serial = e.smallerSerials[at];
    return e.smaller[at].get();
}

// Limits drawing to the target, to the command's own clip and, in a partial redraw, to the part
// being redrawn. Edges are rounded outwards, so a clip from 10.2 to 20.6 covers pixels 10 to 20.
// The result is remembered for RestoreClip.
void SdlGraphicsDevice::ApplyClip(const DrawCommand& c) {
    Vector2 size = currentTarget_
                       ? Vector2{float(currentTarget_->Width()), float(currentTarget_->Height())}
                       : Vector2{float(kRefW), float(kRefH)};
    Vector2 lo{0, 0}, hi = size;
    if (c.clip) {
        lo = {std::max(lo.x, c.clip->min.x), std::max(lo.y, c.clip->min.y)};
        hi = {std::min(hi.x, c.clip->max.x), std::min(hi.y, c.clip->max.y)};
    }
    Vector2 a = ToDevice(lo), b = ToDevice(hi);
    SDL_Rect r{int(std::floor(a.x)), int(std::floor(a.y)), 0, 0};
    r.w = std::max(0, int(std::ceil(b.x)) - r.x);
    r.h = std::max(0, int(std::ceil(b.y)) - r.y);
    // No overlap has to become a rectangle of size zero: a null clip would switch clipping off and
    // let the command draw everywhere.
    if (partClip_ && !SDL_IntersectRect(&r, &*partClip_, &r)) r = {0, 0, 0, 0};
    appliedClip_ = r;
    clipOn_ = true;
    SDL_RenderSetClipRect(renderer_, &r);
}

// Puts back the clip in force after something inside a command has switched the render target,
// which loses it. The rectangle is the last one recorded by ApplyClip or DrawScreenPart.
void SdlGraphicsDevice::RestoreClip() {
    SDL_RenderSetClipRect(renderer_, clipOn_ ? &appliedClip_ : nullptr);
}

// The step through which textured, plain and text commands reach SDL. It moves the vertices to
// device pixels, picks the blend mode for the source and target, and passes them to the shape
// pictures, the software path or SDL directly. premultipliedSource means that the texture is a
// render texture; ApplyClip must have run before.
void SdlGraphicsDevice::DrawTriangles(const DrawCommand& c, SDL_Texture* texture, float alphaScale,
                                      bool additive, bool premultipliedSource, uint64_t serial,
                                      std::optional<ShapeKey> shape) {
    if (c.vertices.empty()) return;
    const bool premultiply = premultipliedSource && premultiplied_ && !additive;
    const bool addStored = premultipliedSource && premultiplied_ && additive;
    vertexScratch_.clear();
    vertexScratch_.reserve(c.vertices.size());
    for (const Vertex& v : c.vertices) {
        Vector2 p = ToDevice(v.position);
        Color col = v.color;
        // The premultiplied modes do not multiply by alpha, so the tint has to carry it: white at
        // alpha 0.8 with alphaScale 0.5 becomes 0.4 in every channel. ToSdl applies alphaScale to
        // the alpha itself, which is why col.a is passed on unscaled.
        if (premultiply || addStored) {
            float a = col.a * alphaScale;
            col = {col.r * a, col.g * a, col.b * a, col.a};
        }
        vertexScratch_.push_back({{p.x, p.y}, ToSdl(col, alphaScale), {v.uv.x, v.uv.y}});
    }
    indexScratch_.assign(c.indices.begin(), c.indices.end());
    // Additive sources are settled first, since they add whatever the target. Straight colour
    // drawn into a render texture takes intoTargetMode_, which leaves the texture premultiplied
    // for its later use.
    SDL_BlendMode mode = addStored                          ? premultipliedAddMode_
                         : additive                         ? SDL_BLENDMODE_ADD
                         : premultiply                      ? premultipliedMode_
                         : currentTarget_ && premultiplied_ ? intoTargetMode_
                                                            : SDL_BLENDMODE_BLEND;
    if (texture) SDL_SetTextureBlendMode(texture, mode);
    // Geometry without a texture blends with the renderer's draw mode, not with a texture's, so
    // both are set.
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    // Stored pictures stand in for plain shapes under ordinary blending only. The callback puts
    // the clip back, as a change of render target would lose it.
    if (shape && !texture && shapes_ && mode == SDL_BLENDMODE_BLEND) {
        shapes_->Draw(shape->key, frame_, vertexScratch_, indexScratch_, shape->visible,
                      [this] { RestoreClip(); });
    } else if (software_) {
        RenderGeometrySoftware(texture, serial);
    } else {
        SDL_RenderGeometry(renderer_, texture, vertexScratch_.data(), int(vertexScratch_.size()),
                           indexScratch_.empty() ? nullptr : indexScratch_.data(),
                           int(indexScratch_.size()));
    }
    ++stats_.geometryCalls;
}

// SDL's software renderer draws pairs of triangles that make an axis-aligned rectangle of one
// colour as rectangle copies (SDL_SW_RenderGeometryRaw); this walks the triangles the same way,
// with the same calls, except that a copy SDL would scale is drawn 1:1 from a scaled copy.
void SdlGraphicsDevice::RenderGeometrySoftware(SDL_Texture* texture, uint64_t serial) {
    // DrawTriangles has filled both scratch vectors just before, and they must not change during
    // the walk.
    const std::vector<SDL_Vertex>& v = vertexScratch_;
    const std::vector<int>& idx = indexScratch_;
    const int n = int(v.size());
    const int count = int(idx.size());
    // The walk is for textures with a serial and whole triangles with valid indices, two at least,
    // as a rectangle takes a pair. Everything else goes to SDL in one call. The range check also
    // makes the lookups below sound and frees -1 as a marker.
    bool plain = !texture || serial == 0 || count < 6 || count % 3 != 0;
    for (int k = 0; !plain && k < count; ++k) plain = idx[size_t(k)] < 0 || idx[size_t(k)] >= n;
    if (plain) {
        SDL_RenderGeometry(renderer_, texture, v.data(), n, count ? idx.data() : nullptr, count);
        return;
    }
    int texW = 0, texH = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
    SDL_BlendMode savedMode = SDL_BLENDMODE_NONE;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    // Saved because the solid fill below changes the draw mode and colour, and put back at the
    // end.
    SDL_GetRenderDrawBlendMode(renderer_, &savedMode);
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    auto triangle = [&](const int(&t)[3]) {
        SDL_RenderGeometry(renderer_, texture, v.data(), n, t, 3);
    };
    auto same = [](const SDL_Color& p, const SDL_Color& q) {
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    };
    // Holds a triangle that waits for a partner, with -1 in front meaning none. Pairs are sought
    // among neighbours only, so the drawing order is kept.
    int prev[3] = {-1, -1, -1};
    for (int i = 0; i < count; i += 3) {
        const int k[3] = {idx[size_t(i)], idx[size_t(i) + 1], idx[size_t(i) + 2]};
        if (prev[0] == -1) {
            std::copy(k, k + 3, prev);
            continue;
        }
        int shared = 0;
        for (int p : prev) shared += (p == k[0] || p == k[1] || p == k[2]) ? 1 : 0;
        bool quad = shared == 2;
        int A = -1, B = -1, C = -1, C2 = -1;
        // Two shared corners may be the diagonal of a rectangle. With indices 0 1 2, 0 2 3 for
        // corners clockwise from the top left, A is 0, B is 2, C is 3 from the second triangle and
        // C2 is 1 from the first.
        if (quad) {
            auto x = [&](int j) { return v[size_t(j)].position.x; };
            auto y = [&](int j) { return v[size_t(j)].position.y; };
            // Top-left and bottom-right as SDL picks them, then the other corners.
            if (x(k[0]) <= x(k[1]) && y(k[0]) <= y(k[1]))
                A = (x(k[0]) <= x(k[2]) && y(k[0]) <= y(k[2])) ? k[0] : k[2];
            else
                A = (x(k[1]) <= x(k[2]) && y(k[1]) <= y(k[2])) ? k[1] : k[2];
            if (x(k[0]) >= x(k[1]) && y(k[0]) >= y(k[1]))
                B = (x(k[0]) >= x(k[2]) && y(k[0]) >= y(k[2])) ? k[0] : k[2];
            else
                B = (x(k[1]) >= x(k[2]) && y(k[1]) >= y(k[2])) ? k[1] : k[2];
            C = (k[0] != A && k[0] != B) ? k[0] : (k[1] != A && k[1] != B) ? k[1] : k[2];
            C2 = (prev[0] != A && prev[0] != B)   ? prev[0]
                 : (prev[1] != A && prev[1] != B) ? prev[1]
                                                  : prev[2];
            // The third corner must share one coordinate with A and the other with B. That holds
            // only for an upright right angle, so a rotated quad fails and is drawn as triangles.
            auto rect = [&](int third) {
                return (x(A) == x(third) && y(B) == y(third)) ||
                       (y(A) == y(third) && x(B) == x(third));
            };
            // One copy has a single tint, so all four corners must have the same colour.
            quad = rect(C) && rect(C2) && same(v[size_t(A)].color, v[size_t(B)].color) &&
                   same(v[size_t(A)].color, v[size_t(C)].color) &&
                   same(v[size_t(A)].color, v[size_t(C2)].color);
        }
        // The waiting triangle is drawn alone and the present one waits in its place, as it may
        // still pair with the next.
        if (!quad) {
            triangle(prev);
            std::copy(k, k + 3, prev);
            continue;
        }
        const SDL_Color col = v[size_t(k[0])].color;
        const SDL_FPoint uv0 = v[size_t(A)].tex_coord, uv1 = v[size_t(B)].tex_coord;
        // Texels are cut to whole numbers: coordinates 0.25 to 0.75 of a 64 wide texture give x 16
        // and width 32. A mirrored quad comes out with a negative width or height.
        SDL_Rect src{int(uv0.x * texW), int(uv0.y * texH), 0, 0};
        src.w = int(uv1.x * texW - src.x);
        src.h = int(uv1.y * texH - src.y);
        const SDL_FPoint p0 = v[size_t(A)].position, p1 = v[size_t(B)].position;
        const SDL_FRect dst{p0.x, p0.y, p1.x - p0.x, p1.y - p0.y};
        if (src.w != 0 && src.h != 0) {
            // Set before CopyRect, which takes the tint over from this texture onto the scaled
            // copy.
            SDL_SetTextureAlphaMod(texture, col.a);
            SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
            if (src.w > 0 && src.h > 0) {
                CopyRect(texture, serial, src, dst);
            } else {
                int flip = 0;
                // A negative size is turned into a flip: 0.75 to 0.25 of 64 texels is x 48, width
                // -32, which becomes x 16, width 32, flipped.
                if (src.w < 0) {
                    flip |= SDL_FLIP_HORIZONTAL;
                    src.w = -src.w;
                    src.x -= src.w;
                }
                if (src.h < 0) {
                    flip |= SDL_FLIP_VERTICAL;
                    src.h = -src.h;
                    src.y -= src.h;
                }
                SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr,
                                  SDL_RendererFlip(flip));
            }
        } else if (dst.w != 0 && dst.h != 0) {
            // The quad spans no whole texel in width or height, so there is nothing to copy and it
            // is filled with its vertex colour.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
            SDL_RenderFillRectF(renderer_, &dst);
        }
        // Both triangles are used up, so the next one starts a new pair.
        prev[0] = -1;
    }
    // The last triangle may have found no partner and must still be drawn.
    if (prev[0] != -1) triangle(prev);
    SDL_SetRenderDrawBlendMode(renderer_, savedMode);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
}

// The software renderer's rectangle copy (it truncates the destination to whole pixels): at
// another size than the source, from the scaled copy of that size.
void SdlGraphicsDevice::CopyRect(SDL_Texture* texture, uint64_t serial, const SDL_Rect& src,
                                 const SDL_FRect& dst) {
    // Cut down just as the renderer cuts the destination: 64 x 64 texels drawn at 40.7 x 40.2 use
    // a scaled copy of 40 x 40. At the source's own size, or below one pixel, no copy is made.
    const int w = int(dst.w), h = int(dst.h);
    SDL_Texture* scaled = (w != src.w || h != src.h) && w > 0 && h > 0
                              ? ScaledCopyOf(texture, serial, src, w, h)
                              : nullptr;
    // No copy was needed or none could be made, so SDL draws, scaling if it must.
    if (!scaled) {
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
        return;
    }
    // The scaled copy is stored without tint or blending and is shared between draws, so the
    // texture's present settings are carried over on each one.
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_SetTextureColorMod(scaled, r, g, b);
    SDL_SetTextureAlphaMod(scaled, a);
    SDL_SetTextureBlendMode(scaled, mode);
    const SDL_Rect whole{0, 0, w, h};
    SDL_RenderCopyF(renderer_, scaled, &whole, &dst);
}

size_t SdlGraphicsDevice::ScaledKeyHash::operator()(const ScaledKey& k) const {
    DrawDigest d;
    d.Add(k);
    return size_t(d.Result());
}

// Finds or makes a copy of part of a texture at the drawn size, so that repeated draws cost no
// scaling. Null sends the caller back to SDL's own scaling. The texture's tint and blend mode are
// unchanged on return.
SDL_Texture* SdlGraphicsDevice::ScaledCopyOf(SDL_Texture* texture, uint64_t serial,
                                             const SDL_Rect& src, int w, int h) {
    // Keyed by the serial and not by the SDL texture's address, so new pixels, or a new texture at
    // an old address, cannot find an old copy.
    const ScaledKey key{serial, src.x, src.y, src.w, src.h, w, h};
    if (auto it = scaled_.find(key); it != scaled_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture.get();
    }
    Uint32 format = 0;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    SdlTexturePtr copy(SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!copy) return nullptr;
    // Scaled as SDL scales for a copy (into a picture of the drawn size), without blending or
    // tint: those come when the copy is drawn.
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, copy.get());
    const SDL_Rect whole{0, 0, w, h};
    SDL_RenderCopy(renderer_, texture, &src, &whole);
    SDL_SetRenderTarget(renderer_, previous);
    // The command being drawn goes on after this, so the clip lost by switching targets is put
    // back.
    RestoreClip();
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(texture, mode);
    ++stats_.scaledCopiesMade;
    ScaledCopy& entry = scaled_[key];
    entry.texture = std::move(copy);
    // Equal stamps mark a copy used in one frame only, which SweepCaches drops first.
    entry.lastUsed = entry.madeFrame = frame_;
    entry.bytes = size_t(w) * size_t(h) * 4;
    scaledBytes_ += entry.bytes;
    return entry.texture.get();
}

// Finds or rasterises the text block of a command and works out its four corners in target
// coordinates. DrawText and CommandBounds both use it, so the damaged area matches what is drawn.
// The returned entry points into textCache_ and holds until it is erased, which for a placed block
// happens in SweepCaches at the end of the frame. Nothing is returned for empty or fully
// transparent text.
std::optional<SdlGraphicsDevice::PlacedText> SdlGraphicsDevice::PlaceText(const DrawCommand& c) {
    const TextRun& run = *c.text;
    if (!text_ || run.text.empty() || run.color.a <= 0) return std::nullopt;
    TextRasterizer::Request req;
    req.text = run.text;
    // A scaled label (a pop tween) is rasterised at about its drawn size, in steps of 1/16 so a
    // tween makes only a few cached blocks, and no resampling blurs or breaks the glyphs.
    const float zoom =
        run.scale == 1 ? 1.0f : std::clamp(std::ceil(run.scale * 16) / 16, 1.0f / 16, 4.0f);
    // A text whose size keeps changing (a tweened font size) snaps to a few pixels (at most ~3 %
    // off, made up by scaling the quad), so it is not rasterised again on every frame; a text
    // that keeps its size is rasterised at exactly that size.
    float wanted = std::max(1.0f, run.fontSize * scale_ * zoom);
    // The last rasterised size is remembered per string, not per label.
    SizeHistory& seen = sizeHistory_[run.text];
    const int exact = int(std::lround(wanted));
    // Only a change seen within two frames counts as a running resize; a text that comes back
    // later at another size starts fresh. Being placed twice in a frame, for bounds and for
    // drawing, changes nothing, as the size is the same.
    if (seen.px != 0 && seen.frame + 2 >= frame_ && seen.px != exact) seen.resizedFrame = frame_;
    seen.px = exact;
    seen.frame = frame_;
    // The text counts as resizing for 30 frames after its last change, so a tween that pauses
    // briefly does not go back and forth between snapped and exact sizes.
    const bool resizing = seen.resizedFrame + 30 >= frame_ && seen.resizedFrame != 0;
    // The step grows with the size: up to 32 it is 1, from there to 64 it is 2, and for 101 it is
    // 4, which gives a raster size of 100. Half a step is at most 1/32 of the size.
    float step = !resizing || wanted <= 32 ? 1.0f : std::exp2(std::floor(std::log2(wanted / 16)));
    req.pixelSize = std::max(1, int(std::lround(wanted / step) * step));
    // Unsnapped blocks land 1:1 on device pixels (crisp); snapped ones are scaled to fit.
    const float rasterScale =
        step > 1 && run.fontSize > 0 ? req.pixelSize / run.fontSize : scale_ * zoom;
    req.bold = run.bold;
    // The wrap width has to be in the pixels of the block: a box 200 wide at a raster scale of 2
    // wraps at 400. It is 0 when the run does not wrap or its box has no width.
    req.wrapWidth = run.wrap && run.boxSize.x > 0 ? run.boxSize.x * rasterScale : 0;
    // 0 is left, 1 centre and 2 right. The column goes to the rasteriser, for lines within the
    // block, and into the placing of the block below; the row serves only for placing.
    int col = 1;
    switch (run.align) {
        case TextAlign::TopLeft:
        case TextAlign::Left:
        case TextAlign::BottomLeft:
            col = 0;
            break;
        case TextAlign::TopRight:
        case TextAlign::Right:
        case TextAlign::BottomRight:
            col = 2;
            break;
        default:
            col = 1;
    }
    int row = 1;
    switch (run.align) {
        case TextAlign::TopLeft:
        case TextAlign::Top:
        case TextAlign::TopRight:
            row = 0;
            break;
        case TextAlign::BottomLeft:
        case TextAlign::Bottom:
        case TextAlign::BottomRight:
            row = 2;
            break;
        default:
            row = 1;
    }
    req.hAlign = col;
    // Opacity goes through the vertex colour, so fading a label costs no rasterising.
    req.color = ToSdl(run.color.WithAlpha(1));
    // An outline that was asked for is at least one pixel wide, where 0.3 would round to none.
    req.outline =
        run.outlineWidth > 0 ? std::max(1, int(std::lround(run.outlineWidth * rasterScale))) : 0;
    req.outlineColor = ToSdl(run.outlineColor);

    // Each request field that varies must be in the key, or two different blocks would share one
    // texture. The zero byte ends the text, so its last characters cannot run into the numbers.
    // The text colour's alpha is left out because it is fixed at 1 above.
    std::string key = req.text;
    key.push_back('\0');
    // Size, weight and column share one number: 24 pixels, bold and centred is 0x90000018.
    AppendKey(key, uint32_t(req.pixelSize) | (req.bold ? 0x80000000u : 0) | (uint32_t(col) << 28));
    AppendKey(key, uint32_t(std::lround(req.wrapWidth)));
    AppendKey(key,
              uint32_t(req.color.r) | uint32_t(req.color.g) << 8 | uint32_t(req.color.b) << 16);
    AppendKey(key, uint32_t(req.outline));
    AppendKey(key, uint32_t(req.outlineColor.r) | uint32_t(req.outlineColor.g) << 8 |
                       uint32_t(req.outlineColor.b) << 16 | uint32_t(req.outlineColor.a) << 24);
    // Looking up the key creates an empty entry if there is none, so each failure below erases it
    // again and the next call makes a new attempt.
    CachedText& entry = textCache_[key];
    if (!entry.texture) {
        SurfacePtr surface = text_->Rasterise(req);
        ++stats_.textRasterisations;
        if (!surface) {
            textCache_.erase(key);
            return std::nullopt;
        }
        entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
        if (!entry.texture) {
            textCache_.erase(key);
            return std::nullopt;
        }
        entry.serial = nextSerial_++;
        SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
        entry.width = surface->w;
        entry.height = surface->h;
        // Counted against kTextTexelBudget; EraseText takes the same amount off again.
        textTexels_ += size_t(entry.width) * size_t(entry.height);
    }
    entry.lastUsed = frame_;

    // Place the block in target pixels; the outline grows it on every side.
    const float inv = 1.0f / rasterScale;
    // Back in target units. Alignment uses the size without the outline, so adding an outline does
    // not shift the letters: a left edge at 10 with an outline of 2 puts the block at 8.
    const float outline = req.outline * inv;
    const float w = entry.width * inv, h = entry.height * inv;
    const float innerW = w - 2 * outline, innerH = h - 2 * outline;
    float x = col == 0   ? run.boxMin.x
              : col == 2 ? run.boxMin.x + run.boxSize.x - innerW
                         : run.boxMin.x + (run.boxSize.x - innerW) * 0.5f;
    float y = row == 0   ? run.boxMin.y
              : row == 2 ? run.boxMin.y + run.boxSize.y - innerH
                         : run.boxMin.y + (run.boxSize.y - innerH) * 0.5f;
    x -= outline;
    y -= outline;
    const bool plain = run.scale == 1 && run.rotationDegrees == 0;
    if (plain) {
        // Whole device pixels: the cached glyphs land 1:1 and stay sharp.
        Vector2 d = ToDevice({x, y});
        x = (std::round(d.x) - offsetX_) * inv;
        y = (std::round(d.y) - offsetY_) * inv;
    }
    Vector2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    if (!plain) {
        // Scale and rotation turn about the middle of the box, not of the text, so a label off to
        // one side swings round it. The corners so far have the unscaled size, because inv has
        // taken out the zoom used for rasterising; the run's scale is thus applied once.
        Vector2 centre = run.boxMin + run.boxSize * 0.5f;
        float rad = run.rotationDegrees * Mathf::Deg2Rad, cs = std::cos(rad), sn = std::sin(rad);
        for (Vector2& p : corners) {
            Vector2 d = (p - centre) * run.scale;
            p = centre + Vector2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
        }
    }
    PlacedText placed;
    placed.entry = &entry;
    std::copy(std::begin(corners), std::end(corners), placed.corners);
    placed.shadow = run.shadowOffset.x != 0 || run.shadowOffset.y != 0;
    return placed;
}

// Draws the placed block as a quad, with its corners and texture coordinates both clockwise from
// the top left. The clip must be set before, as DrawCommandNow does.
void SdlGraphicsDevice::DrawText(const DrawCommand& c) {
    std::optional<PlacedText> placed = PlaceText(c);
    if (!placed) return;
    const TextRun& run = *c.text;
    const Vector2(&corners)[4] = placed->corners;
    CachedText& entry = *placed->entry;
    DrawCommand quad;
    quad.indices = {0, 1, 2, 0, 2, 3};
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (placed->shadow) {
        for (int i = 0; i < 4; ++i) {
            quad.vertices.push_back({corners[i] + run.shadowOffset, run.shadowColor, uv[i]});
        }
        // The shadow is the same block tinted with the shadow's colour, drawn first so that it
        // lies underneath. The run's alpha goes to both quads, so they fade together.
        DrawTriangles(quad, entry.texture.get(), run.color.a, false, false, entry.serial);
        quad.vertices.clear();
    }
    // White leaves the block's colours as they are, since text and outline colour were rasterised
    // into it.
    for (int i = 0; i < 4; ++i) quad.vertices.push_back({corners[i], Color::White(), uv[i]});
    DrawTriangles(quad, entry.texture.get(), run.color.a, false, false, entry.serial);
}

// A list is stored for EndFrame, skipped because its texture already holds the result, or drawn
// now. Stored and skipped lists are kept as pointers, so the caller must leave them unchanged
// until the frame, or the pass, has ended.
void SdlGraphicsDevice::Draw(const DrawList& list) {
    if (!currentTarget_ && keepScreen_) {
        if (!screenPasses_.empty()) screenPasses_.back().lists.push_back(&list);
        return;
    }
    if (currentTarget_ && targetPending_) {
        // What the texture would hold after this pass; when it holds that already, nothing is
        // drawn. A pass that does not clear adds to what is there, so it always draws.
        CachedTexture& e = textures_[currentTarget_.get()];
        const bool clears = pendingClear_ == CameraClear::SolidColor;
        DrawDigest d;
        d.Add(pendingClear_);
        if (clears)
            d.Add(pendingColor_);
        else
            d.Add(e.contentHash);
        d.Add(ListDigest(list));
        const uint64_t content = d.Result();
        // A content hash of 0 stands for unknown contents and never matches. Owner and size are
        // compared too, because a hash left by another texture at this address says nothing about
        // this one.
        const bool holds =
            e.texture && e.target && e.contentHash != 0 && e.source.lock() == currentTarget_ &&
            e.width == currentTarget_->Width() && e.height == currentTarget_->Height();
        if (holds && e.contentHash == content) {
            skippedList_ = &list;
            ++stats_.targetsKept;
            return;
        }
        BindTarget(currentTarget_, pendingClear_, pendingColor_);
        // Looked up again and written only after BindTarget, which may have reset the entry and
        // its hash.
        textures_[currentTarget_.get()].contentHash = content;
    }
    for (const DrawCommand& c : list.Commands()) DrawCommandNow(c);
}

// Sums up a list so that equal digests mean equal pixels. Changes pass along a chain: when one
// render texture is drawn anew its content hash differs, and so does the digest of each list that
// shows it.
uint64_t SdlGraphicsDevice::ListDigest(const DrawList& list) const {
    DrawDigest d;
    for (const DrawCommand& c : list.Commands()) {
        d.AddCommand(c);
        // A render texture's pixels are known by what drew them.
        for (const auto* t : {c.texture.get(), c.blendTexture.get()}) {
            if (!t || !t->IsRenderTexture()) continue;
            auto it = textures_.find(t);
            d.Add(it == textures_.end() ? uint64_t(0) : it->second.contentHash);
        }
    }
    return d.Result();
}

// Carries out one command at once on the bound target: text through DrawText, the rest as
// triangles with up to two textures. shape names a stored picture that may replace a plain shape;
// callers outside the kept screen leave it empty.
void SdlGraphicsDevice::DrawCommandNow(const DrawCommand& c, const std::optional<ShapeKey>& shape) {
    if (c.text) {
        ApplyClip(c);
        DrawText(c);
        return;
    }
    // Textures first: making one may switch render targets, which resets the clip.
    uint64_t serial = 0, blendSerial = 0;
    SDL_Texture* tex =
        c.texture ? Resolve(c.texture, PickLevel(c, *c.texture), c.additive, &serial) : nullptr;
    if (c.texture && !tex) return;  // unusable texture: draw nothing rather than a solid box
    SDL_Texture* blend =
        c.blendTexture && c.blendAmount > 0
            ? Resolve(c.blendTexture, PickLevel(c, *c.blendTexture), false, &blendSerial)
            : nullptr;
    ApplyClip(c);
    if (c.blendTexture && c.blendAmount > 0) {
        // base at full weight then the blend texture over it: a cross-fade of opaque pictures.
        const bool texPremul = c.texture && c.texture->IsRenderTexture();
        // At a blend amount of 0.25 the base is drawn in full and the second texture over it at
        // alpha 0.25. From 1 upwards the base would be hidden, so it is left out.
        if (c.blendAmount < 1) DrawTriangles(c, tex, 1, c.additive, texPremul, serial);
        if (blend)
            DrawTriangles(c, blend, std::min(c.blendAmount, 1.0f), c.additive,
                          c.blendTexture->IsRenderTexture(), blendSerial);
        else
            DrawTriangles(c, tex, 1, c.additive, texPremul, serial);
        return;
    }
    DrawTriangles(c, tex, 1, c.additive, c.texture && c.texture->IsRenderTexture(), serial,
                  tex ? std::nullopt : shape);
}

// Decides whether a plain shape on the kept screen may be drawn from a stored picture, and under
// which key. It must have neither text nor textures, add no light and need more than two
// triangles, and its visible area must lie within the limits ShapePictures sets.
std::optional<SdlGraphicsDevice::ShapeKey> SdlGraphicsDevice::PictureKey(const DrawCommand& c,
                                                                         uint64_t commandDigest,
                                                                         const SDL_Rect& bounds) {
    if (!shapes_ || !shapePictures_ || !keepScreen_ || currentTarget_ || c.text || c.texture ||
        c.blendTexture || c.additive || c.indices.size() <= 6)
        return std::nullopt;  // a single rectangle SDL fills as such, cheaply
    ShapeKey shape;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const SDL_Rect window{0, 0, outW, outH};
    // Only the part inside the window counts, so a shape that is wholly outside gets no picture.
    if (!SDL_IntersectRect(&bounds, &window, &shape.visible)) return std::nullopt;
    const long long area = Area(shape.visible);
    if (area < ShapePictures::kMinPixels || area > ShapePictures::kMaxPixels) return std::nullopt;
    DrawDigest d;
    d.Add(commandDigest);
    // The same command at another window size or scale is another picture.
    d.Add(shape.visible);
    d.Add(scale_);
    d.Add(offsetX_);
    d.Add(offsetY_);
    shape.key = d.Result();
    return shape;
}

// ---- The kept screen: what changed since the frame the window shows, drawn again.

SDL_Rect SdlGraphicsDevice::CommandBounds(const DrawCommand& c) {
    // Starts inside out, so that a command without any points still has x1 below x0 and returns an
    // empty rectangle.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto add = [&](Vector2 p) {
        Vector2 d = ToDevice(p);
        x0 = std::min(x0, d.x);
        y0 = std::min(y0, d.y);
        x1 = std::max(x1, d.x);
        y1 = std::max(y1, d.y);
    };
    if (c.text) {
        // Placing a text rasterises it if needed and stamps its block as used, so a label that
        // stays on the screen keeps its block even when it is not redrawn.
        std::optional<PlacedText> placed = PlaceText(c);
        if (!placed) return {};
        for (const Vector2& p : placed->corners) {
            add(p);
            if (placed->shadow) add(p + c.text->shadowOffset);
        }
    } else {
        for (const Vertex& v : c.vertices) add(v.position);
    }
    if (x1 < x0) return {};
    // Whole pixels around it, with one to spare for the rasteriser's rounding.
    SDL_Rect r{int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, 0, 0};
    // Points from 10.3 to 20.7 give x 9 and width 14, that is pixels 9 to 22: one to spare on each
    // side.
    r.w = int(std::ceil(x1)) + 2 - r.x;
    r.h = int(std::ceil(y1)) + 2 - r.y;
    // Never beyond what the command's clip lets through (ApplyClip's rectangle).
    Vector2 lo{0, 0}, hi{float(kRefW), float(kRefH)};
    // Measured against the reference screen only, because just commands for the window come
    // through here.
    if (c.clip) {
        lo = {std::max(lo.x, c.clip->min.x), std::max(lo.y, c.clip->min.y)};
        hi = {std::min(hi.x, c.clip->max.x), std::min(hi.y, c.clip->max.y)};
    }
    Vector2 a = ToDevice(lo), b = ToDevice(hi);
    SDL_Rect clip{int(std::floor(a.x)), int(std::floor(a.y)), 0, 0};
    clip.w = std::max(0, int(std::ceil(b.x)) - clip.x);
    clip.h = std::max(0, int(std::ceil(b.y)) - clip.y);
    SDL_Rect out{};
    return SDL_IntersectRect(&r, &clip, &out) ? out : SDL_Rect{};
}

// Flattens the collected passes into one list of clears and commands in drawing order, each with a
// hash of what it draws and the window pixels it can touch. scale_ and the offsets must be those
// of the present window. The items point into the draw lists and hold for this frame only.
std::vector<SdlGraphicsDevice::ScreenItem> SdlGraphicsDevice::ScreenItems() {
    std::vector<ScreenItem> items;
    // One pixel wider and higher, to make up for the offsets being rounded down.
    const SDL_Rect screen{int(std::floor(offsetX_)), int(std::floor(offsetY_)),
                          int(std::ceil(kRefW * scale_)) + 1, int(std::ceil(kRefH * scale_)) + 1};
    for (size_t p = 0; p < screenPasses_.size(); ++p) {
        const ScreenPass& pass = screenPasses_[p];
        if (pass.clear == CameraClear::SolidColor) {
            DrawDigest d;
            d.Add(pass.clearColor);
            // A null command marks a clear. A new clear colour changes the hash, and the damage
            // then covers the whole reference screen.
            items.push_back({d.Result(), screen, nullptr, int(p), std::nullopt});
        }
        for (const DrawList* list : pass.lists) {
            for (const DrawCommand& c : list->Commands()) {
                DrawDigest d;
                d.AddCommand(c);
                for (const auto* t : {c.texture.get(), c.blendTexture.get()}) {
                    if (!t || !t->IsRenderTexture()) continue;
                    auto it = textures_.find(t);
                    d.Add(it == textures_.end() ? uint64_t(0) : it->second.contentHash);
                }
                // A shape about to be drawn from its picture for the first time is drawn
                // again, whole: its pixels differ from the direct fill by SDL's round-off.
                const SDL_Rect bounds = CommandBounds(c);
                // The key is taken from the digest before the next lines add to it. It must stay
                // the same once the picture exists, or the picture would never be found.
                std::optional<ShapeKey> shape = PictureKey(c, d.Result(), bounds);
                if (shape) {
                    d.Add(uint8_t(shapes_->FromPicture(shape->key, frame_) ? 1 : 0));
                    // Keeps the picture in use while its shape is on the screen, even if no redraw
                    // reaches it.
                    shapes_->Touch(shape->key, frame_);
                }
                ScreenItem item{d.Result(), bounds, &c, int(p), shape};
                // The bounds go into the hash last, so an item that would land on other pixels
                // counts as changed even if its command is the same.
                d.Add(item.bounds);
                item.hash = d.Result();
                items.push_back(item);
                // Still on the screen: its device copies stay (they are drawn when it is).
                for (const auto* t : {c.texture.get(), c.blendTexture.get()}) {
                    if (!t) continue;
                    if (auto it = textures_.find(t); it != textures_.end())
                        it->second.lastUsed = frame_;
                }
            }
        }
    }
    return items;
}

// The window pixels that differ between the frame shown and this one: the bounds of the items
// not in both, matched in draw order (a changed item may have moved a little in the order).
// Outside them, the same items draw in the same order, so the pixels there are unchanged.
std::vector<SDL_Rect> SdlGraphicsDevice::Damage(const std::vector<ScreenItem>& now) const {
    std::vector<SDL_Rect> parts;
    // Items off the screen or clipped away have empty bounds and add no damage.
    auto add = [&](const SDL_Rect& r) {
        if (r.w > 0 && r.h > 0) parts.push_back(r);
    };
    // Walks both frames side by side. From A B C to A X B C, the B is found one place further on,
    // so only X is damage. From A B C to A Y C neither B nor Y has a match, so the old and the new
    // place are both redrawn.
    size_t i = 0, j = 0;
    const size_t n = shown_.size(), m = now.size();
    while (i < n && j < m) {
        if (shown_[i].first == now[j].hash) {
            ++i;
            ++j;
            continue;
        }
        // m and n stand for not found. If both searches succeed, the shorter skip is taken, as it
        // leaves fewer items unmatched.
        size_t inNow = m, inShown = n;
        for (size_t k = j + 1; k < m && k <= j + kMatchWindow; ++k) {
            if (now[k].hash == shown_[i].first) {
                inNow = k;
                break;
            }
        }
        for (size_t k = i + 1; k < n && k <= i + kMatchWindow; ++k) {
            if (shown_[k].first == now[j].hash) {
                inShown = k;
                break;
            }
        }
        if (inNow < m && (inShown == n || inNow - j <= inShown - i)) {
            for (; j < inNow; ++j) add(now[j].bounds);  // new items
        } else if (inShown < n) {
            for (; i < inShown; ++i) add(shown_[i].second);  // items gone
        } else {
            add(shown_[i++].second);
            add(now[j++].bounds);
        }
    }
    // What is left in the old frame has gone from the screen, and what is left in the new one has
    // been added; one of the two loops is always empty.
    for (; i < n; ++i) add(shown_[i].second);
    for (; j < m; ++j) add(now[j].bounds);
    // Overlapping parts become one; then the closest merge until few are left.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t a = 0; a < parts.size() && !merged; ++a) {
            for (size_t b = a + 1; b < parts.size() && !merged; ++b) {
                // Grown by one pixel, so rectangles that merely touch are joined as well. A union
                // may reach further parts, so the search starts again after each merge.
                SDL_Rect x{parts[a].x - 1, parts[a].y - 1, parts[a].w + 2, parts[a].h + 2};
                if (!SDL_HasIntersection(&x, &parts[b])) continue;
                parts[a] = Union(parts[a], parts[b]);
                parts.erase(parts.begin() + long(b));
                merged = true;
            }
        }
    }
    while (parts.size() > kMaxScreenParts) {
        size_t bestA = 0, bestB = 1;
        long long best = -1;
        for (size_t a = 0; a < parts.size(); ++a) {
            for (size_t b = a + 1; b < parts.size(); ++b) {
                // The cost of a merge is the number of unchanged pixels it drags in: two 10 x 10
                // parts with a gap of 5 between them make 25 x 10, which is 50 more than they
                // cover.
                long long grow = Area(Union(parts[a], parts[b])) - Area(parts[a]) - Area(parts[b]);
                if (best < 0 || grow < best) {
                    best = grow;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        parts[bestA] = Union(parts[bestA], parts[bestB]);
        parts.erase(parts.begin() + long(bestB));
    }
    return parts;
}

// Draws the kept passes' items, all of the window (part null) or only inside part.
void SdlGraphicsDevice::DrawScreenPart(const SDL_Rect* part, const std::vector<ScreenItem>& items) {
    // Items are drawn in their original order even within a part, since blending depends on what
    // lies beneath. Before the call scale_ and the offsets must fit the window, and the passes
    // must still be there for their clear colours.
    SDL_SetRenderTarget(renderer_, nullptr);
    if (part) {
        // ApplyClip cuts every command down to this rectangle, so pixels outside the part are not
        // blended a second time.
        partClip_ = *part;
    } else {
        partClip_.reset();
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, kBarColor.r, kBarColor.g, kBarColor.b, 255);
        SDL_RenderClear(renderer_);
    }
    for (const ScreenItem& item : items) {
        // Bounds already include the rasteriser's spare pixel, so an item that misses the part
        // cannot change it.
        if (part && !SDL_HasIntersection(&item.bounds, part)) continue;
        if (item.command) {
            DrawCommandNow(*item.command, item.shape);
            continue;
        }
        SDL_Color c = ToSdl(screenPasses_[size_t(item.pass)].clearColor);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        // Recorded as well as set, so that RestoreClip knows about this clip just as it does about
        // those from ApplyClip.
        if (part) appliedClip_ = *part;
        clipOn_ = part != nullptr;
        SDL_RenderSetClipRect(renderer_, part);
        SDL_FRect r{offsetX_, offsetY_, kRefW * scale_, kRefH * scale_};
        SDL_RenderFillRectF(renderer_, &r);
    }
    // Left set, it would go on cutting down commands that are drawn directly later.
    partClip_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Draws the collected screen passes at the end of the frame. It compares their items with those of
// the frame shown and redraws the damaged parts, or everything when too much has changed or the
// window's pixels cannot be relied on. If nothing changed, nothing is drawn and the window keeps
// its picture.
void SdlGraphicsDevice::DrawKeptScreen() {
    SDL_SetRenderTarget(renderer_, nullptr);
    currentTarget_.reset();
    onScreen_ = true;
    Letterbox box = CurrentLetterbox();
    scale_ = box.scale;
    offsetX_ = box.offsetX;
    offsetY_ = box.offsetY;
    std::vector<ScreenItem> items = ScreenItems();
    // The old hashes describe the window only if the last frame was a kept one at the same output
    // size. After a resize the same items land on other pixels.
    const bool same =
        shownValid_ && partialRedraw_ && shownW_ == box.outputW && shownH_ == box.outputH;
    std::vector<SDL_Rect> parts;
    bool whole = !same;
    const uint64_t redrawnBefore = stats_.redrawnPixels;
    if (same) {
        parts = Damage(items);
        long long changed = 0;
        for (const SDL_Rect& r : parts) changed += Area(r);
        whole = changed > kWholeFrameShare * double(box.outputW) * double(box.outputH);
        if (!whole) {
            for (const SDL_Rect& r : parts) DrawScreenPart(&r, items);
            ++stats_.partialFrames;
            stats_.redrawnPixels += uint64_t(changed);
        }
    }
    if (whole) DrawScreenPart(nullptr, items);
    // What the cheap frames saved, now and then in the debug log.
    ++keptFrames_;
    if (!whole)
        keptShare_ += double(stats_.redrawnPixels - redrawnBefore) /
                      (double(box.outputW) * double(box.outputH));
    if (keptFrames_ == 300) {
        LogDebug("Graphics: " + std::to_string(stats_.partialFrames - partialBefore_) +
                 " of 300 frames drew only what changed, " +
                 std::to_string(int(std::lround(100 * keptShare_ / 300))) +
                 " % of the window on average; " + std::to_string(scaled_.size()) +
                 " scaled copies (" + std::to_string(scaledBytes_ >> 10) + " kB), " +
                 std::to_string(shapes_ ? shapes_->Count() : 0) + " shape pictures (" +
                 std::to_string((shapes_ ? shapes_->Bytes() : 0) >> 10) + " kB)");
        keptFrames_ = 0;
        keptShare_ = 0;
        partialBefore_ = stats_.partialFrames;
    }
    // Only hashes and bounds are kept for the comparison with the next frame; the commands belong
    // to lists that may be gone by then.
    shown_.clear();
    shown_.reserve(items.size());
    for (const ScreenItem& item : items) shown_.push_back({item.hash, item.bounds});
    shownValid_ = true;
    shownW_ = box.outputW;
    shownH_ = box.outputH;
}

// Render targets count as 0 bytes, and the texture budget in SweepCaches picks only entries above
// 0, which is what keeps them from being dropped there. A picture of 256 x 256 without halved
// copies counts as 262,144 bytes.
size_t SdlGraphicsDevice::CachedTexture::Bytes() const {
    if (!texture || target) return 0;
    size_t bytes = size_t(width) * size_t(height) * 4;
    // Each halved copy is a quarter of the one before: a third more in all, at most.
    return bytes + bytes * smaller.size() / 3;
}

size_t SdlGraphicsDevice::CachedTextureBytes() const {
    size_t bytes = 0;
    for (const auto& [key, e] : textures_) bytes += e.Bytes();
    return bytes;
}

// Runs once per frame, after the drawing, and trims each cache by age, by owner or by size. The
// byte and texel totals must be lowered with every entry removed, since the budget loops run on
// them.
void SdlGraphicsDevice::SweepCaches() {
    if (shapes_) shapes_->Sweep(frame_);
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        // Drawn in one frame only (a tween's size, a preview that changes every frame): gone
        // after that frame; kept ones go when not drawn for a while.
        const ScaledCopy& e = it->second;
        // A copy made in frame 100 survives that frame's sweep and goes in the next one if it was
        // not drawn again. One last drawn in frame 101, after being made in 100, stays until the
        // sweep of frame 702.
        if ((e.lastUsed == e.madeFrame && e.lastUsed < frame_) ||
            frame_ - e.lastUsed > kScaledKeepFrames) {
            scaledBytes_ -= it->second.bytes;
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
    while (scaledBytes_ > kScaledByteBudget) {
        auto oldest = LeastRecentlyUsed(scaled_, frame_);
        if (oldest == scaled_.end()) break;  // everything left was drawn this frame
        scaledBytes_ -= oldest->second.bytes;
        scaled_.erase(oldest);
    }
    size_t textureBytes = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // The cache holds its pictures weakly, so the device copy, a render target included, goes
        // at the end of the frame in which its owner was found gone.
        if (it->second.source.expired()) {
            it = textures_.erase(it);
        } else {
            textureBytes += it->second.Bytes();
            ++it;
        }
    }
    while (textureBytes > kTextureByteBudget) {
        auto oldest = LeastRecentlyUsed(textures_, frame_,
                                        [](const CachedTexture& e) { return e.Bytes() > 0; });
        if (oldest == textures_.end()) break;  // everything left was drawn this frame
        textureBytes -= oldest->second.Bytes();
        textures_.erase(oldest);
    }
    // The walk over all texts runs on every 60th frame only, so a block may outlive its limit a
    // little: last drawn in frame 70, it is 290 frames old in frame 360 and goes in frame 420.
    if (frame_ % 60 == 0) {
        for (auto it = sizeHistory_.begin(); it != sizeHistory_.end();) {
            it = frame_ - it->second.frame > 60 ? sizeHistory_.erase(it) : std::next(it);
        }
        for (auto it = textCache_.begin(); it != textCache_.end();) {
            it = frame_ - it->second.lastUsed > kTextKeepFrames ? EraseText(it) : std::next(it);
        }
    }
    // Checked every frame, unlike the ages above, because a burst of new blocks can pass the
    // budget at any time. The budget of 1,048,576 texels is 4 MiB at four bytes each.
    while (textTexels_ > kTextTexelBudget) {
        auto oldest = LeastRecentlyUsed(textCache_, frame_);
        if (oldest == textCache_.end()) break;  // everything left was drawn this frame
        EraseText(oldest);
    }
}

// The place for dropping a placed text block, so that textTexels_ stays in step with the cache.
// Returns the next entry, which lets a sweep go on while erasing.
std::unordered_map<std::string, SdlGraphicsDevice::CachedText>::iterator
SdlGraphicsDevice::EraseText(std::unordered_map<std::string, CachedText>::iterator it) {
    // Never takes off more than the total, as an unsigned count would wrap round to a huge value
    // and the budget loop would then empty the cache.
    textTexels_ -= std::min(textTexels_, size_t(it->second.width) * size_t(it->second.height));
    return textCache_.erase(it);
}

}  // namespace engine::sdl
