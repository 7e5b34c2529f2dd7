/*
 * Tests the sound manager against the audio device's record of what started, on which channel and
 * in which frame. A template builds the manager with near, far and music channels and a parent for
 * looping players. Throttled requests and timed reservations are only counted when made and start
 * in the late step of a frame, so those tests set the time scale and step frames, whereas the
 * immediate, music and loop calls are checked directly. At scale 6 a frame lasts 0.1 s, which
 * makes the 0.15 s gap between plays of a clip visible in frame numbers.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "RuntimeTestSupport.h"
#include "content/ContentRegistry.h"
#include "engine/audio/AudioDevice.h"
#include "runtime/scSound.h"

using namespace Vesk;
using engine::AudioClip;
using engine::GameObject;

namespace {

// Requests are tracked by clip, so the tests share these few clips and look up a clip's counters
// with the same pointer they played.
scSound::Clip MakeClip(const char* name) {
    return std::make_shared<AudioClip>(name, std::vector<float>(4410, 0.1f));
}

const scSound::Clip kJump = MakeClip("jump");
const scSound::Clip kCoin = MakeClip("coin");
const scSound::Clip kHum = MakeClip("hum");

// The far channel is built at volume 0.5, unlike the other two, so its volume can be recognized in
// what is played.
engine::AudioSource* Channel(GameObject& root, const char* name, float volume) {
    auto* s = GameObject::Create(name, &root)->AddComponent<engine::AudioSource>();
    s->SetPlayOnAwake(false);
    s->SetVolume(volume);
    return s;
}

const content::TemplateRegistration kSoundManager("SoundManager", [](GameObject& root) {
    auto* s = root.AddComponent<scSound>();
    s->channelNear = engine::Ref<engine::AudioSource>(Channel(root, "Near", 1));
    s->channelFar = engine::Ref<engine::AudioSource>(Channel(root, "Far", 0.5f));
    s->channelMusic = engine::Ref<engine::AudioSource>(Channel(root, "Music", 1));
    s->LoopSoundParent =
        engine::Ref<engine::Transform>(&GameObject::Create("Loops", &root)->transform());
    s->R.EffectJump = kJump;
});

class SoundTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The order matters: the world reset removes the previous manager, and a destroyed manager
        // is not made again until this process state is cleared. Only then can Instance build a
        // new one.
        scSound::ResetProcessStateForTests();
        engine::AudioDevice::ClearRecord();
        sound = scSound::Instance();
        ASSERT_TRUE(sound);
    }
    // Frame numbers at which the clip started as a one-shot on the given channel object.
    static std::vector<int64_t> Plays(const std::string& clip, const std::string& channel) {
        std::vector<int64_t> frames;
        for (const auto& r : engine::AudioDevice::Recorded()) {
            // Keeps one-shots only, so looping players and music do not count as plays.
            if (r.clip == clip && r.source == channel && r.oneShot) frames.push_back(r.frame);
        }
        return frames;
    }
    scSound* sound = nullptr;
};

TEST_F(SoundTest, ThreeRequestsInOneFramePlayTwiceApartAndLoseTheThird) {
    engine::Time::SetTimeScale(6);  // 0.1 s per frame
    Frames(2);                      // the clock is past 0.15: a first play is allowed at once
    sound->PlayNear(kCoin);
    sound->PlayNear(kCoin);
    sound->PlayNear(kCoin);
    EXPECT_EQ(sound->getNear(kCoin).CurrentReservedAmount, 2);
    EXPECT_TRUE(Plays("coin", "Near").empty()) << "throttled plays start in the late step";
    // Runs on to frame 8, well past the second play in frame 5, so a third play would show if the
    // request had been kept.
    Frames(6);
    // Frame 3 (t 0.3) plays; frame 4 is only 0.1 s later; frame 5 (0.2 s later) plays again.
    EXPECT_EQ(Plays("coin", "Near"), (std::vector<int64_t>{3, 5}));
    EXPECT_EQ(sound->getNear(kCoin).CurrentReservedAmount, 0);
}

TEST_F(SoundTest, ThrottleWaitsForTheSceneClockToPassTheDelay) {
    engine::Time::SetTimeScale(6);
    sound->PlayFar(kCoin);
    Frames(3);  // t 0.1 is not more than 0.15 after the last play time 0; t 0.2 is
    EXPECT_EQ(Plays("coin", "Far"), (std::vector<int64_t>{2}));
}

TEST_F(SoundTest, ReservationsWaitBehindEarlierOnes) {
    engine::Time::SetTimeScale(6);
    Frames(3);                        // t 0.3
    sound->ReserveNear(kCoin, 1.0f);  // due at 1.3
    sound->ReserveNear(kCoin, 0.5f);  // due at 0.8, but behind the first
    sound->PlayNear(kCoin);           // one already counted
    Frames(1);                        // plays the counted one at t 0.4
    EXPECT_EQ(Plays("coin", "Near").size(), 1u);
    Frames(6);  // t 1.0: the 0.8 entry is due but waits
    // Only the front of the timeline is examined: the entry due at 1.3 blocks the one due at 0.8.
    EXPECT_EQ(sound->getNear(kCoin).ReservedTimeline.size(), 2u);
    EXPECT_EQ(Plays("coin", "Near").size(), 1u);
    sound->PlayNear(kCoin);                    // count 1 again
    // The long delay stops the counted play from starting, so the count can only grow. At t 1.4
    // the first entry raises it from 1 to 2, and the second is dropped at the cap of 2.
    sound->getNear(kCoin).MinimumDelay = 100;  // hold plays to see the counting
    Frames(4);                                 // t 1.4: both fall due; only one fits under the cap
    EXPECT_TRUE(sound->getNear(kCoin).ReservedTimeline.empty());
    EXPECT_EQ(sound->getNear(kCoin).CurrentReservedAmount, 2);
}

TEST_F(SoundTest, ReservationForNowIsDueInALaterFrame) {
    engine::Time::SetTimeScale(6);
    Frames(3);
    sound->ReserveNear(kCoin, 0);
    // Called by hand without moving the clock. A reservation is due only once the clock is past
    // its time, so a delay of 0 still waits for the next frame.
    sound->LateUpdate();  // same clock: not due
    EXPECT_EQ(sound->getNear(kCoin).ReservedTimeline.size(), 1u);
    Frames(1);
    EXPECT_EQ(Plays("coin", "Near").size(), 1u);
}

TEST_F(SoundTest, MutesAndImmediatePlays) {
    // Mutes the near channel alone: the far play still starts, at channel volume 0.5 times scale
    // 0.5, which is 0.25.
    sound->SetMuteEffect(true);
    sound->PlayNearAtOnce(kJump);
    sound->PlayFarAtOnce(kJump);
    EXPECT_TRUE(Plays("jump", "Near").empty());
    ASSERT_EQ(Plays("jump", "Far").size(), 1u);
    EXPECT_FLOAT_EQ(engine::AudioDevice::Recorded().back().volume, 0.25f)
        << "far volume as the scale";
    EXPECT_EQ(sound->channelNear->Volume(), 0.0f);
    EXPECT_EQ(sound->channelFar->Volume(), 0.5f) << "the far channel is never touched";
    sound->SetMuteEffect(false);
    // Set to 2 beforehand to show that the controlled play uses its own 1.5 and then leaves the
    // channel at 1, not at its earlier pitch.
    sound->channelNear->SetPitch(2);
    sound->PlayNearAtOnceControlPitch(kJump, 1.5f);
    EXPECT_FLOAT_EQ(engine::AudioDevice::Recorded().back().pitch, 1.5f);
    EXPECT_EQ(sound->channelNear->Pitch(), 1.0f);

    sound->PlayBGM(kHum);
    EXPECT_TRUE(sound->channelMusic->IsPlaying());
    EXPECT_TRUE(sound->channelMusic->Loop());
    sound->SetMuteBGM(true);
    EXPECT_EQ(sound->channelMusic->Volume(), 0.0f);
    sound->StopBGM();
    EXPECT_FALSE(sound->channelMusic->IsPlaying());
}

TEST_F(SoundTest, LoopingPlayers) {
    engine::AudioSource* a = sound->PlayLoopFar(kHum);
    sound->PlayLoop(kHum, 0.3f);
    sound->PlayLoop(kCoin, 1);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetGameObject()->Name(), "Audio : hum");
    EXPECT_EQ(a->Volume(), 0.5f);
    EXPECT_TRUE(a->IsPlaying());
    // Stops both players of hum, started by different calls, and leaves the one for coin. The
    // child count drops from 3 to 1 at once, without waiting for a frame.
    sound->StopLoopAll(kHum);
    EXPECT_EQ(sound->LoopSoundParent->ChildCount(), 1);
    Frames(1);
    EXPECT_EQ(sound->LoopSoundParent->ChildCount(), 1);
}

TEST_F(SoundTest, NeverMadeAgainOnceDestroyed) {
    EXPECT_EQ(scSound::Instance(), sound);
    EXPECT_EQ(sound->GetGameObject()->Name(), "SoundManager");
    engine::DestroyImmediate(sound->GetGameObject());
    // Asked twice, because a first failed request must not clear the way for a later one to build
    // a new manager.
    EXPECT_EQ(scSound::Instance(), nullptr);
    EXPECT_EQ(scSound::Instance(), nullptr);
}

}  // namespace
