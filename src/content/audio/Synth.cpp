/*
 * Turns descriptions of voices, notes and drum hits into mono sample buffers and mixes them.
 * Render is the core: it steps an oscillator sample by sample and shapes it with an Envelope, and
 * Tone, Sweep, NoiseBurst and RenderNote each fill in a Voice for it. Bell and RenderDrum compute
 * their samples directly. The filters, fades, echo and mixers change a buffer in place, so the
 * order of calls matters. Sequencer converts beats to samples and adds rendered notes and hits
 * into one output. Noise comes from explicit seeds, so the same input gives the same samples.
 */
#include "content/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content::audio {

namespace {
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// PolyBLEP residual: smooths the jump of a saw or square so it does not alias harshly.
float PolyBlep(float t, float dt) {
    // t is the phase from 0 to 1 and dt the phase step per sample, so the correction touches just
    // the samples beside the wrap. At t = 0 it returns -1, which puts the saw at 2 * 0 - 1 + 1 =
    // 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

class Noise {
public:
    // An xorshift state of zero would stay zero for good, so seed 0 is replaced by 1.
    explicit Noise(uint32_t seed) : s_(seed ? seed : 1u) {}
    float Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // Keeps the top 24 bits, which a float holds exactly, and maps them to the range from -1
        // up to just below 1.
        return (s_ >> 8) / float(1 << 23) - 1.0f;
    }

private:
    uint32_t s_;
};

// A second-order filter: the coefficients come from Set, and the last two inputs and outputs are
// its memory. Set leaves that memory alone, so the cutoff can change in mid-signal without a
// click.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void Set(bool high, float cutoff, float q) {
        // The upper limit of 19845 Hz stays below half the sample rate, beyond which the formulas
        // no longer describe the wanted filter.
        cutoff = std::clamp(cutoff, 10.0f, kRate * 0.45f);
        float w0 = kTwoPi * cutoff / kRate;
        float c = std::cos(w0), alpha = std::sin(w0) / (2 * q);
        float a0 = 1 + alpha;
        if (high) {
            b0 = (1 + c) / 2 / a0;
            b1 = -(1 + c) / a0;
        } else {
            b0 = (1 - c) / 2 / a0;
            b1 = (1 - c) / a0;
        }
        b2 = b0;
        a1 = -2 * c / a0;
        a2 = (1 - alpha) / a0;
    }
    float Step(float x) {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value must be shifted first, or x1 would be overwritten before it is saved.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};
}  // namespace

float Envelope::At(float t, float held) const {
    auto sustained = [&](float u) {
        if (u < 0) return 0.0f;
        if (u < attack) return attack > 0 ? u / attack : 1.0f;
        if (u < attack + decay) return 1 - (1 - sustain) * (u - attack) / std::max(decay, 1e-6f);
        return sustain;
    };
    if (t < held) return sustained(t);
    // Release starts from the level actually reached, so a note let go early does not jump. With
    // attack 0.01, decay 0.1, sustain 0.5 and held 0.06 that level is 0.75; halfway through the
    // release it is 0.375.
    float atRelease = sustained(held);
    if (release <= 0) return 0;
    return std::max(0.0f, atRelease * (1 - (t - held) / release));
}

float MidiToFrequency(float midi) {
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}
int Samples(float seconds) {
    return std::max(0, int(std::lround(seconds * kRate)));
}

