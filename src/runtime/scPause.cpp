/*
 * Counts pause requests and shows the content object while the count is above zero, so two
 * requests need two releases.
 */
#include "runtime/scPause.h"

namespace Vesk {

void scPause::SetPAUSED(bool paused) {
    pause_request_count += paused ? 1 : -1;
    if (engine::GameObject* c = content.Get()) c->SetActive(pause_request_count > 0);
    if (pause_request_count == 1) {
        if (WhenPause) WhenPause();
    } else if (pause_request_count == 0) {
        if (WhenResume) WhenResume();
    }
}

}  // namespace Vesk
