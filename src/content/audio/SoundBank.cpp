/*
 * Synthesises the game's sound effects and its two music loops as audio clips. An effect is built
 * by mixing short voices into a growing buffer at sample offsets, filtering it, and handing it to
 * Finish for edge fades and its final level. The music functions instead collect notes and drum
 * hits bar by bar, play them through a looping Sequencer and skip the fades. Since levels are
 * normalised at the end, the volumes inside a recipe set the balance between layers, not the
 * loudness of the clip. BuildSoundBank runs the Make functions and gathers the results behind
 * shared pointers.
 */
#include "content/audio/SoundBank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>

#include "content/audio/Synth.h"

namespace content::audio {

namespace {

constexpr float kEffectPeak = 0.85f;
constexpr float kMusicPeak = 0.45f;

engine::AudioClip Finish(std::string name, Buffer b, float peak = kEffectPeak) {
    // Fading comes before normalising so that the peak is measured on what remains. At 44.1 kHz
    // the fades are 88 and 529 samples, and both end samples become zero, which avoids clicks.
    FadeEdges(b, 0.002f, 0.012f);
    Normalize(b, peak);
    return engine::AudioClip(std::move(name), std::move(b));
}

// Attack, decay and release are in seconds; s is the sustain level, from 0 to 1.
Envelope Env(float a, float d, float s, float r) {
    return Envelope{a, d, s, r};
}

// Major pentatonic degrees above C, repeating by octaves.
float PentatonicMidi(int index) {
    static const int steps[5] = {0, 2, 4, 7, 9};
    // A negative index counts as 0, as i % 5 would otherwise be negative and read outside the
    // table. Index 7 is one octave plus step 2: 72 + 12 + 4 = 88.
    int i = std::max(index, 0);
    return 72.0f + 12.0f * float(i / 5) + float(steps[i % 5]);
}

// The three layers start together and die away in turn: the square after 0.05 s, the sine after
// 0.1 s and the triangle after 0.15 s. The short square gives the start of the note its edge.
Buffer ComboTone(float freq) {
    Buffer b = Tone(Wave::Triangle, freq, 0.09f, Env(0.003f, 0.05f, 0.55f, 0.06f), 0.8f);
    // An octave sparkle on top keeps it bright.
    MixInto(b, Tone(Wave::Sine, freq * 2, 0.05f, Env(0.002f, 0.04f, 0.3f, 0.05f), 0.25f), 0);
    MixInto(b, Tone(Wave::Square, freq, 0.03f, Env(0.001f, 0.02f, 0.2f, 0.02f), 0.12f), 0);
    LowPass(b, 9000);
    return b;
}

}  // namespace

engine::AudioClip MakeJump() {
    Voice v;
    v.wave = Wave::Square;
    v.duty = 0.35f;
    // The pitch climbs one octave during the held 0.09 s, then stays at 600 Hz through the
    // release, for 0.12 s in all.
    v.freqStart = 300;
    v.freqEnd = 600;
    v.held = 0.09f;
    v.env = Env(0.004f, 0.05f, 0.6f, 0.03f);
    v.volume = 0.6f;
    Buffer b = Render(v);
    LowPass(b, 3500);
    return Finish("EffectJump", std::move(b), 0.7f);
}

engine::AudioClip MakeEdgeJump() {
    Voice v;
    v.wave = Wave::Square;
    v.duty = 0.3f;
    v.freqStart = 400;
    v.freqEnd = 900;
    v.held = 0.1f;
    v.env = Env(0.004f, 0.05f, 0.6f, 0.04f);
    v.volume = 0.55f;
    Buffer b = Render(v);
    LowPass(b, 4500);
    // Mixed in after the low-pass, so the ping keeps its full brightness. It starts at 0.05 s and
    // rings until 0.19 s, past the end of the 0.14 s sweep, and MixInto lengthens the buffer to
    // fit.
    MixInto(b, Tone(Wave::Sine, 1760, 0.06f, Env(0.002f, 0.05f, 0.3f, 0.08f), 0.25f),
            Samples(0.05f));
    return Finish("EffectEdgeJump", std::move(b), 0.75f);
}

float EdgeComboNoteFrequency(int index) {
    return MidiToFrequency(PentatonicMidi(index));
}

engine::AudioClip MakeEdgeComboNote(int index) {
    // The index becomes part of the clip name, so note 0 is EffectEdgeCombo0, at about 523 Hz.
    return Finish("EffectEdgeCombo" + std::to_string(index),
                  ComboTone(EdgeComboNoteFrequency(index)), 0.75f);
}

engine::AudioClip MakeCoin() {
    Buffer b = Tone(Wave::Square, 987.77f, 0.055f, Env(0.002f, 0.02f, 0.8f, 0.01f), 0.5f);
    Buffer hi = Tone(Wave::Square, 1318.5f, 0.12f, Env(0.002f, 0.12f, 0.35f, 0.12f), 0.5f);
    // The higher note enters at 0.06 s, just before the first has finished its release at 0.065 s,
    // so there is no gap between them.
    MixInto(b, hi, Samples(0.06f));
    LowPass(b, 6000);
    return Finish("EffectEatCoin", std::move(b), 0.65f);
}

engine::AudioClip MakeMacaron() {
    // A soft two-note bell, a major third apart.
    Buffer b = Bell(MidiToFrequency(84), 0.7f, 0.8f);
    // The second bell ends at 0.67 s, inside the first one's 0.7 s, so the clip gets no longer.
    MixInto(b, Bell(MidiToFrequency(88), 0.6f, 0.6f), Samples(0.07f));
    LowPass(b, 7000);
    return Finish("EffectEatMakaron", std::move(b), 0.7f);
}

engine::AudioClip MakeFireItem() {
    // A whoosh: noise through a low-pass that opens and closes, with a low rising roar.
    Buffer n = NoiseBurst(0.3f, Env(0.12f, 0.1f, 0.6f, 0.18f), 0.9f, 21);
    // One burst of 0.48 s is cut in two so that the filter can sweep up over the first 10584
    // samples and down over the rest. Both sweeps meet at 3500 Hz, which keeps the join smooth in
    // tone, and the burst's own envelope carries on across the cut.
    Buffer rise = n, fall = n;
    const size_t half = n.size() / 2;
    rise.resize(half);
    fall.erase(fall.begin(), fall.begin() + long(half));
    LowPassSweep(rise, 300, 3500, 1.2f);
    LowPassSweep(fall, 3500, 500, 1.2f);
    Buffer b = rise;
    b.insert(b.end(), fall.begin(), fall.end());
    // The saw is added after the noise has been swept, so its low notes are not shaped by those
    // sweeps; the final low-pass then covers both.
    MixInto(b, Sweep(Wave::Saw, 90, 220, 0.3f, Env(0.1f, 0.1f, 0.5f, 0.15f), 0.25f), 0);
    LowPass(b, 5000);
    return Finish("EffectEatFireItem", std::move(b), 0.75f);
}

engine::AudioClip MakeFeverStart() {
    Buffer b;
    const int arp[8] = {72, 76, 79, 84, 88, 91, 96, 100};
    for (int i = 0; i < 8; ++i) {
        Buffer t = Tone(Wave::Square, MidiToFrequency(float(arp[i])), 0.05f,
                        Env(0.002f, 0.03f, 0.6f, 0.06f), 0.35f);
        MixInto(t,
                Tone(Wave::Triangle, MidiToFrequency(float(arp[i])), 0.06f,
                     Env(0.002f, 0.04f, 0.6f, 0.08f), 0.4f),
                0);
        // Notes start 45 ms apart but sound for up to 0.14 s, so they overlap into a run. The last
        // one starts at 0.315 s.
        MixInto(b, t, Samples(0.045f * i));
    }
    // Filters the arpeggio alone; the swell and the chord are mixed in later and keep their high
    // end.
    LowPass(b, 7000);
    // Noise swell rising under the arpeggio.
    Buffer swell = NoiseBurst(0.45f, Env(0.35f, 0.05f, 0.8f, 0.25f), 0.35f, 33);
    LowPassSweep(swell, 400, 8000, 1.0f);
    MixInto(b, swell, 0);
    // Final shimmering chord.
    for (int m : {84, 88, 91})
        MixInto(b,
                Tone(Wave::Triangle, MidiToFrequency(float(m)), 0.2f, Env(0.005f, 0.1f, 0.6f, 0.3f),
                     0.3f),
                Samples(0.37f));
    return Finish("EffectStartFever", std::move(b), 0.85f);
}

engine::AudioClip MakeDeath() {
    Voice v;
    v.wave = Wave::Square;
    v.duty = 0.4f;
    v.freqStart = 600;
    v.freqEnd = 150;
    v.held = 0.45f;
    v.env = Env(0.005f, 0.1f, 0.8f, 0.08f);
    v.volume = 0.5f;
    v.vibratoDepth = 0.6f;
    v.vibratoRate = 9;
    Buffer b = Render(v);
    // The same voice is rendered again as a triangle. Pitch path and vibrato are unchanged, so the
    // two layers stay in step while the triangle adds body.
    v.wave = Wave::Triangle;
    v.volume = 0.6f;
    MixInto(b, Render(v), 0);
    // The filter closes as the pitch drops two octaves, from 600 to 150 Hz, so the sound gets
    // duller as it falls.
    LowPassSweep(b, 4000, 900, 0.8f);
    return Finish("EffectDeath", std::move(b), 0.8f);
}

engine::AudioClip MakeReadyGo(float step) {
    // A beep lasts 0.12 + 0.05 = 0.17 s, so a step of at least 0.2 s keeps the beeps apart.
    step = std::max(step, 0.2f);
    Buffer b;
    for (int i = 0; i < 3; ++i) {
        Buffer beep = Tone(Wave::Square, 880, 0.12f, Env(0.003f, 0.03f, 0.7f, 0.05f), 0.4f);
        MixInto(beep, Tone(Wave::Sine, 880, 0.12f, Env(0.003f, 0.03f, 0.7f, 0.05f), 0.4f), 0);
        LowPass(beep, 5000);
        MixInto(b, beep, Samples(step * i));
    }
    Buffer go;
    for (float m : {81.0f, 85.0f, 88.0f, 93.0f}) {
        Buffer t =
            Tone(Wave::Square, MidiToFrequency(m), 0.35f, Env(0.004f, 0.1f, 0.6f, 0.25f), 0.22f);
        MixInto(go, t, 0);
    }
    // 1760 Hz is the chord's top note, midi 93; doubling it makes it stand out.
    MixInto(go, Tone(Wave::Triangle, 1760, 0.35f, Env(0.004f, 0.1f, 0.7f, 0.25f), 0.45f), 0);
    LowPass(go, 6000);
    // With a step of 0.8 the beeps fall at 0, 0.8 and 1.6 s and the chord at 2.4 s. The chord
    // lasts 0.6 s, so the clip is 3 s long.
    MixInto(b, go, Samples(step * 3));
    return Finish("EffectReadyGo", std::move(b), 0.8f);
}

engine::AudioClip MakeBestScore() {
    // Ta-ta-ta-taaa: G5 C6 E6 G6, with a harmony a third below on the last.
    struct N {
        // Start and held length are in seconds, not beats.
        float at, len, midi;
    };
    // The last three entries share the start 0.33 and so sound as one chord, with 91 on top of 88
    // and 84.
    const N notes[] = {{0, 0.09f, 79},     {0.11f, 0.09f, 84}, {0.22f, 0.09f, 88},
                       {0.33f, 0.45f, 91}, {0.33f, 0.45f, 88}, {0.33f, 0.45f, 84}};
    Buffer b;
    for (const N& n : notes) {
        Buffer t = Tone(Wave::Square, MidiToFrequency(n.midi), n.len,
                        Env(0.003f, 0.06f, 0.65f, 0.15f), 0.25f);
        MixInto(t,
                Tone(Wave::Triangle, MidiToFrequency(n.midi), n.len, Env(0.003f, 0.06f, 0.7f, 0.2f),
                     0.35f),
                0);
        MixInto(b, t, Samples(n.at));
    }
    LowPass(b, 6500);
    // Adds copies 0.12 and 0.24 s later at 0.25 and 0.0625 of the level. This runs after the
    // low-pass, so the copies are filtered too, and it lengthens the clip by 0.24 s.
    Echo(b, 0.12f, 0.25f, 2);
    return Finish("EffectBestScore", std::move(b), 0.85f);
}

engine::AudioClip MakeButtonClick() {
    Buffer b = Sweep(Wave::Sine, 1400, 900, 0.025f, Env(0.001f, 0.02f, 0.3f, 0.02f), 0.8f);
    // A 7 ms noise tick at the very start gives the soft 45 ms sine a hard contact sound.
    MixInto(b, NoiseBurst(0.004f, Env(0.0005f, 0.003f, 0.2f, 0.003f), 0.25f, 5), 0);
    LowPass(b, 8000);
    return Finish("EffectUIButton", std::move(b), 0.6f);
}

engine::AudioClip MakeGetCharacter() {
    Buffer b;
    const float arp[6] = {72, 76, 79, 84, 88, 91};
    for (int i = 0; i < 6; ++i) {
        Buffer t = Tone(Wave::Triangle, MidiToFrequency(arp[i]), 0.1f,
                        Env(0.003f, 0.06f, 0.6f, 0.12f), 0.5f);
        MixInto(t,
                Tone(Wave::Square, MidiToFrequency(arp[i]), 0.08f, Env(0.003f, 0.05f, 0.5f, 0.08f),
                     0.15f),
                0);
        // The run's last note starts at 0.4 s, so the chord at 0.5 s arrives like the next step
        // after it.
        MixInto(b, t, Samples(0.08f * i));
    }
    // Held major chord with a gentle vibrato.
    for (float m : {84.0f, 88.0f, 91.0f, 96.0f}) {
        Voice v;
        v.wave = Wave::Triangle;
        v.freqStart = MidiToFrequency(m);
        v.held = 0.8f;
        v.env = Env(0.01f, 0.2f, 0.7f, 0.5f);
        v.volume = 0.28f;
        // Depth is in semitones: 0.12 moves the pitch by about an eighth of a semitone each way,
        // six times a second.
        v.vibratoDepth = 0.12f;
        v.vibratoRate = 6;
        MixInto(b, Render(v), Samples(0.5f));
    }
    // Twinkles.
    const float tw[5] = {100, 103, 107, 108, 112};
    for (int i = 0; i < 5; ++i)
        MixInto(
            b,
            Tone(Wave::Sine, MidiToFrequency(tw[i]), 0.03f, Env(0.002f, 0.03f, 0.3f, 0.15f), 0.18f),
            Samples(0.6f + 0.13f * i));
    LowPass(b, 9000);
    // The chord rings until 1.8 s, and two repeats 0.15 s apart take the clip to 2.1 s.
    Echo(b, 0.15f, 0.2f, 2);
    return Finish("EffectGetCharacter", std::move(b), 0.85f);
}

// ------------------------------------------------------------------ music

namespace {

// The intervals decide the mode: {45, 3, 7} is a minor chord on 45, 48 and 52, while a third of 4
// makes it major.
struct Chord {
    int root;          // midi of the bass root (octave 2-3)
    int third, fifth;  // semitones above the root
};

// Adds a bar's notes from "beat:length:midi" triples, offset by the bar.
void Phrase(std::vector<Note>& out, float barStart,
            std::initializer_list<std::array<float, 3>> notes, float transpose = 0,
            float velocity = 1) {
    // Beats in a triple count from the start of its bar, so beat 1.5 in a bar starting at 8 lands
    // on 9.5.
    for (const auto& n : notes) out.push_back({barStart + n[0], n[1], n[2] + transpose, velocity});
}

// One gain for the whole buffer leaves the last and first samples in the same proportion, so the
// join stays smooth.
Buffer FinishLoop(Buffer b) {
    // No fades: the loop's ends meet each other, not silence.
    Normalize(b, kMusicPeak);
    return b;
}

}  // namespace

engine::AudioClip MakeLobbyMusic() {
    const float bpm = 100;
    const int bars = 16;
    // 16 bars of 4 beats at 0.6 s each make 38.4 s. Looping mode wraps the tails of late notes
    // round to the start, so the repeat has no gap.
    Sequencer seq(bpm, bars * 4.0f, true);
    // C  G  Am  F, four times.
    const Chord prog[4] = {{48, 4, 7}, {43, 4, 7}, {45, 3, 7}, {41, 4, 7}};

    std::vector<Note> bass, arp, lead;
    std::vector<Hit> drums;
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = prog[bar % 4];
        float b0 = bar * 4.0f;
        Phrase(bass, b0,
               {{0, 0.7f, float(c.root)},
                {1, 0.4f, float(c.root + c.fifth)},
                {2, 0.7f, float(c.root)},
                {3, 0.4f, float(c.root + c.fifth)},
                {3.5f, 0.4f, float(c.root + 12)}});
        // Semitones above the root for one bar of eighth notes. On the root 43, two octaves up,
        // they give 67, 71, 74, 79, 74, 71, 74, 79. Odd steps are played softer to mark the beat.
        const int tones[8] = {0, c.third, c.fifth, 12, c.fifth, c.third, c.fifth, 12};
        for (int i = 0; i < 8; ++i)
            arp.push_back(
                {b0 + i * 0.5f, 0.4f, float(c.root + 24 + tones[i]), i % 2 ? 0.7f : 1.0f});
        for (int beat = 0; beat < 4; ++beat) {
            // Kick on the first and third beats, clap on the second and fourth, with a hat halfway
            // through each beat.
            if (beat % 2 == 0)
                drums.push_back({b0 + beat, Drum::Kick, 0.8f});
            else
                drums.push_back({b0 + beat, Drum::Clap, 0.45f});
            drums.push_back({b0 + beat + 0.5f, Drum::Hat, 0.4f});
        }
    }
    // Melody: phrase A, phrase B, A again, then B with a resolving end.
    auto phraseA = [&](float s) {
        // s is the section's first beat in the song, and each Phrase call fills one bar of the
        // four.
        Phrase(lead, s + 0,
               {{0, 1, 76},
                {1, 0.5f, 79},
                {1.5f, 0.5f, 76},
                {2, 1, 72},
                {3, 0.5f, 74},
                {3.5f, 0.5f, 76}});
        Phrase(lead, s + 4, {{0, 1, 74}, {1, 0.5f, 71}, {1.5f, 0.5f, 74}, {2, 1.5f, 79}});
        Phrase(lead, s + 8, {{0, 1, 72}, {1, 0.5f, 76}, {1.5f, 0.5f, 81}, {2, 1, 79}, {3, 1, 76}});
        Phrase(lead, s + 12, {{0, 1, 77}, {1, 0.5f, 76}, {1.5f, 0.5f, 74}, {2, 1.5f, 72}});
    };
    auto phraseB = [&](float s, bool end) {
        Phrase(lead, s + 0,
               {{0, 0.5f, 79},
                {0.5f, 0.5f, 81},
                {1, 0.5f, 79},
                {1.5f, 0.5f, 76},
                {2, 1, 72},
                {3, 1, 76}});
        Phrase(lead, s + 4,
               {{0, 0.5f, 74},
                {0.5f, 0.5f, 76},
                {1, 0.5f, 74},
                {1.5f, 0.5f, 71},
                {2, 1, 67},
                {3, 1, 71}});
        Phrase(lead, s + 8, {{0, 0.5f, 69}, {0.5f, 0.5f, 72}, {1, 1, 76}, {2, 1, 81}, {3, 1, 79}});
        // The closing version steps down to 71 and lets go at beat 63.5, half a beat before the
        // loop restarts.
        if (end)
            Phrase(lead, s + 12, {{0, 1, 77}, {1, 1, 76}, {2, 1, 74}, {3, 0.5f, 71}});
        else
            Phrase(lead, s + 12, {{0, 1, 77}, {1, 1, 81}, {2, 2, 79}});
    };
    // Four sections of 16 beats fill the 64-beat loop exactly; a section started later would wrap
    // over the opening.
    phraseA(0);
    phraseB(16, false);
    phraseA(32);
    phraseB(48, true);