Buffer Render(const Voice& v) {
    // The release is added after the held time, so a voice lasts longer than its held value.
    const int n = Samples(v.held + v.env.release);
    Buffer out(size_t(n), 0.0f);
    Noise noise(v.seed);
    double phase = 0;
    // The 1 Hz floor keeps the logarithm below defined. An end frequency of zero or less means no
    // glide.
    const float f0 = std::max(v.freqStart, 1.0f);
    const float f1 = v.freqEnd > 0 ? v.freqEnd : f0;
    // Gliding in the logarithm makes equal times cover equal musical intervals: halfway from 300
    // to 600 Hz is about 424, not 450.
    const float ratio = std::log(f1 / f0);
    const bool glide = std::abs(ratio) > 1e-6f, vibrato = v.vibratoDepth > 0;
    for (int i = 0; i < n; ++i) {
        float t = float(i) / kRate;
        float f = f0;
        // The glide finishes with the held time and the release keeps the end pitch; with no held
        // time the voice starts there.
        if (glide) f *= std::exp(ratio * (v.held > 0 ? std::min(t / v.held, 1.0f) : 1.0f));
        if (vibrato) f *= std::exp2(v.vibratoDepth / 12.0f * std::sin(kTwoPi * v.vibratoRate * t));
        float dt = f / kRate;
        float p = float(phase);
        float s = 0;
        switch (v.wave) {
            case Wave::Sine:
                s = std::sin(kTwoPi * p);
                break;
            case Wave::Triangle:
                s = 1 - 4 * std::abs(p - 0.5f);
                break;
            case Wave::Saw:
                s = 2 * p - 1 - PolyBlep(p, dt);
                break;
            case Wave::Square: {
                // Phase measured from the falling edge, so that the same correction can smooth
                // both jumps. With duty 0.25 and p = 0.25, q is 1 and wraps to 0.
                float q = p + 1 - v.duty;
                if (q >= 1) q -= 1;
                s = (p < v.duty ? 1.0f : -1.0f) + PolyBlep(p, dt) - PolyBlep(q, dt);
                break;
            }
            case Wave::Noise:
                s = noise.Next();
                break;
        }
        out[size_t(i)] = s * v.env.At(t, v.held) * v.volume;
        // Adding up the phase, instead of computing it from t, keeps the wave continuous while
        // glide and vibrato change the frequency.
        phase += dt;
        if (phase >= 1) phase -= std::floor(phase);
    }
    return out;
}

Buffer Tone(Wave wave, float freq, float held, Envelope env, float volume) {
    Voice v;
    v.wave = wave;
    v.freqStart = freq;
    v.held = held;
    v.env = env;
    v.volume = volume;
    return Render(v);
}

Buffer Sweep(Wave wave, float from, float to, float held, Envelope env, float volume) {
    Voice v;
    v.wave = wave;
    v.freqStart = from;
    v.freqEnd = to;
    v.held = held;
    v.env = env;
    v.volume = volume;
    return Render(v);
}

Buffer NoiseBurst(float held, Envelope env, float volume, uint32_t seed) {
    Voice v;
    v.wave = Wave::Noise;
    v.held = held;
    v.env = env;
    v.volume = volume;
    v.seed = seed;
    return Render(v);
}

