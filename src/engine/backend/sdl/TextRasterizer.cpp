/*
 * Turns UTF-8 text into measured lines and into an RGBA pixel block. Measure and Rasterise share
 * one path: Layout splits the text into lines and each line into single-font pieces, so both see
 * the same breaks and widths. Font supplies the faces, opening them on demand and keeping them in
 * a bounded set stamped by use. Both calls trim that set before laying out, because the pieces
 * hold raw font pointers until the call ends. Measure also remembers its answers, while Rasterise
 * builds a new surface on each call.
 */
#include "engine/backend/sdl/TextRasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine::sdl {

namespace {

// Decodes one UTF-8 sequence at s[i]; malformed bytes read as U+FFFD, one byte each.
uint32_t Decode(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Needs i < s.size() on entry. A stray continuation byte or a sequence cut off by the end of
    // the string advances i by one, so callers' loops always move forward.
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte; each continuation byte then adds six. For C3 A9:
    // 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
        unsigned char cc = byte(i + k);
        if ((cc >> 6) != 2) {
            // Skips only the lead byte, so the byte that broke the sequence is decoded afresh: E3
            // 41 reads as U+FFFD, then 'A'.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += len;
    return cp;
}

// Scripts written without spaces may break between any two characters.
bool BreaksAnywhere(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Straight-alpha "over" of an RGBA32 surface onto another at (dx, dy).
void Composite(SDL_Surface* dst, SDL_Surface* src, int dx, int dy) {
    for (int y = 0; y < src->h; ++y) {
        int ty = dy + y;
        if (ty < 0 || ty >= dst->h) continue;
        auto* srow = static_cast<const uint8_t*>(src->pixels) + y * src->pitch;
        auto* drow = static_cast<uint8_t*>(dst->pixels) + ty * dst->pitch;
        for (int x = 0; x < src->w; ++x) {
            int tx = dx + x;
            if (tx < 0 || tx >= dst->w) continue;
            const uint8_t* s = srow + x * 4;
            uint8_t* d = drow + tx * 4;
            float sa = s[3] / 255.0f;
            if (sa <= 0) continue;
            float da = d[3] / 255.0f;
            // Dividing by the combined alpha keeps the colour straight rather than premultiplied.
            // With both alphas at 0.5, oa = 0.75 and the source weighs 0.5 / 0.75, two thirds. The
            // skip of sa <= 0 above also keeps oa from being zero.
            float oa = sa + da * (1 - sa);
            for (int k = 0; k < 3; ++k) {
                float v = (s[k] * sa + d[k] * da * (1 - sa)) / oa;
                d[k] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
            }
            d[3] = static_cast<uint8_t>(std::lround(oa * 255.0f));
        }
    }
}

}  // namespace

TextRasterizer::TextRasterizer(FontPaths paths) : paths_(std::move(paths)) {}

const FontPaths& TextRasterizer::Paths() {
    if (!located_) {
        paths_ = LocateFonts(std::move(paths_));
        located_ = true;
    }
    return paths_;
}

TextRasterizer::~TextRasterizer() = default;

bool TextRasterizer::Usable() {
    return Font(kRegular, 16) != nullptr;
}

TTF_Font* TextRasterizer::Font(Face face, int pixelSize, int outline) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    // The key holds the clamped size, so requests for 600 and 512 share one font. The outline
    // belongs in it because it is a setting of the opened font itself.
    auto key = std::make_tuple(int(face), pixelSize, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUsed = ++fontClock_;
        return it->second.font.get();
    }
    // One failed open marks the face as failed for every size and outline, so the warning is
    // logged once per face. Bold and CJK then fall back to regular; regular returns null, which
    // ends the recursion.
    if (failed_[face]) return face == kRegular ? nullptr : Font(kRegular, pixelSize, outline);
    const FontPaths& paths = Paths();
    const std::string& path = face == kRegular ? paths.regular
                              : face == kBold  ? paths.bold
                                               : paths.cjk;
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFontIndex(path.c_str(), pixelSize, 0);
    if (!font) {
        failed_[face] = true;
        static const char* kNames[] = {"regular", "bold", "CJK"};
        LogWarning(std::string("Text: no ") + kNames[face] + " font" +
                   (path.empty() ? "" : " at " + path) +
                   (path.empty() ? " found" : std::string(": ") + TTF_GetError()));
        return face == kRegular ? nullptr : Font(kRegular, pixelSize, outline);
    }
    if (outline > 0) TTF_SetFontOutline(font, outline);
    fonts_.emplace(key, OpenFont{std::unique_ptr<TTF_Font, FontDeleter>(font), ++fontClock_});
    return font;
}

// Stamps come from an increasing clock, so no two fonts tie for oldest. Fonts opened later in the
// same call may exceed the limit until the next trim.
void TextRasterizer::TrimFonts() {
    while (fonts_.size() > kMaxOpenFonts) {
        auto oldest = fonts_.begin();
        for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
            if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
        }
        fonts_.erase(oldest);
    }
}

