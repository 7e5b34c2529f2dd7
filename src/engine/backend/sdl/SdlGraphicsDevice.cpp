/*
 * Draws lists of triangles and text blocks through an SDL renderer, into a window or an in-memory
 * surface. A frame runs BeginFrame, then BeginTarget, Draw and EndTarget for each pass, then
 * EndFrame, which presents the picture and trims the caches. BeginTarget sets the scale and offset
 * that the drawing steps use to turn target coordinates into device pixels. Device textures are
 * made on first use and kept under the address of their source, with a weak reference to tell when
 * that source is gone; text blocks are kept under a key built from all that shapes them. Frame
 * numbers stamped on the entries decide what is dropped first.
 */
#include "engine/backend/sdl/SdlGraphicsDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Log.h"

namespace engine::sdl {

namespace {

// The size in pixels of the offscreen surface and of the capture target; a window shows the same
// picture scaled to fit.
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
// Fills the whole window at the start of a frame, so it stays visible just where the fitted
// picture does not reach.
const SDL_Color kBarColor{16, 16, 24, 255};

// Render textures hold premultiplied colour; images hold straight colour.
void Unpremultiply(Image& image) {
    // Each channel becomes c * 255 / alpha, rounded to nearest and capped at 255. A stored 64 at
    // alpha 128 gives (64 * 255 + 64) / 128 = 128.
    auto* p = reinterpret_cast<uint8_t*>(image.Data());
    for (size_t i = 0, n = size_t(image.Width()) * image.Height(); i < n; ++i, p += 4) {
        // Alpha 0 would divide by zero, and at alpha 255 the colour is the same in both forms.
        if (p[3] == 0 || p[3] == 255) continue;
        for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::min(255, (p[k] * 255 + p[3] / 2) / p[3]));
    }
}

// Clamping comes before the conversion because a float outside the byte's range must not reach the
// cast. 0.5 gives 127.5, which rounds to 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The alpha scale touches alpha alone; the product is clamped with the rest, so a scale above 1
// cannot wrap round.
SDL_Color ToSdl(Color c, float alphaScale = 1) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a * alphaScale)};
}

// Adds the four raw bytes of the value, zero bytes included. The result is good as a map key in
// memory, not as printable text.
void AppendKey(std::string& key, uint32_t v) {
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
}

}  // namespace

// Tries an accelerated renderer first and falls back to the software one, so null comes back just
// when neither can be made. With software set, the first attempt is skipped. From the moment
// renderer_ is assigned the device owns the renderer and destroys it; the window stays the
// caller's.
std::unique_ptr<SdlGraphicsDevice> SdlGraphicsDevice::CreateForWindow(
    SDL_Window* window, bool vsync, std::shared_ptr<TextRasterizer> text, std::string* error,
    bool software) {
    // Render textures and screenshots need a renderer that can draw into textures, hence the
    // target flag in both attempts.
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
    // Ask the renderer that was really made: the fallback may have been taken although the caller
    // did not ask for software. PickLevel chooses its shrinking limit by this flag.
    d->software_ = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // Needs renderer_ in place, and must run before the log line below, which reports the result.
    d->DetectPremultiplied();
    Log(std::string("Graphics: ") + (SDL_GetRendererInfo(r, &info) == 0 ? info.name : "unknown") +
        " renderer" + (d->premultiplied_ ? "" : " (render textures drawn from copies)"));
    return d;
}

// Makes a device that draws into its own surface of the reference size, with no window. The device
// takes over both the surface and the renderer on success; on failure nothing is kept and the
// error text, if asked for, says which step failed.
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
        // No device owns the surface yet, so it has to be freed here.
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

// Builds the three blend modes for premultiplied colour and tries each on a one-pixel texture. If
// the renderer refuses one of them, premultiplied_ is false and render textures are shown through
// StraightCopy instead.
void SdlGraphicsDevice::DetectPremultiplied() {
    // For straight colour drawn into a render texture: colour is multiplied by alpha on the way
    // in, alpha is added at full weight. White at alpha 0.5 over a clear target leaves colour 0.5
    // and alpha 0.5, which is premultiplied.
    intoTargetMode_ = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // For showing a render texture: its colour already contains alpha, so it goes in at full
    // weight. Multiplying it again would darken soft edges.
    premultipliedMode_ = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Adds the stored colour and leaves the alpha of the destination as it was, so light does not
    // make a clear target more opaque.
    premultipliedAddMode_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE,
                                                       SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                                       SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    SdlTexturePtr probe(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1));
    // SDL returns 0 for a mode the renderer supports. The last test covers drawing without a
    // texture, which takes its mode from the renderer.
    premultiplied_ = probe && SDL_SetTextureBlendMode(probe.get(), intoTargetMode_) == 0 &&
                     SDL_SetTextureBlendMode(probe.get(), premultipliedMode_) == 0 &&
                     SDL_SetTextureBlendMode(probe.get(), premultipliedAddMode_) == 0 &&
                     SDL_SetRenderDrawBlendMode(renderer_, intoTargetMode_) == 0;
    // The probe above may have left a custom mode set on the renderer.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlGraphicsDevice::~SdlGraphicsDevice() {
    // Textures belong to the renderer: free them first.
    textures_.clear();
    textCache_.clear();
    captureTarget_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    // Set just for an offscreen device. The renderer draws into this memory, so the surface goes
    // after it.
    if (surface_) SDL_FreeSurface(surface_);
}

