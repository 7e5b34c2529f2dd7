/*
 * Runs the countdown that leads into a run: starting it switches the music, showing it resets the
 * clock, and its end starts the game and hides the parent container.
 */
#include "run/ReadyGo.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "run/MGameManager.h"
#include "run/RunSound.h"

void ReadyGo::Start() {
    RunSound::StopBGM();
    RunSound::PlayBGM("BGMInGame");
}

void ReadyGo::OnEnable() {
    elapsed_ = 0;
    ended_ = false;
}

void ReadyGo::Update() {
    elapsed_ += engine::Time::DeltaTime();
    if (fDuration > 0 && !ended_ && elapsed_ >= fDuration) EndAni();
}

std::string ReadyGo::CurrentText() const {
    // Four equal beats: three numbers and "GO".
    float beat = fDuration > 0 ? fDuration / 4 : 0.75f;
    // With fDuration 3 a beat is 0.75 s, so 1.6 s gives step 2, "1"; the clamp below keeps "GO"
    // after the last beat.
    int step = int(elapsed_ / beat);
    static const char* kTexts[] = {"3", "2", "1", "GO"};
    return kTexts[step < 0 ? 0 : (step > 3 ? 3 : step)];
}

void ReadyGo::EndAni() {
    // Stops Update from ending the same countdown again; OnEnable clears it for the next showing.
    ended_ = true;
    MGameManager::Instance()->GameStart();
    if (auto* parent = gameObject().Parent()) parent->SetActive(false);
}

bool ReadyGo::HandleEvent(std::string_view name) {
    if (name != "EndAni") return false;
    EndAni();
    return true;
}
