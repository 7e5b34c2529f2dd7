/*
 * Turns one-finger drags into sideways camera moves and zoom events into jumps between fixed rest
 * positions. Start must run first, because it records the starting position from which
 * RestPosition computes the levels. Update pans relative to the current level's entry in the
 * stored list, while Zoom computes the position afresh and so drops any pan.
 */
#include "lobby/scHousingCamera.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Time.h"

using engine::Vector2;
using engine::Vector3;

engine::Vector3 scHousingCamera::RestPosition(int level) const {
    // Avoids dividing by zero when no zoom levels are set.
    if (MaxZoomLv <= 0) return InitCamPosition;
    // With a distance of 6 and 3 levels a step is 2 units, so level 2 rests 4 units forward.
    return InitCamPosition +
           transform().Forward() * (MaxZoomDistance / float(MaxZoomLv) * float(level));
}

void scHousingCamera::Start() {
    Cam = engine::Ref<engine::GameObject>(&gameObject());
    InitCamPosition = transform().Position();
    InitCamPositionList.clear();
    for (int z = 0; z < MaxZoomLv; ++z) InitCamPositionList.push_back(RestPosition(z));
}

void scHousingCamera::Update() {
    if (engine::Input::TouchCount() != 1) return;
    engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
        prevPos = {0, 0};
        return;
    }
    if (touch.phase != engine::TouchPhase::Moved) return;
    Vector2 p = touch.position;
    if (prevPos == Vector2{0, 0}) {
        prevPos = p;  // the first move of a drag only records where it is
        return;
    }
    if (p == prevPos) return;
    Vector2 d = p - prevPos;
    prevPos = p;
    if (std::abs(d.x) < std::abs(d.y)) return;  // mostly vertical: not a pan
    engine::GameObject* cam = Cam.Get();
    if (!cam) return;
    engine::Transform& t = cam->transform();
    Vector3 right = t.Right();
    t.SetPosition(t.Position() - right * (d.x * engine::Time::DeltaTime()));
    // ZoomIn leaves the level at -1 when MaxZoomLv is 0, hence the floor before the cast to an
    // unsigned index.
    size_t z = size_t(std::max(CurrentZoomLv, 0));
    // A level without bounds pans freely.
    if (z >= CamBounds.size() || z >= InitCamPositionList.size()) return;
    float e = CamBounds[z].Extents().x;
    Vector3 rest = InitCamPositionList[z];
    if (Vector3::Distance(t.Position(), rest) > e) {
        // A drag to the right moves the camera left, so the limit is applied on the side it was
        // heading for.
        float side = d.x > 0 ? 1.0f : -1.0f;
        t.SetPosition(rest - right * (side * e));
    }
}

void scHousingCamera::ZoomIn() {
    CurrentZoomLv = std::min(MaxZoomLv - 1, CurrentZoomLv + 1);
    Zoom();
}

void scHousingCamera::ZoomOut() {
    CurrentZoomLv = std::max(0, CurrentZoomLv - 1);
    Zoom();
}

void scHousingCamera::Zoom() {
    if (engine::GameObject* cam = Cam.Get())
        cam->transform().SetPosition(RestPosition(CurrentZoomLv));
}

bool scHousingCamera::HandleEvent(std::string_view name) {
    if (name == "ZoomIn")
        ZoomIn();
    else if (name == "ZoomOut")
        ZoomOut();
    else
        return false;
    return true;
}
