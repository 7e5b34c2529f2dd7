/*
 * Turns each started voice into a record and applies later calls to it through a map from voice id
 * to index, so stopped voices stay listed until ClearRecord.
 */
#include "engine/audio/HeadlessAudioDevice.h"

#include "engine/Time.h"

namespace engine {

VoiceId HeadlessAudioDevice::Play(const VoiceRequest& request) {
    if (!request.clip) return 0;
    AudioPlayRecord r;
    r.voice = nextVoice_++;
    r.clip = request.clip->Name();
    r.source = request.source;
    r.volume = r.lastVolume = request.volume;
    r.pitch = request.pitch;
    r.loop = request.loop;
    r.oneShot = request.oneShot;
    r.frame = Time::FrameCount();
    // The size before the push is the new record's index; an index stays valid when records_
    // reallocates, a pointer would not.
    index_[r.voice] = records_.size();
    records_.push_back(std::move(r));
    return records_.back().voice;
}

AudioPlayRecord* HeadlessAudioDevice::Find(VoiceId voice) {
    auto it = index_.find(voice);
    return it == index_.end() ? nullptr : &records_[it->second];
}

void HeadlessAudioDevice::Stop(VoiceId voice) {
    // The first stop fixes the frame; later stops leave it alone.
    if (AudioPlayRecord* r = Find(voice); r && r->stopFrame < 0) r->stopFrame = Time::FrameCount();
}

void HeadlessAudioDevice::SetPaused(VoiceId voice, bool paused) {
    if (AudioPlayRecord* r = Find(voice)) r->paused = paused;
}

void HeadlessAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (AudioPlayRecord* r = Find(voice)) r->lastVolume = volume;
}

// nextVoice_ keeps counting, so an id from before the clear finds nothing.
void HeadlessAudioDevice::ClearRecord() {
    records_.clear();
    index_.clear();
}

}  // namespace engine