    // Instrument values are positional, so they must stay in the order of the struct's fields.
    Instrument bassIns{Wave::Triangle, Env(0.005f, 0.15f, 0.6f, 0.08f), 0.55f, 0.5f, 1200};
    Instrument arpIns{Wave::Triangle, Env(0.003f, 0.12f, 0.25f, 0.1f), 0.18f, 0.5f, 4000};
    Instrument leadIns{
        Wave::Square, Env(0.01f, 0.12f, 0.55f, 0.12f), 0.22f, 0.25f, 3200, 0.12f, 5.5f, 6};
    // The lead is heard again after 0.75 and 1.5 beats, 0.45 and 0.9 s at this tempo, at 0.3 and
    // then 0.09 of its level.
    leadIns.echoBeats = 0.75f;  // a dotted-eighth echo gives the melody some air
    leadIns.echoGain = 0.3f;
    seq.Add(bass, bassIns);
    seq.Add(arp, arpIns);
    seq.Add(lead, leadIns);
    seq.Add(drums, 0.5f);
    // The output is complete only after the last Add, because each call mixes its part straight
    // into it.
    return engine::AudioClip("BGMLoby", FinishLoop(std::move(seq.Output())));
}

engine::AudioClip MakeRunMusic() {
    const float bpm = 140;
    const int bars = 16;
    // At 140 BPM a beat is about 0.43 s, so the 64 beats last about 27.4 s.
    Sequencer seq(bpm, bars * 4.0f, true);
    // Am  F  C  G, four times.
    const Chord prog[4] = {{45, 3, 7}, {41, 4, 7}, {48, 4, 7}, {43, 4, 7}};

    // The counter line is copied from lead, so it has to be made after the four phrases have been
    // written. It takes the notes from beat 32 on, 12 semitones lower.
    std::vector<Note> bass, stab, lead, counter;
    std::vector<Hit> drums;
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = prog[bar % 4];
        float b0 = bar * 4.0f;
        // Driving eighth-note bass with an octave jump on the off-beats.
        for (int i = 0; i < 8; ++i)
            bass.push_back(
                {b0 + i * 0.5f, 0.4f, float(c.root + (i % 2 ? 12 : 0)), i % 2 ? 0.75f : 1.0f});
        // Off-beat chord stabs.
        for (int beat = 0; beat < 4; ++beat)
            for (int t : {0, c.third, c.fifth})
                stab.push_back({b0 + beat + 0.5f, 0.22f, float(c.root + 24 + t), 0.8f});
        for (int beat = 0; beat < 4; ++beat) {
            // Kick on each beat, snare on the second and fourth, and a hat on the half beat with
            // two much quieter ones around it that suggest sixteenths.
            drums.push_back({b0 + beat, Drum::Kick, 0.9f});
            if (beat % 2) drums.push_back({b0 + beat, Drum::Snare, 0.6f});
            drums.push_back({b0 + beat + 0.5f, Drum::Hat, 0.45f});
            drums.push_back({b0 + beat + 0.25f, Drum::Hat, 0.15f});
            drums.push_back({b0 + beat + 0.75f, Drum::Hat, 0.15f});
        }
    }
    auto phraseA = [&](float s) {
        Phrase(lead, s + 0,
               {{0, .5f, 69},
                {.5f, .5f, 72},
                {1, .5f, 76},
                {1.5f, .5f, 81},
                {2, .5f, 79},
                {2.5f, .5f, 76},
                {3, .5f, 72},
                {3.5f, .5f, 76}});
        Phrase(lead, s + 4, {{0, 1, 77}, {1, .5f, 76}, {1.5f, .5f, 72}, {2, 1, 69}, {3, 1, 72}});
        Phrase(
            lead, s + 8,
            {{0, .5f, 76}, {.5f, .5f, 79}, {1, 1, 84}, {2, .5f, 83}, {2.5f, .5f, 79}, {3, 1, 76}});
        Phrase(
            lead, s + 12,
            {{0, .5f, 74}, {.5f, .5f, 79}, {1, 1, 83}, {2, .5f, 81}, {2.5f, .5f, 79}, {3, 1, 74}});
    };
    auto phraseB = [&](float s, bool end) {
        Phrase(lead, s + 0,
               {{0, .75f, 76},
                {.75f, .75f, 76},
                {1.5f, .5f, 81},
                {2, 1, 84},
                {3, .5f, 83},
                {3.5f, .5f, 81}});
        Phrase(lead, s + 4,
               {{0, .75f, 81},
                {.75f, .75f, 77},
                {1.5f, .5f, 72},
                {2, 1, 77},
                {3, .5f, 79},
                {3.5f, .5f, 81}});
        Phrase(lead, s + 8,
               {{0, .75f, 79},
                {.75f, .75f, 76},
                {1.5f, .5f, 72},
                {2, .5f, 76},
                {2.5f, .5f, 79},
                {3, 1, 84}});
        // In the closing section the last note starts at beat 63 and is held for 0.7 beats. The
        // remaining 0.3 beats are about 0.13 s, enough for the lead's 0.08 s release.
        Phrase(lead, s + 12,
               {{0, 1, 83}, {1, .5f, 81}, {1.5f, .5f, 79}, {2, 1, 74}, {3, end ? .7f : 1.0f, 71}});
    };
    phraseA(0);
    phraseB(16, false);
    phraseA(32);
    // The last note lets go before the loop point, so the loop starts from silence.
    phraseB(48, true);
    // Second half: a counter line an octave down doubles the lead.
    for (const Note& n : lead)
        if (n.beat >= 32) counter.push_back({n.beat, n.length, n.midi - 12, 0.8f});

    Instrument bassIns{Wave::Saw, Env(0.003f, 0.08f, 0.5f, 0.04f), 0.4f, 0.5f, 700};
    Instrument stabIns{Wave::Square, Env(0.002f, 0.07f, 0.2f, 0.05f), 0.07f, 0.5f, 2800};
    Instrument leadIns{Wave::Square, Env(0.005f, 0.08f, 0.6f, 0.08f), 0.2f, 0.3f, 3800, 0.1f, 6, 5};
    Instrument counterIns{Wave::Triangle, Env(0.005f, 0.1f, 0.6f, 0.08f), 0.22f, 0.5f, 2500};
    seq.Add(bass, bassIns);
    seq.Add(stab, stabIns);
    seq.Add(lead, leadIns);
    seq.Add(counter, counterIns);
    seq.Add(drums, 0.55f);
    return engine::AudioClip("BGMInGame", FinishLoop(std::move(seq.Output())));
}

