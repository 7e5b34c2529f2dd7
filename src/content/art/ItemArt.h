#pragma once
#include "engine/Color.h"
#include "engine/Image.h"

namespace content::art {

// Run objects. Square pictures are size × size with a small margin; all are drawn at any size.

// A gold coin with a star. spin (0..1, one turn) narrows it as it turns, showing its rim edge-on
// near 0.25 and 0.75; 0 is the face.
engine::Image DrawCoin(int size, float spin = 0);

// Macarons in several colours (variant modulo kMacaronVariantCount): pink, mint, lavender,
// lemon, chocolate, orange.
constexpr int kMacaronVariantCount = 6;
engine::Image DrawMacaron(int variant, int size);

// The fire item on a block: a flame in a bubble.
engine::Image DrawFireItem(int size);
// The deadly fire ball rising from below: a hot core with flames streaming downward.
// frame (any int) shifts the flame tongues for a flicker.
engine::Image DrawFireBall(int width, int height, int frame = 0);
// The flying saucer: metal disc, glass dome, rim lights; lightPhase (any int) moves which lights
// are lit; beam adds a soft light cone below.
engine::Image DrawUfo(int width, int height, int lightPhase = 0, bool beam = false);
// A row of steel spikes on a base, pointing up, filling width × height.
engine::Image DrawThorn(int width, int height);
// Side wall of the run, repeating top to bottom every `height` pixels (tile it vertically).
engine::Image DrawWall(int width, int height);

// Effects.
engine::Image DrawSparkleEffect(int size, engine::Color color = engine::Color::Hex(0xFFF6C0));
engine::Image DrawGlow(int size, engine::Color color);
engine::Image DrawTrailPuff(int size, engine::Color color = engine::Color::Hex(0xFFFFFF));

// UI icons, drawn white-outlined-dark so they read on panels and on the sky.
enum class Icon {
    Coin,
    Macaron,
    Lock,
    Pause,
    Play,
    Star,
    Home,
    Retry,
    SoundOn,
    SoundOff,
    Share,
    Video,
    Close,
    Trophy,
    Leaderboard,
    Settings,
    Clock,
    Tap,  // a finger tapping, for the tutorial
    Check,
    Plus,
    Minus,
    ArrowLeft,
    ArrowRight,
};
constexpr int kIconCount = 23;
const char* IconName(Icon icon);
engine::Image DrawIcon(Icon icon, int size);

// Present box looks, in the order of the box states: filling, full and locked, waiting for its
// time, ready to open.
enum class PresentLook { Closed = 0, Locked = 1, Waiting = 2, Open = 3 };
engine::Image DrawPresentBox(PresentLook look, int size);

}  // namespace content::art