// Reads the flags of the renderer in use rather than what was asked for at creation, since the
// fallback renderer is made without asking for vsync.
bool SdlGraphicsDevice::VSynced() const {
    SDL_RendererInfo info;
    return !offscreen_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

SdlGraphicsDevice::Letterbox SdlGraphicsDevice::CurrentLetterbox() const {
    Letterbox box;
    if (offscreen_) {
        box.outputW = kRefW;
        box.outputH = kRefH;
        return box;
    }
    // Zeros stay in place if the query fails, and Fit then returns early without dividing or
    // scaling.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Fit(w, h);
}

// Takes the largest scale at which the whole reference picture fits. In a window wider than the
// picture's shape the height decides, and the bars stand left and right; in a taller one they lie
// above and below. A window without area keeps the default scale and offsets.
SdlGraphicsDevice::Letterbox SdlGraphicsDevice::Fit(int outputW, int outputH) {
    Letterbox box;
    box.outputW = outputW;
    box.outputH = outputH;
    if (outputW <= 0 || outputH <= 0) return box;
    box.scale = std::min(outputW / float(kRefW), outputH / float(kRefH));
    // Rounding down puts the picture's edge on a whole device pixel: 101 spare pixels give an
    // offset of 50, with 51 left on the far side.
    box.offsetX = std::floor((outputW - kRefW * box.scale) * 0.5f);
    box.offsetY = std::floor((outputH - kRefH * box.scale) * 0.5f);
    return box;
}

// Tells whether the picture described by this digest still has to be drawn. It remembers the
// digest as it answers, so a second call with the same value gets false: ask once per frame, and
// draw when the answer is true. Offscreen devices and pending screenshots get a frame even if
// nothing changed.
bool SdlGraphicsDevice::WantsFrame(uint64_t digest) {
    if (offscreen_ || captureRequested_ || lastDigest_ != digest) {
        lastDigest_ = digest;
        return true;
    }
    return false;
}

// Must come before the first pass of a frame: it advances the frame number that the caches stamp
// on their entries, and in a window it paints over everything.
void SdlGraphicsDevice::BeginFrame() {
    ++frame_;
    // The request is taken over once, here. One that arrives while the frame is being drawn waits
    // for the next frame, so a capture covers a whole frame.
    capturing_ = captureRequested_;
    captureRequested_ = false;
    if (capturing_ && !offscreen_ && !captureTarget_) {
        captureTarget_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                               SDL_TEXTUREACCESS_TARGET, kRefW, kRefH));
        if (!captureTarget_) {
            LogWarning(std::string("Screenshot: cannot make a capture target: ") + SDL_GetError());
            // Without a target the frame is drawn straight to the window as usual, and this
            // request ends without a picture.
            capturing_ = false;
        }
    }
    // The picture covers just its fitted rectangle, so the bars around it have to be painted by
    // clearing the entire window first.
    if (!offscreen_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, kBarColor.r, kBarColor.g, kBarColor.b, 255);
        SDL_RenderClear(renderer_);
    }
}

void SdlGraphicsDevice::EndFrame() {
    // Kept because capturing_ is cleared below, before the target can be released.
    const bool captured = capturing_;
    if (capturing_) {
        capture_ = Image(kRefW, kRefH);
        // SDL reads from whatever target is bound, and the last pass may have left another one.
        SDL_SetRenderTarget(renderer_, offscreen_ ? nullptr : captureTarget_.get());
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, capture_.Data(),
                                 kRefW * 4) != 0) {
            LogWarning(std::string("Screenshot: cannot read the screen: ") + SDL_GetError());
            capture_ = Image();
        } else {
            // The screen has no transparency; blending round-off must not leave holes in a PNG.
            uint32_t* p = capture_.Data();
            for (size_t i = 0, n = size_t(kRefW) * kRefH; i < n; ++i) p[i] |= 0xFF000000u;
        }
        if (!offscreen_) {
            // Show the captured frame in the window as usual.
            SDL_SetRenderTarget(renderer_, nullptr);
            Letterbox box = CurrentLetterbox();
            SDL_FRect dst{box.offsetX, box.offsetY, kRefW * box.scale, kRefH * box.scale};
            // A plain copy: the captured picture replaces what is under it, whatever alpha it
            // holds.
            SDL_SetTextureBlendMode(captureTarget_.get(), SDL_BLENDMODE_NONE);
            SDL_RenderCopyF(renderer_, captureTarget_.get(), nullptr, &dst);
        }
        capturing_ = false;
    }
    SDL_RenderPresent(renderer_);
    ++presented_;
    // Screenshots are rare: the screen-size target is made again for the next one.
    if (captured) captureTarget_.reset();
    // Runs after presenting, when no draw call of this frame can still need a cached texture.
    SweepCaches();
}

