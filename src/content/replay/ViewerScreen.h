#pragma once
#include "engine/GameObject.h"

namespace replay {
class ReplayViewer;
}

// The replay viewer's controls over the run screen: back, pause and resume, x1 / x2 / x4, the
// "REPLAY" tag, and the card shown when the watched run is over (watch again, back).
namespace content::replay {

// Builds them under the run screen's UI root ("ReplayControls"); they keep working while the
// viewer is paused.
engine::GameObject* BuildViewerScreen(::replay::ReplayViewer& viewer, engine::GameObject* uiRoot);

}  // namespace content::replay
