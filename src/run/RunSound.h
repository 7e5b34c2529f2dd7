#pragma once
#include <string>
#include <string_view>
#include <vector>

// The run's way to the sound manager (scSound): clip slots by name, so the run's code names the
// slot it plays in one place. Every request is also noted for tests.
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
