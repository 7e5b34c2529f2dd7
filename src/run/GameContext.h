#pragma once

// The game's process-wide state in one place, as an immediate-mode UI library keeps one
// context: the engine's world (every scene object, and with it every manager behind its
// Instance()), time, input and random sources; the UI's click lock and language; the runtime's
// first-use flags and effect stages; the save record; the run's input and sound record. Each
// part stays in the layer that owns it (a lower layer cannot reach up to a context), and Reset
// is the one place that knows all of them; it lives in run/, the lowest folder that sees every
// part.
//
// Not part of it: what the program composing the game installs (preference store, settings,
// game and device services, clock, clipboard, screen presenter, press resolver, the replays'
// recording) and what registers itself once at start-up (scenes, templates, textures, clips).
// Whoever installed a piece puts it back.
class GameContext {
public:
    // Everything back to how a new process starts: scene objects destroyed (their OnDestroy
    // runs first, while the rest still answers), then the state they used.
    static void Reset();
};