Buffer Bell(float freq, float seconds, float volume) {
    // Partials above the second are not whole multiples of the pitch, which gives the metallic
    // ring, and higher ones fade sooner. For a 0.7 s bell the lowest has a time constant of 0.21 s
    // and the highest 0.042 s.
    const float ratios[5] = {1.0f, 2.0f, 2.76f, 4.07f, 5.4f};
    const float amps[5] = {1.0f, 0.45f, 0.3f, 0.16f, 0.1f};
    const float decays[5] = {1.0f, 0.7f, 0.45f, 0.3f, 0.2f};
    const int n = Samples(seconds);
    Buffer out(size_t(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        float t = float(i) / kRate;
        float attack = std::min(1.0f, t / 0.002f);
        float s = 0;
        for (int k = 0; k < 5; ++k)
            s += amps[k] * std::exp(-t / (decays[k] * seconds * 0.3f)) *
                 std::sin(kTwoPi * freq * ratios[k] * t);
        // The five amplitudes add up to 2.01, so dividing by 2.2 keeps the result below volume.
        out[size_t(i)] = s * attack * volume / 2.2f;
    }
    return out;
}

void LowPass(Buffer& b, float cutoff, float q) {
    Biquad f;
    f.Set(false, cutoff, q);
    for (float& s : b) s = f.Step(s);
}

void HighPass(Buffer& b, float cutoff, float q) {
    Biquad f;
    f.Set(true, cutoff, q);
    for (float& s : b) s = f.Step(s);
}

void LowPassSweep(Buffer& b, float from, float to, float q) {
    Biquad f;
    const size_t n = b.size();
    for (size_t i = 0; i < n; ++i) {
        // New coefficients every 32 samples, about 0.7 ms, save most of the trigonometry, while
        // the steps stay small.
        if (i % 32 == 0)
            f.Set(false, from + (to - from) * float(i) / float(std::max<size_t>(n, 1)), q);
        b[i] = f.Step(b[i]);
    }
}

void MixInto(Buffer& dst, const Buffer& src, int offset, float gain) {
    if (offset < 0) offset = 0;
    // The target grows with silence to fit the source, so callers can start from an empty buffer.
    // A negative offset is treated as 0.
    if (dst.size() < size_t(offset) + src.size()) dst.resize(size_t(offset) + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[size_t(offset) + i] += src[i] * gain;
}

void MixWrapped(Buffer& dst, const Buffer& src, int offset, float gain) {
    if (dst.empty()) return;
    const size_t n = dst.size();
    // The double modulo also handles negative offsets: in a buffer of 100, -5 becomes 95 and 130
    // becomes 30. A source longer than the buffer goes round more than once.
    size_t at = size_t(((offset % int(n)) + int(n)) % int(n));
    for (float s : src) {
        dst[at] += s * gain;
        if (++at == n) at = 0;
    }
}

void FadeEdges(Buffer& b, float fadeIn, float fadeOut) {
    const size_t n = b.size();
    // Fades are limited to the buffer's length; in a short buffer they overlap and both apply.
    size_t fi = std::min(n, size_t(Samples(fadeIn))), fo = std::min(n, size_t(Samples(fadeOut)));
    for (size_t i = 0; i < fi; ++i) b[i] *= float(i) / float(fi);
    for (size_t i = 0; i < fo; ++i) b[n - 1 - i] *= float(i) / float(fo);
}

float Peak(const Buffer& b) {
    float p = 0;
    for (float s : b) p = std::max(p, std::abs(s));
    return p;
}

float Rms(const Buffer& b) {
    if (b.empty()) return 0;
    double acc = 0;
    for (float s : b) acc += double(s) * s;
    return float(std::sqrt(acc / double(b.size())));
}

void Normalize(Buffer& b, float peak) {
    float p = Peak(b);
    // A silent buffer is left as it is, since the gain would divide by almost zero.
    if (p <= 1e-9f) return;
    float g = peak / p;
    for (float& s : b) s *= g;
}

void Echo(Buffer& b, float delaySeconds, float feedback, int repeats) {
    const int d = Samples(delaySeconds);
    if (d <= 0) return;
    // Repeats are taken from this untouched copy; reading from b would echo the earlier repeats
    // again.
    Buffer dry = b;
    float g = 1;
    for (int r = 1; r <= repeats; ++r) {
        g *= feedback;
        MixInto(b, dry, d * r, g);
    }
}

// ------------------------------------------------------------------ sequencer

Buffer RenderNote(const Note& n, const Instrument& ins, float bpm) {
    Voice v;
    v.wave = ins.wave;
    v.freqStart = MidiToFrequency(n.midi);
    // Beats to seconds: half a beat at 100 BPM is 0.3 s.
    v.held = n.length * 60.0f / bpm;
    v.env = ins.env;
    v.volume = ins.volume * n.velocity;
    v.duty = ins.duty;
    v.vibratoDepth = ins.vibratoDepth;
    v.vibratoRate = ins.vibratoRate;
    Buffer b = Render(v);
    // Detune is in cents, 1200 to the octave. A second, slightly sharper rendering is mixed in,
    // and the slow beating between the two thickens the sound; 0.6 limits the sum to 1.2 times one
    // voice.
    if (ins.detune > 0) {
        v.freqStart *= std::pow(2.0f, ins.detune / 1200.0f);
        Buffer w = Render(v);
        for (size_t i = 0; i < b.size() && i < w.size(); ++i) b[i] = (b[i] + w[i]) * 0.6f;
    }
    if (ins.lowpass > 0) LowPass(b, ins.lowpass);
    return b;
}

Buffer RenderDrum(Drum d, float vel, uint32_t seed) {
    Noise noise(seed);
    auto shape = [&](float seconds, auto fn) {
        Buffer b(size_t(Samples(seconds)), 0.0f);
        // Samples are computed in order, which the drum lambdas rely on as they advance phase and
        // noise on each call.
        for (size_t i = 0; i < b.size(); ++i) b[i] = fn(float(i) / kRate) * vel;
        return b;
    };
    switch (d) {
        case Drum::Kick: {
            double phase = 0;
            Buffer b = shape(0.32f, [&](float t) {
                // The pitch drops quickly from 143 Hz towards 48; after 35 ms it is about 83. That
                // fall makes the thump.
                float f = 48 + 95 * std::exp(-t / 0.035f);
                phase += f / kRate;
                float click = t < 0.004f ? noise.Next() * 0.3f * (1 - t / 0.004f) : 0;
                return (std::sin(kTwoPi * float(phase)) * std::exp(-t / 0.11f) + click) * 0.9f;
            });
            FadeEdges(b, 0.0008f, 0.02f);
            return b;
        }
        case Drum::Snare: {
            double phase = 0;
            Buffer n =
                shape(0.22f, [&](float t) { return noise.Next() * std::exp(-t / 0.055f) * 0.6f; });
            // The noise is filtered before the 190 Hz body is mixed in, since this high-pass would
            // remove most of the body.
            HighPass(n, 1500);
            LowPass(n, 8000);
            Buffer b = shape(0.22f, [&](float t) {
                phase += 190.0 / kRate;
                return std::sin(kTwoPi * float(phase)) * std::exp(-t / 0.035f) * 0.45f;
            });
            MixInto(b, n, 0, 1);
            FadeEdges(b, 0.0008f, 0.02f);
            return b;
        }
        case Drum::Hat: {
            Buffer b =
                shape(0.07f, [&](float t) { return noise.Next() * std::exp(-t / 0.016f) * 0.5f; });
            HighPass(b, 7500);
            FadeEdges(b, 0.0005f, 0.01f);
            return b;
        }
        case Drum::Clap: {
            // Three 9 ms bursts, starting 11 ms apart, lift the decay back to full level, like
            // several hands not quite together.
            Buffer b = shape(0.25f, [&](float t) {
                float env = std::exp(-t / 0.07f);
                for (float burst : {0.0f, 0.011f, 0.022f})
                    if (t >= burst && t < burst + 0.009f)
                        env = std::max(env, 1 - (t - burst) / 0.009f);
                return noise.Next() * env * 0.55f;
            });
            HighPass(b, 1200);
            LowPass(b, 5000);
            FadeEdges(b, 0.0008f, 0.02f);
            return b;
        }
    }
    return {};
}

Sequencer::Sequencer(float bpm, float beats, bool loop)
    : bpm_(bpm), loop_(loop), out_(size_t(Samples(beats * 60.0f / bpm)), 0.0f) {}

int Sequencer::SampleAtBeat(float beat) const {
    // The position is worked out from the song's start, so rounding errors do not add up from note
    // to note.
    return Samples(beat * 60.0f / bpm_);
}

void Sequencer::Place(const Buffer& b, float beat, float gain) {
    // A looping output keeps its length and wraps tails to the start; otherwise it grows to hold
    // them.
    if (loop_)
        MixWrapped(out_, b, SampleAtBeat(beat), gain);
    else
        MixInto(out_, b, SampleAtBeat(beat), gain);
}

void Sequencer::Add(const std::vector<Note>& notes, const Instrument& ins, float gain) {
    for (const Note& n : notes) {
        Buffer b = RenderNote(n, ins, bpm_);
        // The dry note has to be placed before b is dulled, as the same buffer is then reused for
        // both repeats.
        Place(b, n.beat, gain);
        if (ins.echoBeats > 0) {
            // Repeats dulled a little, as a room would.
            LowPass(b, 2500);
            Place(b, n.beat + ins.echoBeats, gain * ins.echoGain);
            Place(b, n.beat + 2 * ins.echoBeats, gain * ins.echoGain * ins.echoGain);
        }
    }
}

void Sequencer::Add(const std::vector<Hit>& hits, float gain) {
    // The seed moves on with each hit, so repeated hats and claps differ slightly, yet the same
    // sequence of calls gives the same result.
    for (const Hit& h : hits) Place(RenderDrum(h.drum, h.velocity, hitSeed_++), h.beat, gain);
}

}  // namespace content::audio
