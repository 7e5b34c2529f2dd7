#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Bounds.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

// The housing camera: one finger drags it sideways (mostly vertical drags are ignored), within
// a limit around the rest position of the current zoom level; two controls step the zoom, which
// moves the camera forward along its view and puts it back at that level's rest position.
class scHousingCamera : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Cam;  // this camera's own object, taken at start
    engine::Vector2 prevPos{0, 0};        // (0, 0): no drag recorded yet
    engine::Vector3 InitCamPosition;
    std::vector<engine::Vector3> InitCamPositionList;
    // Set on the scene: how far the zoom levels reach and how far each level may pan.
    float MaxZoomDistance = 6;
    int MaxZoomLv = 3;
    int CurrentZoomLv = 0;
    std::vector<engine::Bounds> CamBounds;

    void Start() override;
    void Update() override;
    void ZoomIn();
    void ZoomOut();
    void Zoom();

    bool HandleEvent(std::string_view name) override;

private:
    engine::Vector3 RestPosition(int level) const;
};