// Binds where the next Draw calls go and sets the matching scale and offset. A null target means
// the screen, which is the surface, the capture target or the window. Without a solid-colour
// clear, earlier content stays, so later passes can draw on top.
void SdlGraphicsDevice::BeginTarget(const RenderTexturePtr& target, CameraClear clear,
                                    Color clearColor) {
    currentTarget_ = target;
    onScreen_ = !target;
    if (target) {
        SDL_SetRenderTarget(renderer_, TargetFor(*target, target));
        // Marks the straight copy as out of date; StraightCopy reads the target again when it is
        // next shown.
        textures_[target.get()].drawnInto = true;
        // Render textures are addressed in their own pixels, one to one.
        scale_ = 1;
        offsetX_ = offsetY_ = 0;
    } else if (offscreen_ || capturing_) {
        // A captured frame is drawn at the reference size whatever the window's size; EndFrame
        // then scales it into the window.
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
        if (target) {
            // Render textures store premultiplied colour, and the clear must match: red at alpha
            // 0.5 is stored as red 0.5, alpha 0.5.
            clearColor = {clearColor.r * clearColor.a, clearColor.g * clearColor.a,
                          clearColor.b * clearColor.a, clearColor.a};
        }
        SDL_Color c = ToSdl(clearColor);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        // Fills must replace what is there. With blending on, a fill of alpha 0 would change
        // nothing.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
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
            // Fills the picture's rectangle alone. SDL_RenderClear ignores the clip and would
            // paint over the bars as well.
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_FRect r{offsetX_, offsetY_, kRefW * scale_, kRefH * scale_};
            SDL_RenderFillRectF(renderer_, &r);
        }
    }
}

// Closes the pass begun by BeginTarget. With readBack the pixels are copied into the render
// texture object while the target is still bound; this waits for the renderer to finish, so it
// costs time. It has no effect for the screen.
void SdlGraphicsDevice::EndTarget(bool readBack) {
    if (readBack && currentTarget_) {
        Image pixels(currentTarget_->Width(), currentTarget_->Height());
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.Data(),
                                 pixels.Width() * 4) == 0) {
            // The stored picture is handled like other images, which hold straight colour.
            Unpremultiply(pixels);
            currentTarget_->StoreReadback(std::move(pixels));
        } else {
            LogWarning(std::string("Render texture read-back failed: ") + SDL_GetError());
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // From here Resolve may sample this render texture again; it refuses while the texture is the
    // current target.
    currentTarget_.reset();
}

// Returns the device texture behind a render texture, making it when there is none or the size has
// changed. The old content is lost in that case. Gives null for an empty size or when SDL cannot
// make the texture.
SDL_Texture* SdlGraphicsDevice::TargetFor(const RenderTexture& rt,
                                          const std::shared_ptr<const Texture>& owner) {
    CachedTexture& e = textures_[&rt];
    // The map key is an address, which a new object can get after the old one is freed. Comparing
    // the weak reference with the owner tells the two apart.
    bool stale = e.source.expired() || e.source.lock() != owner;
    if (!e.texture || stale || e.width != rt.Width() || e.height != rt.Height()) {
        // Resetting the whole entry also drops the straight copy, which belonged to the old
        // texture.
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
        // A new target texture has undefined content, so it is cleared to transparent. This can
        // happen in the middle of a pass, so the target bound before is put back.
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, e.texture.get());
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        SDL_SetRenderTarget(renderer_, previous);
    }
    return e.texture.get();
}

