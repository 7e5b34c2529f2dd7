#pragma once
#include "engine/GameObject.h"

class UIManager;

namespace content::runscreen {

// The run scene's screen under a fresh UI root: the in-run numbers, combo label, fever gauge
// and effects, best-height banner, start prompt, tutorial, countdown, continue offer, retry
// screen, pause panel and the double-coin effect. The UI root carries UIManager and
// RewardManager; every reference of UIManager is set. Returns the UI root's object.
engine::GameObject* BuildRunScreen(UIManager*& screen);

// The countdown's container ("ReadyGo", hidden) with the ReadyGo component on its child.
engine::GameObject* CountdownContainer(engine::GameObject* uiRoot);

}  // namespace content::runscreen
