/*
 * Records the world and local positions of two corners at start; an unset corner is skipped.
 */
#include "effects/scUIRoot.h"

void scUIRoot::Start() {
    if (engine::Transform* t = leftUp.Get()) {
        LeftUpGlobalPos = t->Position();
        LeftUpLocalPos = t->LocalPosition();
    }
    if (engine::Transform* t = rightBottom.Get()) {
        RightBottomGlobalPos = t->Position();
        RightBottomLocalPos = t->LocalPosition();
    }
}