// For renderers without the premultiplied modes: reads the target back, turns it into straight
// colour and uploads it to a second texture that the ordinary blend modes can draw. Reading back
// is slow, so the copy is kept until the target is drawn into again.
SDL_Texture* SdlGraphicsDevice::StraightCopy(CachedTexture& e, const RenderTexture& rt,
                                             bool additive) {
    // One copy serves both ways of drawing, and they need different pixels, so a change between
    // additive and normal use makes it again.
    if (e.straight && !e.drawnInto && e.straightAdditive == additive) return e.straight.get();
    // Only the part drawn into holds anything; it is all that is shown (ui::UITexture).
    const PixelRect d = rt.DrawnRect();
    e.drawnInto = false;
    e.straightAdditive = additive;
    if (d.Empty()) return e.straight ? e.straight.get() : e.texture.get();
    Image pixels(d.Width(), d.Height());
    SDL_Rect rect{d.x0, d.y0, d.Width(), d.Height()};
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, e.texture.get());
    bool read = SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA32, pixels.Data(),
                                     d.Width() * 4) == 0;
    SDL_SetRenderTarget(renderer_, previous);
    // Better the premultiplied picture, a little dark at soft edges, than none.
    if (!read) return e.texture.get();
    if (additive) {
        // Added as stored: with alpha = the brightest channel and the colour divided by it,
        // the renderer's "colour times alpha" adds back exactly the stored colour, also where
        // only additive light was drawn (alpha 0).
        auto* p = reinterpret_cast<uint8_t*>(pixels.Data());
        // A stored (100, 50, 0) has m = 100 and becomes (255, 128, 0) with alpha 100; multiplied
        // out while drawing, that gives 100, 50 and 0 again.
        for (size_t i = 0, n = size_t(d.Width()) * d.Height(); i < n; ++i, p += 4) {
            const int m = std::max({p[0], p[1], p[2]});
            p[3] = uint8_t(m);
            // Black adds nothing and must not divide by zero; at 255 the colour stays as it is.
            if (m == 0 || m == 255) continue;
            for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::min(255, (p[k] * 255 + m / 2) / m));
        }
    } else {
        Unpremultiply(pixels);
    }
    if (!e.straight) {
        e.straight.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, e.width, e.height));
        if (!e.straight) return e.texture.get();
        SDL_SetTextureBlendMode(e.straight.get(), SDL_BLENDMODE_BLEND);
    }
    // The copy has the full size of the target although just this rectangle is filled, so the same
    // uv coordinates fit both textures.
    SDL_UpdateTexture(e.straight.get(), &rect, pixels.Data(), d.Width() * 4);
    return e.straight.get();
}

// Copies a rectangle of the bound target, as stored, so pixels of a render texture come out
// premultiplied. Call it between BeginTarget and EndTarget, and go by the return value, not by
// whether out has a size. It refuses a scaled window, where one picture pixel is not one device
// pixel.
bool SdlGraphicsDevice::ReadTargetPixels(const PixelRect& r, Image& out) {
    if (r.Empty()) return false;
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

// The counterpart of ReadTargetPixels: puts pixels back into the bound target with the offset but
// no scale. The picture must have exactly the size of the rectangle; otherwise nothing is written.
void SdlGraphicsDevice::WriteTargetPixels(const PixelRect& r, const Image& pixels) {
    if (r.Empty() || pixels.Width() != r.Width() || pixels.Height() != r.Height()) return;
    // Copied in as a picture over the rectangle, replacing what is there (the same on every
    // renderer, target or screen).
    const SDL_Rect rect{r.x0 + int(offsetX_), r.y0 + int(offsetY_), r.Width(), r.Height()};
    // The scratch texture is reused while the rectangle fits in both directions. When it does not,
    // the new one gets this rectangle's size: 200 x 50 asked to hold 100 x 80 becomes 100 x 80.
    if (!postScratch_ || postScratchW_ < r.Width() || postScratchH_ < r.Height()) {
        postScratch_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, r.Width(), r.Height()));
        postScratchW_ = postScratch_ ? r.Width() : 0;
        postScratchH_ = postScratch_ ? r.Height() : 0;
        if (!postScratch_) return;
    }
    // The scratch may be larger than needed, so just its top left corner is filled and drawn.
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
    // An odd size loses its last row or column: 5 pixels become 2, made from the first 4.
    Image out(std::max(1, src.Width() / 2), std::max(1, src.Height() / 2));
    const auto* in = reinterpret_cast<const uint8_t*>(src.Data());
    auto* dst = reinterpret_cast<uint8_t*>(out.Data());
    for (int y = 0; y < out.Height(); ++y) {
        for (int x = 0; x < out.Width(); ++x) {
            float sum[4] = {0, 0, 0, 0};
            int n = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    // The limit matters for a picture one pixel wide or high, where the same pixel
                    // is then taken twice.
                    int sx = std::min(src.Width() - 1, x * 2 + dx),
                        sy = std::min(src.Height() - 1, y * 2 + dy);
                    const uint8_t* p = in + (size_t(sy) * src.Width() + sx) * 4;
                    float a = p[3];
                    sum[0] += p[0] * a;
                    sum[1] += p[1] * a;
                    sum[2] += p[2] * a;
                    sum[3] += a;
                    ++n;
                }
            }
            uint8_t* q = dst + (size_t(y) * out.Width() + x) * 4;
            // One opaque red pixel among three clear ones gives full red at alpha 255 / 4, rounded
            // to 64. Four clear pixels have no weight to divide by and give 0.
            for (int k = 0; k < 3; ++k)
                q[k] = sum[3] > 0 ? uint8_t(std::lround(sum[k] / sum[3])) : 0;
            q[3] = uint8_t(std::lround(sum[3] / n));
        }
    }
    return out;
}

// The signed area of the parallelogram spanned by two vectors, twice that of the triangle.
// PickLevel divides one such area by another, so the factor of two cancels out.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

