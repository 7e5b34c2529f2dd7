#pragma once
#include "engine/Behaviour.h"

// The logo scene's controller: shows the studio's logo for WaitTime seconds, then asks for
// the scene "Login" (again on every later frame until the load has happened).
class UIManagerLogo : public engine::Behaviour {
public:
    float WaitTime = 1.8f;  // set on the scene
    float WaitTimeToGo = 0;

    void Start() override;
    void Update() override;
};
