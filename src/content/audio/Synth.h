#pragma once
#include <cstdint>
#include <vector>

// A small synthesis toolkit for the game's sounds: band-limited oscillators, envelopes, pitch
// sweeps, filters, mixing and a note sequencer that can render seamless loops. Everything is
// mono float at 44.1 kHz and deterministic (noise comes from a seeded generator).
namespace content::audio {

constexpr int kRate = 44100;
using Buffer = std::vector<float>;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Attack, decay and release in seconds; sustain as a level 0..1.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
    // Level at time t of a note held for `held` seconds.
    float At(float t, float held) const;
};

// One synthesised note: a waveform whose pitch glides from freqStart to freqEnd over the held
// time (exponentially, as the ear hears pitch), shaped by the envelope.
struct Voice {
    Wave wave = Wave::Sine;
    float freqStart = 440;
    float freqEnd = -1;  // < 0: no glide
    float held = 0.1f;   // seconds before the release starts
    Envelope env;
    float volume = 0.5f;
    float duty = 0.5f;       // square pulse width
    float vibratoDepth = 0;  // in semitones
    float vibratoRate = 5;   // Hz
    uint32_t seed = 1;       // noise
};

float MidiToFrequency(float midi);
int Samples(float seconds);

// The voice rendered for its held time plus its release.
Buffer Render(const Voice& v);
Buffer Tone(Wave wave, float freq, float held, Envelope env, float volume);
Buffer Sweep(Wave wave, float from, float to, float held, Envelope env, float volume);
Buffer NoiseBurst(float held, Envelope env, float volume, uint32_t seed = 7);
// Inharmonic partials with their own exponential decays: a soft bell.
Buffer Bell(float freq, float seconds, float volume);

// Filters (in place). The sweep form moves the cutoff linearly from `from` to `to` Hz.
void LowPass(Buffer& b, float cutoff, float q = 0.707f);
void HighPass(Buffer& b, float cutoff, float q = 0.707f);
void LowPassSweep(Buffer& b, float from, float to, float q = 0.9f);

// Adds src into dst at a sample offset (dst grows as needed).
void MixInto(Buffer& dst, const Buffer& src, int offset, float gain = 1);
// Adds src into dst at an offset, wrapping past the end to the start: for loops.
void MixWrapped(Buffer& dst, const Buffer& src, int offset, float gain = 1);
// Short linear fades at both ends so a one-shot never clicks.
void FadeEdges(Buffer& b, float fadeIn = 0.003f, float fadeOut = 0.01f);
float Peak(const Buffer& b);
float Rms(const Buffer& b);
// Scales so the largest magnitude equals peak.
void Normalize(Buffer& b, float peak);
// A feedback echo of the buffer onto itself (tail grows by `repeats` delays).
void Echo(Buffer& b, float delaySeconds, float feedback, int repeats = 3);

// ------------------------------------------------------------------ sequencer

struct Note {
    float beat = 0;    // start, in beats from the start of the pattern
    float length = 1;  // held length, in beats
    float midi = 60;   // pitch
    float velocity = 1;
};

struct Instrument {
    Wave wave = Wave::Triangle;
    Envelope env;
    float volume = 0.3f;
    float duty = 0.5f;
    float lowpass = 0;  // Hz, 0 = off
    float vibratoDepth = 0;
    float vibratoRate = 5;
    float detune = 0;     // cents; > 0 adds a second, detuned copy for width
    float echoBeats = 0;  // > 0: two softer repeats this many beats later
    float echoGain = 0.3f;
};

enum class Drum { Kick, Snare, Hat, Clap };
struct Hit {
    float beat = 0;
    Drum drum = Drum::Kick;
    float velocity = 1;
};

// Renders one note or hit as its own buffer.
Buffer RenderNote(const Note& n, const Instrument& ins, float bpm);
Buffer RenderDrum(Drum d, float velocity, uint32_t seed);

// Renders a pattern of `beats` beats at bpm into a buffer of exactly that length. With loop set,
// tails that ring past the end wrap to the start, so the buffer repeats without a seam.
class Sequencer {
public:
    Sequencer(float bpm, float beats, bool loop);
    void Add(const std::vector<Note>& notes, const Instrument& ins, float gain = 1);
    void Add(const std::vector<Hit>& hits, float gain = 1);
    Buffer& Output() { return out_; }
    int SampleAtBeat(float beat) const;

private:
    void Place(const Buffer& b, float beat, float gain);
    float bpm_;
    bool loop_;
    Buffer out_;
    uint32_t hitSeed_ = 11;
};

}  // namespace content::audio