// Chooses how many times the picture should be halved before drawing, 0 meaning full size. The
// first triangle stands for the whole command, by comparing the area it covers in texels with the
// area it covers in device pixels.
int SdlGraphicsDevice::PickLevel(const DrawCommand& c, const Texture& texture) const {
    // Render textures have no halved copies, and point filtering is meant to show the original
    // texels.
    if (texture.IsRenderTexture() || texture.Filter() == FilterMode::Point) return 0;
    if (c.indices.size() < 3) return 0;
    uint32_t i0 = c.indices[0], i1 = c.indices[1], i2 = c.indices[2];
    if (i0 >= c.vertices.size() || i1 >= c.vertices.size() || i2 >= c.vertices.size()) return 0;
    const Vertex &a = c.vertices[i0], &b = c.vertices[i1], &d = c.vertices[i2];
    // An area grows with the square of the scale, hence the two factors.
    float screen =
        std::fabs(Cross(b.position - a.position, d.position - a.position)) * scale_ * scale_;
    float texels = std::fabs(Cross(b.uv - a.uv, d.uv - a.uv)) * float(texture.Width()) *
                   float(texture.Height());
    if (screen <= 0 || texels <= 0) return 0;
    float ratio = std::sqrt(texels / screen);  // texels per device pixel, along each side
    // Linear filtering blends up to ~1.5 texels per pixel well; the software renderer samples
    // the nearest texel, which looks best shrinking by less than 2 rather than enlarging.
    const float limit = software_ ? 2.0f : 1.5f;
    int level = 0;
    // 256 texels over 64 pixels give a ratio of 4, which falls to 2 and then 1: level 2 under both
    // limits. A ratio of 1.6 gives level 1 with linear filtering but 0 in software.
    while (ratio >= limit && level < 10) {
        ratio *= 0.5f;
        ++level;
    }
    return level;
}

// Turns an engine texture into the SDL texture to draw with, creating and uploading as needed.
// Null means it cannot be drawn now. The pointer belongs to the cache, so use it within the pass
// and do not keep it across frames.
SDL_Texture* SdlGraphicsDevice::Resolve(const std::shared_ptr<const Texture>& texture, int level,
                                        bool additive) {
    if (!texture) return nullptr;
    if (texture->IsRenderTexture()) {
        // Reading from and writing to the same texture has no defined result.
        if (texture == currentTarget_) return nullptr;  // cannot sample the target being drawn
        const auto& rt = static_cast<const RenderTexture&>(*texture);
        SDL_Texture* target = TargetFor(rt, texture);
        if (!target || premultiplied_) return target;
        return StraightCopy(textures_[texture.get()], rt, additive);
    }
    CachedTexture& e = textures_[texture.get()];
    e.lastUsed = frame_;
    bool stale = e.source.expired() || e.source.lock() != texture;
    const Image& img = texture->GetImage();
    // Tested before the size check, so that no device texture of zero size is asked for.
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
    // A new version uploads into the same device texture. The halved copies came from the old
    // pixels, so they go too and are made again when wanted. The filter is applied here as well,
    // together with the upload.
    if (e.version != texture->Version()) {
        SDL_UpdateTexture(e.texture.get(), nullptr, img.Data(), img.Width() * 4);
        SDL_SetTextureScaleMode(e.texture.get(), texture->Filter() == FilterMode::Point
                                                     ? SDL_ScaleModeNearest
                                                     : SDL_ScaleModeLinear);
        e.version = texture->Version();
        e.smaller.clear();
        ++stats_.textureUploads;
    }
    if (level <= 0 || (img.Width() == 1 && img.Height() == 1)) return e.texture.get();
    if (int(e.smaller.size()) < level) {
        // Halve from the full picture down to the wanted level, keeping every step.
        Image current = Halve(img);
        // Level l lives at index l - 1. Levels already there are computed again as a step towards
        // the smaller ones but not uploaded twice.
        for (int l = 1; l <= level; ++l) {
            if (l > int(e.smaller.size())) {
                SdlTexturePtr t(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                                  SDL_TEXTUREACCESS_STATIC, current.Width(),
                                                  current.Height()));
                if (!t) break;
                SDL_UpdateTexture(t.get(), nullptr, current.Data(), current.Width() * 4);
                SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
                e.smaller.push_back(std::move(t));
                ++stats_.textureUploads;
            }
            if (current.Width() == 1 && current.Height() == 1) break;
            if (l < level) current = Halve(current);
        }
    }
    if (e.smaller.empty()) return e.texture.get();
    // An 8 x 8 picture asked for level 5 has copies of 4, 2 and 1 pixels, so the smallest, at
    // index 2, is used.
    return e.smaller[std::min<size_t>(size_t(level), e.smaller.size()) - 1].get();
}

// Limits drawing to the command's clip rectangle within the target. A command without one is still
// cut at the edges of the picture, which keeps shapes out of the letterbox bars.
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
    // Rounds outwards so partly covered pixels stay: device edges 10.4 and 20.2 give x = 10 and a
    // width of 21 - 10 = 11. Edges that cross give a size of 0, not a negative one.
    SDL_Rect r{int(std::floor(a.x)), int(std::floor(a.y)), 0, 0};
    r.w = std::max(0, int(std::ceil(b.x)) - r.x);
    r.h = std::max(0, int(std::ceil(b.y)) - r.y);
    SDL_RenderSetClipRect(renderer_, &r);
}

