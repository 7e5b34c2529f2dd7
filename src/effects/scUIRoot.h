#pragma once
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "runtime/SingleTone.h"

// The UI's corner positions, recorded once at start, for mapping UI positions to the effect
// stages.
class scUIRoot : public Vesk::scSingleToneForMB<scUIRoot> {
public:
    engine::Ref<engine::Transform> leftUp;
    engine::Ref<engine::Transform> rightBottom;
    engine::Vector3 LeftUpGlobalPos, RightBottomGlobalPos;
    engine::Vector3 LeftUpLocalPos, RightBottomLocalPos;

    float WidthInGolbal() const { return RightBottomGlobalPos.x - LeftUpGlobalPos.x; }
    float HeightInGlobal() const { return LeftUpGlobalPos.y - RightBottomGlobalPos.y; }
    float WidthInLocal() const { return RightBottomLocalPos.x - LeftUpLocalPos.x; }
    float HeightInLocal() const { return LeftUpLocalPos.y - RightBottomLocalPos.y; }

    void Start() override;
};
