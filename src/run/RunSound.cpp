#include "run/RunSound.h"

namespace RunSound {
namespace {
std::vector<std::string>& Record() {
    static std::vector<std::string> record;
    return record;
}
void Note(std::string text) {
    auto& r = Record();
    if (r.size() > 4096) r.erase(r.begin(), r.begin() + 2048);
    r.push_back(std::move(text));
}
}  // namespace

void PlayNearAtOnce(std::string_view slot, int index) {
    std::string name(slot);
    if (index >= 0) name += "[" + std::to_string(index) + "]";
    Note(std::move(name));
}

void PlayBGM(std::string_view slot) { Note("BGM " + std::string(slot)); }
void StopBGM() { Note("StopBGM"); }
void SetMute(bool muteEffect, bool muteBGM) {
    Note(std::string("Mute ") + (muteEffect ? "1" : "0") + (muteBGM ? "1" : "0"));
}

const std::vector<std::string>& History() { return Record(); }
void ClearHistory() { Record().clear(); }

}  // namespace RunSound