int TextRasterizer::LineSkip(int pixelSize, bool bold) {
    TTF_Font* f = Font(bold ? kBold : kRegular, pixelSize);
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

std::vector<TextRasterizer::Line> TextRasterizer::Layout(const std::string& text, int pixelSize,
                                                         bool bold, float wrapWidth) {
    const Face primaryFace = bold ? kBold : kRegular;
    TTF_Font* primary = Font(primaryFace, pixelSize);
    TTF_Font* cjk = Font(kCjk, pixelSize);
    std::vector<Line> lines;
    if (!primary) return lines;

    // Splits a run of text into pieces of one font each and measures them.
    auto pieces = [&](const std::string& s) {
        std::vector<Piece> out;
        for (size_t i = 0; i < s.size();) {
            size_t start = i;
            uint32_t cp = Decode(s, i);
            Face face = primaryFace;
            TTF_Font* font = primary;
            // ASCII skips the glyph lookup. A character that neither font provides stays with the
            // primary font.
            if (cp > 0x7F && !TTF_GlyphIsProvided32(primary, cp) && cjk &&
                TTF_GlyphIsProvided32(cjk, cp)) {
                face = kCjk;
                font = cjk;
            }
            if (out.empty() || out.back().font != font) out.push_back({font, face, {}, 0});
            out.back().text.append(s, start, i - start);
        }
        for (Piece& p : out) {
            int w = 0, h = 0;
            if (TTF_SizeUTF8(p.font, p.text.c_str(), &w, &h) == 0) p.width = w;
        }
        return out;
    };
    auto width = [&](const std::string& s) {
        int w = 0;
        for (const Piece& p : pieces(s)) w += p.width;
        return w;
    };
    // Trailing spaces go before measuring, so centred and right-aligned lines are placed by their
    // visible text.
    auto finish = [&](std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        Line line;
        line.pieces = pieces(s);
        for (const Piece& p : line.pieces) line.width += p.width;
        lines.push_back(std::move(line));
    };

    size_t pos = 0;
    // The <= lets a final newline produce an empty last line: "a\n" gives two lines, and empty
    // text gives one.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string para = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (wrapWidth <= 0) {
            finish(para);
        } else {
            // Tokens: a word with its trailing spaces, or one character of a script without
            // spaces. Greedy fill; a token wider than the line gets a line of its own.
            std::vector<std::string> tokens;
            for (size_t i = 0; i < para.size();) {
                size_t start = i;
                uint32_t cp = Decode(para, i);
                if (BreaksAnywhere(cp)) {
                    tokens.push_back(para.substr(start, i - start));
                    continue;
                }
                while (i < para.size()) {
                    size_t j = i;
                    uint32_t next = Decode(para, j);
                    // cp is the previous character here, so a token ends where spaces give way to
                    // a word: "ab  cd" becomes "ab  " and "cd".
                    if (cp == ' ' && next != ' ') break;
                    if (BreaksAnywhere(next)) break;
                    cp = next;
                    i = j;
                }
                tokens.push_back(para.substr(start, i - start));
            }
            std::string line;
            for (const std::string& tok : tokens) {
                std::string candidate = line + tok;
                std::string trimmed = candidate;
                while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
                // The candidate is measured without its trailing spaces, so they never force a
                // wrap. The check for an empty line lets an overlong token in, instead of emitting
                // an empty line before it.
                if (!line.empty() && width(trimmed) > wrapWidth) {
                    finish(line);
                    line = tok;
                    while (!line.empty() && line.front() == ' ') line.erase(line.begin());
                } else {
                    line = std::move(candidate);
                }
            }
            finish(line);
        }
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    return lines;
}