// Sends one command to SDL, picking the blend mode from three things: whether it adds light,
// whether the source is a render texture and whether a render texture is being drawn into.
// alphaScale fades the whole command without a change to its vertices.
void SdlGraphicsDevice::DrawTriangles(const DrawCommand& c, SDL_Texture* texture, float alphaScale,
                                      bool additive, bool premultipliedSource) {
    if (c.vertices.empty()) return;
    // Both flags need the custom modes. Without them Resolve has handed over a straight copy,
    // which the ordinary modes draw correctly.
    const bool premultiply = premultipliedSource && premultiplied_ && !additive;
    const bool addStored = premultipliedSource && premultiplied_ && additive;
    vertexScratch_.clear();
    vertexScratch_.reserve(c.vertices.size());
    for (const Vertex& v : c.vertices) {
        Vector2 p = ToDevice(v.position);
        Color col = v.color;
        if (premultiply || addStored) {
            // The premultiplied modes do not multiply colour by alpha, so the tint has to carry
            // it: white at alpha 0.5 becomes 0.5 in all three channels. Alpha itself is left alone
            // because ToSdl scales it below.
            float a = col.a * alphaScale;
            col = {col.r * a, col.g * a, col.b * a, col.a};
        }
        vertexScratch_.push_back({{p.x, p.y}, ToSdl(col, alphaScale), {v.uv.x, v.uv.y}});
    }
    indexScratch_.assign(c.indices.begin(), c.indices.end());
    // The order matters: additive render textures are caught first, so the plain additive case is
    // left with straight colour.
    SDL_BlendMode mode = addStored                          ? premultipliedAddMode_
                         : additive                         ? SDL_BLENDMODE_ADD
                         : premultiply                      ? premultipliedMode_
                         : currentTarget_ && premultiplied_ ? intoTargetMode_
                                                            : SDL_BLENDMODE_BLEND;
    if (texture) SDL_SetTextureBlendMode(texture, mode);
    // Geometry without a texture takes its blend mode from the renderer, so both are set.
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    // With no index list SDL takes the vertices three by three in order.
    SDL_RenderGeometry(renderer_, texture, vertexScratch_.data(), int(vertexScratch_.size()),
                       indexScratch_.empty() ? nullptr : indexScratch_.data(),
                       int(indexScratch_.size()));
    ++stats_.geometryCalls;
}

