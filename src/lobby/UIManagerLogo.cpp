/*
 * Adds up frame time from Start on and requests the login scene once WaitTime is reached.
 */
#include "lobby/UIManagerLogo.h"

#include "engine/Time.h"
#include "engine/World.h"
#include "lobby/LoginNames.h"

void UIManagerLogo::Start() {
    WaitTimeToGo = 0;
}

void UIManagerLogo::Update() {
    WaitTimeToGo += engine::Time::DeltaTime();
    if (WaitTime <= WaitTimeToGo) engine::World::Get().LoadScene(login_names::kScene);
}
