/*
 * Plays music, one-shot effects and loops through audio sources held by one manager. Immediate
 * plays go straight to a channel, while throttled and reserved ones only change a per-clip state,
 * which LateUpdate then steps to start the sound. Each loop gets an object of its own, gathered
 * under LoopSoundParent so that StopLoopAll can find it by clip. The free functions at the end
 * forward to the manager and do nothing when there is none.
 */
#include "runtime/scSound.h"

#include "engine/GetOrInstantiate.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "ui/UIToggle.h"

namespace Vesk {

scSound* scSound::Instance() {
    // Made once per process: after the manager is gone, nothing answers.
    if (inited) return engine::SingleInstance<scSound>::Get();
    // The flag is set before the manager is made, so a nested call during the making takes the
    // branch above instead of making another. A manager that already exists leaves the flag as it
    // is.
    if (!engine::SingleInstance<scSound>::Exists()) inited = true;
    return engine::GetOrInstantiate<scSound>({.name = "SoundManager", .bareWhenMissing = false});
}

void scSound::Awake() {
    engine::World::Get().DontDestroyOnLoad(gameObject());
}

void scSound::OnDestroy() {
    engine::SingleInstance<scSound>::Withdraw(this);
}

// Muting sets the volume to 0 and does not stop the music, so it runs on silently. Unmuting sets
// full volume, not an earlier level. The flag is stored even when the channel is gone.
void scSound::SetMuteBGM(bool mute) {
    bMuteBGM = mute;
    if (engine::AudioSource* c = channelMusic.Get()) c->SetVolume(mute ? 0 : 1);
}

void scSound::SetMuteEffect(bool mute) {
    bMuteEffect = mute;
    if (engine::AudioSource* c = channelNear.Get()) c->SetVolume(mute ? 0 : 1);
}

void scSound::SoundOnOff() {
    ui::UIToggle* toggle = ui::UIToggle::Current();
    if (!toggle) return;
    const bool on = toggle->Value();
    // The toggle says "sound on" while the setters take "mute", hence the negation.
    SetMuteEffect(!on);
    SetMuteBGM(!on);
}

void scSound::PlayBGM(const Clip& clip) {
    engine::AudioSource* c = channelMusic.Get();
    if (!c) return;
    c->SetClip(clip);
    c->SetLoop(true);
    c->Play();
}

void scSound::StopBGM() {
    if (engine::AudioSource* c = channelMusic.Get()) c->Stop();
}

void scSound::PlayNearAtOnce(const Clip& clip) {
    if (bMuteEffect) return;
    if (engine::AudioSource* c = channelNear.Get()) c->PlayOneShot(clip, c->Volume());
}

void scSound::PlayNearAtOnceControlPitch(const Clip& clip, float Pitch) {
    if (bMuteEffect) return;
    engine::AudioSource* c = channelNear.Get();
    if (!c) return;
    // Pitch is a setting of the shared near channel, not of the clip, so it goes back to 1 for the
    // effects that follow.
    c->SetPitch(Pitch);
    c->PlayOneShot(clip, c->Volume());
    c->SetPitch(1);
}

void scSound::PlayFarAtOnce(const Clip& clip) {
    if (engine::AudioSource* c = channelFar.Get()) c->PlayOneShot(clip, c->Volume());
}

// States are held by unique_ptr, so a returned reference stays valid when the vector grows. The
// channel is bound when the state is made and is not updated by later calls. A null clip gets a
// state of its own under the null key.
scSound::AudioClipPlayState& scSound::Get(Playlist& list,
                                          const engine::Ref<engine::AudioSource>& channel,
                                          const Clip& clip) {
    auto it = list.index.find(clip.get());
    if (it != list.index.end()) return *list.states[it->second];
    list.index.emplace(clip.get(), list.states.size());
    list.states.push_back(std::make_unique<AudioClipPlayState>(channel.Get(), clip));
    return *list.states.back();
}

scSound::AudioClipPlayState& scSound::getNear(const Clip& clip) {
    return Get(playlistNear, channelNear, clip);
}
scSound::AudioClipPlayState& scSound::getFar(const Clip& clip) {
    return Get(playlistFar, channelFar, clip);
}

namespace {
void CountOne(scSound::AudioClipPlayState& s) {
    // With the default maximum of 2, three requests before the next step leave two waiting and
    // drop the third.
    if (s.CurrentReservedAmount == s.MaxReservedAmount) return;  // the request is lost
    s.CurrentReservedAmount += 1;
}
}  // namespace

void scSound::PlayNear(const Clip& clip) {
    CountOne(getNear(clip));
}
void scSound::PlayFar(const Clip& clip) {
    CountOne(getFar(clip));
}

void scSound::ReserveNear(const Clip& clip, float time_after) {
    getNear(clip).ReservedTimeline.push_back(engine::Time::TimeSinceLevelLoad() + time_after);
}
void scSound::ReserveFar(const Clip& clip, float time_after) {
    getFar(clip).ReservedTimeline.push_back(engine::Time::TimeSinceLevelLoad() + time_after);
}

// Turns due reservations into waiting plays, then starts at most one. Reservations that come due
// while the count is full are removed and not played.
void scSound::AudioClipPlayState::Step() {
    const float now = engine::Time::TimeSinceLevelLoad();
    // Only the first entry is tested: a due entry waits behind an earlier one not yet due.
    while (!ReservedTimeline.empty() && ReservedTimeline.front() < now) {
        ReservedTimeline.erase(ReservedTimeline.begin());
        if (CurrentReservedAmount < MaxReservedAmount) CurrentReservedAmount += 1;
    }
    if (CurrentReservedAmount <= 0) return;
    // With two plays waiting and one started at 1.00, a step at 1.10 does nothing and one at 1.16
    // starts the second, since 0.16 exceeds 0.15. LastPlayedTime begins at 0, so a first request
    // also waits until the scene clock passes 0.15.
    if (now - LastPlayedTime > MinimumDelay) {
        CurrentReservedAmount -= 1;
        // The request is used up even if the channel no longer exists, so plays do not pile up for
        // it.
        LastPlayedTime = now;
        if (engine::AudioSource* c = channel.Get()) c->PlayOneShot(Clip, c->Volume());
    }
}

void scSound::LateUpdate() {
    for (auto& s : playlistNear.states) s->Step();
    for (auto& s : playlistFar.states) s->Step();
}

engine::AudioSource* scSound::PlayLoopNear(const Clip& clip) {
    engine::AudioSource* c = channelNear.Get();
    // The loop takes the channel's volume as it is now; its own source does not follow later
    // changes to the channel. Without a channel it starts at full volume.
    return PlayLoop(clip, c ? c->Volume() : 1);
}
engine::AudioSource* scSound::PlayLoopFar(const Clip& clip) {
    engine::AudioSource* c = channelFar.Get();
    return PlayLoop(clip, c ? c->Volume() : 1);
}

engine::AudioSource* scSound::PlayLoop(const Clip& clip, float volume) {
    engine::GameObject* o =
        engine::GameObject::Create("Audio : " + (clip ? clip->Name() : std::string("null")));
    // Without this parent the loop still plays, but StopLoopAll cannot reach it and the caller
    // must stop it through the returned source.
    if (engine::Transform* parent = LoopSoundParent.Get()) o->transform().SetParent(parent, false);
    auto* source = o->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetClip(clip);
    source->SetLoop(true);
    source->SetVolume(volume);
    source->Play();
    return source;
}

void scSound::StopLoopAll(const Clip& clip) {
    engine::Transform* parent = LoopSoundParent.Get();
    if (!parent) return;
    // Collect first, then destroy: the walk never sees a changing child list.
    std::vector<engine::Ref<engine::GameObject>> matched;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        engine::GameObject* child = parent->GetChild(i)->GetGameObject();
        auto* source = child->GetComponent<engine::AudioSource>();
        if (source && source->Clip() == clip) matched.emplace_back(child);
    }
    // The references are checked again because destroying one match may take another with it.
    for (auto& ref : matched) {
        engine::GameObject* child = ref.Get();
        if (!child) continue;
        if (auto* source = child->GetComponent<engine::AudioSource>()) source->Stop();
        // Detaching first takes the child out of the parent's list at once, so a further
        // StopLoopAll does not match it again.
        child->transform().SetParent(nullptr, true);
        engine::World::Get().Destroy(child);
    }
}