Vector2 TextRasterizer::Measure(const std::string& text, int pixelSize, float wrapWidth,
                                bool bold) {
    std::string key = text;
    // The separator keeps digits in the text apart from the size: without it, "Lv1" at 20 and "Lv"
    // at 120 would share a key. The wrap width counts in sixteenths of a pixel, so 200.5 becomes
    // 3208.
    key.push_back('\0');
    key += std::to_string(pixelSize) + (bold ? "b" : "r") +
           std::to_string(std::lround(wrapWidth * 16));
    if (auto it = measured_.find(key); it != measured_.end()) return it->second;
    TrimFonts();
    auto lines = Layout(text, pixelSize, bold, wrapWidth);
    int w = 0;
    for (const Line& l : lines) w = std::max(w, l.width);
    // Outlines are not included; Rasterise adds the outline width on all four sides. With no
    // usable font there are no lines, and the size is zero.
    Vector2 size{float(w), float(int(lines.size()) * LineSkip(pixelSize, bold))};
    if (measured_.size() > 8192)
        measured_.clear();  // changing texts (timers) must not grow it forever
    measured_.emplace(std::move(key), size);
    return size;
}

SurfacePtr TextRasterizer::Rasterise(const Request& r) {
    if (r.text.empty()) return nullptr;
    TrimFonts();
    auto lines = Layout(r.text, r.pixelSize, r.bold, r.wrapWidth);
    if (lines.empty()) return nullptr;
    TTF_Font* primary = Font(r.bold ? kBold : kRegular, r.pixelSize);
    if (!primary) return nullptr;
    const int skip = TTF_FontLineSkip(primary);
    const int ascent = TTF_FontAscent(primary);
    const int outline = std::max(0, r.outline);
    int blockW = 0;
    for (const Line& l : lines) blockW = std::max(blockW, l.width);
    int w = blockW + 2 * outline, h = int(lines.size()) * skip + 2 * outline;
    // Text of spaces alone has zero width, so without an outline it yields null.
    if (w <= 0 || h <= 0) return nullptr;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out) return nullptr;
    SDL_memset(out->pixels, 0, size_t(out->pitch) * out->h);

    auto draw = [&](TTF_Font* font, const std::string& s, SDL_Color c, int x, int y) {
        SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, s.c_str(), c));
        if (!glyphs) return;
        // Composite reads bytes in R, G, B, A order, so the glyphs are converted first.
        SurfacePtr rgba(SDL_ConvertSurfaceFormat(glyphs.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (rgba) Composite(out.get(), rgba.get(), x, y);
    };
    // Outlines of every line first, so a neighbour's outline never covers a fill.
    for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
        for (size_t li = 0; li < lines.size(); ++li) {
            const Line& line = lines[li];
            // Any hAlign other than 0 or 2 centres: a 61-pixel line in a 100-pixel block starts at
            // 19.
            int x = r.hAlign == 0   ? 0
                    : r.hAlign == 2 ? blockW - line.width
                                    : (blockW - line.width) / 2;
            int y = int(li) * skip;
            for (const Piece& p : line.pieces) {
                if (p.text.empty()) continue;
                // Puts all pieces on one baseline: with a primary ascent of 28, a fallback piece
                // with ascent 25 moves down 3.
                int baseline = ascent - TTF_FontAscent(p.font);
                if (pass == 0) {
                    TTF_Font* of = Font(p.face, r.pixelSize, outline);
                    if (of) draw(of, p.text, r.outlineColor, x, y + baseline);
                } else {
                    // An outlined glyph extends past its fill by the outline width on each side,
                    // so the fill is shifted by that much to sit in its middle.
                    draw(p.font, p.text, r.color, x + outline, y + baseline + outline);
                }
                // Both passes advance by the width measured without an outline, which keeps fills
                // aligned with their outlines.
                x += p.width;
            }
        }
    }
    return out;
}

}  // namespace engine::sdl
