#pragma once
#include <string>
#include <string_view>
#include <vector>

// The run's way to the sound manager: clip slots by name. Kept in one place so the run does
// not depend on the sound manager's inner layout.
namespace RunSound {

// Immediate near one-shot of a clip slot ("EffectJump"); index picks an element of an array
// slot ("EffectEdgeComboArray").
void PlayNearAtOnce(std::string_view slot, int index = -1);
void PlayBGM(std::string_view slot);
void StopBGM();
void SetMute(bool muteEffect, bool muteBGM);

// What was asked for, newest last ("EffectEdgeComboArray[2]"); tests read it.
const std::vector<std::string>& History();
void ClearHistory();

}  // namespace RunSound