namespace scSoundExtensionMethods {
namespace {
// Drops the call when there is no manager. The two loop functions below return a source, so they
// test for the manager themselves and give null.
template <class F>
void WithInstance(F&& f) {
    if (scSound* s = scSound::Instance()) f(*s);
}
}  // namespace
void PlayNear(const scSound::Clip& clip) {
    WithInstance([&](scSound& s) { s.PlayNear(clip); });
}
void PlayFar(const scSound::Clip& clip) {
    WithInstance([&](scSound& s) { s.PlayFar(clip); });
}
void PlayNearAtOnce(const scSound::Clip& clip) {
    WithInstance([&](scSound& s) { s.PlayNearAtOnce(clip); });
}
void PlayNearAtOnceControlPitch(const scSound::Clip& clip, float Pitch) {
    WithInstance([&](scSound& s) { s.PlayNearAtOnceControlPitch(clip, Pitch); });
}
void PlayFarAtOnce(const scSound::Clip& clip) {
    WithInstance([&](scSound& s) { s.PlayFarAtOnce(clip); });
}
void ReserveNear(const scSound::Clip& clip, float time_after) {
    WithInstance([&](scSound& s) { s.ReserveNear(clip, time_after); });
}
void ReserveFar(const scSound::Clip& clip, float time_after) {
    WithInstance([&](scSound& s) { s.ReserveFar(clip, time_after); });
}
engine::AudioSource* PlayLoopNear(const scSound::Clip& clip) {
    scSound* s = scSound::Instance();
    return s ? s->PlayLoopNear(clip) : nullptr;
}
engine::AudioSource* PlayLoopFar(const scSound::Clip& clip) {
    scSound* s = scSound::Instance();
    return s ? s->PlayLoopFar(clip) : nullptr;
}
void PlayBGM(const scSound::Clip& clip) {
    WithInstance([&](scSound& s) { s.PlayBGM(clip); });
}
}  // namespace scSoundExtensionMethods

}  // namespace Vesk
