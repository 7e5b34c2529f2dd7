/*
 * Hands a replay's bytes to the viewer and turns its answer into true, or into false with a notice
 * that names the reason.
 */
#include "content/replay/Watch.h"

#include "content/kit/Notice.h"

namespace content::replay {

using ::replay::ReplayViewer;

bool Watch(std::vector<uint8_t> bytes, ReplayViewer::From from) {
    // The bytes are moved away here and must not be read afterwards, whatever the answer. With no
    // default case, a compiler can warn when a new Refusal is not handled.
    switch (ReplayViewer::Open(std::move(bytes), from)) {
        case ReplayViewer::Refusal::None:
            return true;
        case ReplayViewer::Refusal::Damaged:
            kit::Notice::ShowTerms("Replay_CannotWatch", "Replay_Damaged");
            break;
        case ReplayViewer::Refusal::OtherVersion:
            kit::Notice::ShowTerms("Replay_CannotWatch", "Replay_OtherVersion");
            break;
        case ReplayViewer::Refusal::OtherBuild:
            kit::Notice::ShowTerms("Replay_CannotWatch", "Replay_OtherBuild");
            break;
    }
    return false;
}

}  // namespace content::replay