SoundBankClips BuildSoundBank() {
    // Clips are held as shared pointers to const, so several owners can play the same samples
    // without copying or changing them.
    auto share = [](engine::AudioClip c) {
        return std::make_shared<const engine::AudioClip>(std::move(c));
    };
    SoundBankClips s;
    s.EffectJump = share(MakeJump());
    s.EffectEdgeJump = share(MakeEdgeJump());
    s.EffectEatCoin = share(MakeCoin());
    s.EffectEatMakaron = share(MakeMacaron());
    // Pushed in order, so the position in the array is the combo note's index. The last, 11, is
    // midi 72 + 24 + 2 = 98.
    for (int i = 0; i < kComboNoteCount; ++i)
        s.EffectEdgeComboArray.push_back(share(MakeEdgeComboNote(i)));
    s.EffectEatFireItem = share(MakeFireItem());
    s.EffectStartFever = share(MakeFeverStart());
    s.EffectDeath = share(MakeDeath());
    s.EffectReadyGo = share(MakeReadyGo());
    s.EffectBestScore = share(MakeBestScore());
    s.EffectGetCharacter = share(MakeGetCharacter());
    s.EffectUIButton = share(MakeButtonClick());
    s.BGMLoby = share(MakeLobbyMusic());
    s.BGMInGame = share(MakeRunMusic());
    return s;
}

}  // namespace content::audio
