#pragma once
#include "runtime/VExtentionMethods.h"
#include "runtime/scObjectPoolNode.h"

namespace Vesk {

// A reused copy starts its UI tweens afresh: parking it resets and enables them.
class scResetAllTweensWhenRecycled : public scAbsObjectPoolIgnoreNotBake {
public:
    void OnDestroy() override { VExtentionMethods::ResetAllTweensAndPlay(GetGameObject()); }
};

}  // namespace Vesk