// Draws one text block as a textured quad. The glyphs are rasterised near their size on the device
// and cached, then the quad is placed by alignment, scaled and rotated. Position, opacity,
// rotation and shadow are not part of the cache key, so changing them reuses the block.
void SdlGraphicsDevice::DrawText(const DrawCommand& c) {
    const TextRun& run = *c.text;
    if (!text_ || run.text.empty() || run.color.a <= 0) return;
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
    // Found by the text alone, so labels with equal text share one history.
    SizeHistory& seen = sizeHistory_[run.text];
    const int exact = int(std::lround(wanted));
    // A different size counts as resizing if the text was also drawn within the last two frames. A
    // label that comes back later at another size is simply new.
    if (seen.px != 0 && seen.frame + 2 >= frame_ && seen.px != exact) seen.resizedFrame = frame_;
    seen.px = exact;
    seen.frame = frame_;
    // Snapping goes on for 30 frames after the last change, so a tween that pauses briefly does
    // not switch back and forth. Zero means the size never changed.
    const bool resizing = seen.resizedFrame + 30 >= frame_ && seen.resizedFrame != 0;
    // The step doubles with each doubling of the size: 2 from 32, 4 from 64. A wanted size of 101
    // has step 4 and is rasterised at round(25.25) * 4 = 100, as is 100 itself.
    float step = !resizing || wanted <= 32 ? 1.0f : std::exp2(std::floor(std::log2(wanted / 16)));
    req.pixelSize = std::max(1, int(std::lround(wanted / step) * step));
    // Unsnapped blocks land 1:1 on device pixels (crisp); snapped ones are scaled to fit.
    const float rasterScale =
        step > 1 && run.fontSize > 0 ? req.pixelSize / run.fontSize : scale_ * zoom;
    req.bold = run.bold;
    // The rasteriser works in its own pixels, so the box width is converted. Zero stands for text
    // that is not wrapped.
    req.wrapWidth = run.wrap && run.boxSize.x > 0 ? run.boxSize.x * rasterScale : 0;
    // Alignment is split into a column (0 left, 1 centre, 2 right) and a row (0 top, 1 middle, 2
    // bottom). The column also goes to the rasteriser, so lines inside a block line up the same
    // way as the block in its box.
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
    // At least one pixel, so a thin outline does not round away to nothing on a small window.
    req.outline =
        run.outlineWidth > 0 ? std::max(1, int(std::lround(run.outlineWidth * rasterScale))) : 0;
    req.outlineColor = ToSdl(run.outlineColor);

    // Everything that changes the rasterised pixels must be in this key, or a label would show
    // another's block. After the text and a zero byte come five fields of fixed width, so two
    // different requests cannot run together into one key.
    std::string key = req.text;
    key.push_back('\0');
    // Packs three values in one number: the pixel size in the low bits, the column in bits 28 and
    // 29, bold in bit 31. The size has to stay below bit 28.
    AppendKey(key, uint32_t(req.pixelSize) | (req.bold ? 0x80000000u : 0) | (uint32_t(col) << 28));
    AppendKey(key, uint32_t(std::lround(req.wrapWidth)));
    AppendKey(key,
              uint32_t(req.color.r) | uint32_t(req.color.g) << 8 | uint32_t(req.color.b) << 16);
    AppendKey(key, uint32_t(req.outline));
    AppendKey(key, uint32_t(req.outlineColor.r) | uint32_t(req.outlineColor.g) << 8 |
                       uint32_t(req.outlineColor.b) << 16 | uint32_t(req.outlineColor.a) << 24);
    // The lookup inserts an empty entry. If rasterising fails it is erased again, so the next draw
    // retries.
    CachedText& entry = textCache_[key];
    if (!entry.texture) {
        SurfacePtr surface = text_->Rasterise(req);
        ++stats_.textRasterisations;
        if (!surface) {
            textCache_.erase(key);
            return;
        }
        entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
        if (!entry.texture) {
            textCache_.erase(key);
            return;
        }
        SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
        entry.width = surface->w;
        entry.height = surface->h;
        // This running total must match what EraseText subtracts, since the text budget is checked
        // against it.
        textTexels_ += size_t(entry.width) * size_t(entry.height);
    }
    entry.lastUsed = frame_;

    // Place the block in target pixels; the outline grows it on every side.
    const float inv = 1.0f / rasterScale;
    // From here on sizes are in target units again; dividing by the raster scale undoes both the
    // window scale and the zoom.
    const float outline = req.outline * inv;
    const float w = entry.width * inv, h = entry.height * inv;
    const float innerW = w - 2 * outline, innerH = h - 2 * outline;
    // Alignment goes by the block without its outline, which hangs outside. Right-aligned in a box
    // from 0 to 100, a block 40 wide with outline 2 starts at 60, then moves to 58, and its quad
    // ends at 102.
    float x = col == 0   ? run.boxMin.x
              : col == 2 ? run.boxMin.x + run.boxSize.x - innerW
                         : run.boxMin.x + (run.boxSize.x - innerW) * 0.5f;
    float y = row == 0   ? run.boxMin.y
              : row == 2 ? run.boxMin.y + run.boxSize.y - innerH
                         : run.boxMin.y + (run.boxSize.y - innerH) * 0.5f;
    x -= outline;
    y -= outline;
    // Scaled or rotated text skips the rounding below; during a tween it would make the block jump
    // from pixel to pixel.
    const bool plain = run.scale == 1 && run.rotationDegrees == 0;
    if (plain) {
        // Whole device pixels: the cached glyphs land 1:1 and stay sharp.
        Vector2 d = ToDevice({x, y});
        x = (std::round(d.x) - offsetX_) * inv;
        y = (std::round(d.y) - offsetY_) * inv;
    }
    Vector2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    // Scales and turns about the centre of the box, not of the glyphs. The zoom was divided out
    // above, so the scale is applied once: at window scale 1, a block 125 pixels wide for scale
    // 1.25 measures 100 here and is drawn 125 wide.
    if (!plain) {
        Vector2 centre = run.boxMin + run.boxSize * 0.5f;
        float rad = run.rotationDegrees * Mathf::Deg2Rad, cs = std::cos(rad), sn = std::sin(rad);
        for (Vector2& p : corners) {
            Vector2 d = (p - centre) * run.scale;
            p = centre + Vector2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
        }
    }
    DrawCommand quad;
    quad.indices = {0, 1, 2, 0, 2, 3};
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The shadow is the same block tinted with the shadow colour and drawn first, so the text lies
    // over it. It takes the label's opacity too, and both fade together.
    if (run.shadowOffset.x != 0 || run.shadowOffset.y != 0) {
        for (int i = 0; i < 4; ++i) {
            quad.vertices.push_back({corners[i] + run.shadowOffset, run.shadowColor, uv[i]});
        }
        DrawTriangles(quad, entry.texture.get(), run.color.a, false);
        quad.vertices.clear();
    }
    // White keeps the rasterised colours as they are; the label's opacity comes in through the
    // alpha scale.
    for (int i = 0; i < 4; ++i) quad.vertices.push_back({corners[i], Color::White(), uv[i]});
    DrawTriangles(quad, entry.texture.get(), run.color.a, false);
}

