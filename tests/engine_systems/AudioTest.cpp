/*
 * Checks what audio sources send to the audio device, with no sound needed: a source plays, the
 * device keeps a record per start, and the tests read volume, pitch, loop flag and frame numbers
 * from it. Time moves only through World steps, 60 to a second, so clip lengths turn into frame
 * counts. World and record are shared by the whole program, so both are cleared before and after a
 * test; frame numbers then count from 0.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"

using namespace engine;

namespace {

// Length comes from the number of samples: 0.2 s gives a fifth of kSampleRate values, a constant
// 0.1.
AudioClipPtr Clip(const char* name, float seconds) {
    return std::make_shared<AudioClip>(
        name, std::vector<float>(size_t(seconds * AudioClip::kSampleRate), 0.1f));
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        AudioDevice::ClearRecord();
    }
    void TearDown() override {
        World::Get().Reset();
        AudioDevice::ClearRecord();
    }

    static void Steps(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step();
    }

    static AudioSource* Source(const char* name) {
        GameObject* go = GameObject::Create(name);
        auto* s = go->AddComponent<AudioSource>();
        return s;
    }
};

TEST_F(AudioTest, OneShotsAreRecordedWithTheirVolumeScaleAndOverlap) {
    AudioSource* near = Source("channelNear");
    near->SetVolume(0.5f);
    auto coin = Clip("EffectEatCoin", 0.2f);
    Steps(3);
    near->PlayOneShot(coin, 0.5f);
    near->PlayOneShot(coin);
    near->SetPitch(1.5f);
    near->PlayOneShot(Clip("EffectJump", 0.2f), 1);

    const auto& rec = AudioDevice::Recorded();
    ASSERT_EQ(rec.size(), 3u);
    EXPECT_EQ(rec[0].clip, "EffectEatCoin");
    EXPECT_EQ(rec[0].source, "channelNear");
    // Source volume times the shot's own scale: 0.5 * 0.5 = 0.25. The second shot passes no scale
    // and keeps the full 0.5.
    EXPECT_FLOAT_EQ(rec[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(rec[1].volume, 0.5f);
    EXPECT_TRUE(rec[0].oneShot);
    EXPECT_FALSE(rec[0].loop);
    EXPECT_EQ(rec[0].frame, 3);
    EXPECT_FLOAT_EQ(rec[2].pitch, 1.5f);
    EXPECT_FALSE(near->IsPlaying()) << "one-shots are not the source's own clip";
    EXPECT_TRUE(near->IsPlayingOneShot());

    near->SetMute(true);  // reaches the one-shots already sounding
    EXPECT_FLOAT_EQ(AudioDevice::Recorded()[1].lastVolume, 0);
    near->PlayOneShot(coin);
    EXPECT_FLOAT_EQ(AudioDevice::Recorded().back().volume, 0);

    Steps(20);  // 0.2 s clips at pitch 1 are over after 12 frames
    EXPECT_FALSE(near->IsPlayingOneShot());
}

TEST_F(AudioTest, LoopingSourcePlaysUntilStopped) {
    AudioSource* music = Source("channelMusic");
    music->SetClip(Clip("BGMInGame", 0.25f));
    music->SetLoop(true);
    music->Play();
    // A 0.25 s clip lasts 15 frames, so 300 frames are 20 laps. The position wraps below the clip
    // length, and the laps add no records.
    Steps(300);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_LT(music->Time(), 0.25f);
    music->Stop();
    EXPECT_FALSE(music->IsPlaying());

    const auto& rec = AudioDevice::Recorded();
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_TRUE(rec[0].loop);
    EXPECT_FALSE(rec[0].oneShot);
    EXPECT_EQ(rec[0].frame, 0);
    EXPECT_EQ(rec[0].stopFrame, 300);
}

TEST_F(AudioTest, IsPlayingEndsWithTheClipAndPauseHoldsThePosition) {
    struct Case {
        float pitch;
        int stillPlayingAt, doneAt;
    };
    // A 0.5 s clip lasts 30 frames at pitch 1 and 15 at pitch 2.
    for (const Case c : {Case{1, 29, 31}, Case{2, 14, 16}}) {
        World::Get().Reset();
        AudioSource* s = Source("Voice");
        s->SetClip(Clip("EffectDeath", 0.5f));
        s->SetPitch(c.pitch);
        s->Play();
        // Looks one frame before and one after the nominal end, leaving the end frame itself (30
        // or 15) open to rounding.
        Steps(c.stillPlayingAt);
        EXPECT_TRUE(s->IsPlaying()) << c.pitch;
        Steps(c.doneAt - c.stillPlayingAt);
        EXPECT_FALSE(s->IsPlaying()) << c.pitch;
    }

    AudioSource* s = Source("Paused");
    s->SetClip(Clip("EffectDeath", 0.5f));
    s->Play();
    Steps(15);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    Steps(100);
    EXPECT_NEAR(s->Time(), 0.25f, 1e-3);
    s->UnPause();
    // 15 frames before the pause plus 14 now make 29 of 30; two more pass the end. The 100 paused
    // frames count for nothing.
    Steps(14);
    EXPECT_TRUE(s->IsPlaying());
    Steps(2);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(AudioDevice::Recorded().back().paused == false);
}

TEST_F(AudioTest, PlayOnAwakeStartsWithTheObjectAndDisablingStops) {
    auto clip = Clip("BGMLoby", 2);
    World::Get().Build("Lobby", [&](GameObject& root) {
        auto* s = root.AddComponent<AudioSource>();
        s->SetClip(clip);
    });
    // No step has run yet: building the object is enough to start the clip.
    ASSERT_EQ(AudioDevice::Recorded().size(), 1u);
    GameObject* lobby = World::Get().Find("Lobby");
    auto* s = lobby->GetComponent<AudioSource>();
    EXPECT_TRUE(s->IsPlaying());
    Steps(5);
    lobby->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(AudioDevice::Recorded()[0].stopFrame, 5);
    lobby->SetActive(true);
    // Switching the object on again starts a new playback with its own record; the stopped one is
    // not resumed.
    EXPECT_EQ(AudioDevice::Recorded().size(), 2u);
}

}  // namespace