// Draws the commands in list order, so later ones cover earlier ones. Call it between BeginTarget
// and EndTarget, which provide the target, scale and offset.
void SdlGraphicsDevice::Draw(const DrawList& list) {
    for (const DrawCommand& c : list.Commands()) {
        if (c.text) {
            ApplyClip(c);
            DrawText(c);
            continue;
        }
        // Textures first: making one may switch render targets, which resets the clip.
        SDL_Texture* tex =
            c.texture ? Resolve(c.texture, PickLevel(c, *c.texture), c.additive) : nullptr;
        if (c.texture && !tex) continue;  // unusable texture: draw nothing rather than a solid box
        SDL_Texture* blend = c.blendTexture && c.blendAmount > 0
                                 ? Resolve(c.blendTexture, PickLevel(c, *c.blendTexture))
                                 : nullptr;
        // Set for each command, after both textures are resolved, so no clip from an earlier
        // command carries over.
        ApplyClip(c);
        if (c.blendTexture && c.blendAmount > 0) {
            // base at full weight then the blend texture over it: a cross-fade of opaque pictures.
            const bool texPremul = c.texture && c.texture->IsRenderTexture();
            // With an amount of 0.3 the base goes in fully and the second picture over it at 0.3,
            // leaving 0.7 of the base. From 1 on the base would be hidden, so it is skipped.
            if (c.blendAmount < 1) DrawTriangles(c, tex, 1, c.additive, texPremul);
            if (blend)
                DrawTriangles(c, blend, std::min(c.blendAmount, 1.0f), c.additive,
                              c.blendTexture->IsRenderTexture());
            else
                DrawTriangles(c, tex, 1, c.additive, texPremul);
            continue;
        }
        DrawTriangles(c, tex, 1, c.additive, c.texture && c.texture->IsRenderTexture());
    }
}

size_t SdlGraphicsDevice::CachedTexture::Bytes() const {
    // Render targets count as nothing, which keeps them out of the budget and out of reach of the
    // eviction loop.
    if (!texture || target) return 0;
    size_t bytes = size_t(width) * size_t(height) * 4;
    // Each halved copy is a quarter of the one before: a third more in all, at most.
    return bytes + bytes * smaller.size() / 3;
}

// Entries whose source has gone still count until the next sweep removes them.
size_t SdlGraphicsDevice::CachedTextureBytes() const {
    size_t bytes = 0;
    for (const auto& [key, e] : textures_) bytes += e.Bytes();
    return bytes;
}

// Trims all caches once a frame, in this order: textures whose source is gone, textures over the
// byte budget, then old text and size histories, and last text over its own budget. Each budget
// loop ends when the total fits or no entry may go.
void SdlGraphicsDevice::SweepCaches() {
    size_t textureBytes = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            it = textures_.erase(it);
        } else {
            textureBytes += it->second.Bytes();
            ++it;
        }
    }
    while (textureBytes > kTextureByteBudget) {
        auto oldest = textures_.end();
        for (auto it = textures_.begin(); it != textures_.end(); ++it) {
            // Dropping an entry without bytes would free nothing towards the budget, and for a
            // render texture it would lose the pixels.
            if (it->second.Bytes() > 0 && it->second.lastUsed < frame_ &&
                (oldest == textures_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        }
        if (oldest == textures_.end()) break;  // everything left was drawn this frame
        textureBytes -= oldest->second.Bytes();
        textures_.erase(oldest);
    }
    if (frame_ % 60 == 0) {
        for (auto it = sizeHistory_.begin(); it != sizeHistory_.end();) {
            // Erasing returns the next entry, so the loop must not step on by itself after it.
            // Histories matter for 30 frames at most, and 60 covers that.
            it = frame_ - it->second.frame > 60 ? sizeHistory_.erase(it) : std::next(it);
        }
        for (auto it = textCache_.begin(); it != textCache_.end();) {
            // The test runs every 60 frames, so an unused block goes between 301 and 360 frames
            // after it was last drawn.
            it = frame_ - it->second.lastUsed > kTextKeepFrames ? EraseText(it) : std::next(it);
        }
    }
    // Checked each frame, unlike the age test. The budget is 1,048,576 texels, enough for 32
    // blocks of 512 x 64.
    while (textTexels_ > kTextTexelBudget) {
        auto oldest = textCache_.end();
        for (auto it = textCache_.begin(); it != textCache_.end(); ++it) {
            if (it->second.lastUsed < frame_ &&
                (oldest == textCache_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        }
        if (oldest == textCache_.end()) break;  // everything left was drawn this frame
        EraseText(oldest);
    }
}

// The one place that removes finished text blocks, so that the texel total follows. Returns the
// next entry for use in a loop.
std::unordered_map<std::string, SdlGraphicsDevice::CachedText>::iterator
SdlGraphicsDevice::EraseText(std::unordered_map<std::string, CachedText>::iterator it) {
    // The total is unsigned; the minimum keeps it from wrapping below zero to a huge number, which
    // would make the budget loop throw out blocks it should keep.
    textTexels_ -= std::min(textTexels_, size_t(it->second.width) * size_t(it->second.height));
    return textCache_.erase(it);
}

}  // namespace engine::sdl
