#pragma once
#include "engine/Behaviour.h"

// On the fire ball: its box collider is the deadly box; the run manager places it.
class FireBallManager : public engine::Behaviour {
public:
    static FireBallManager* Instance();
    FireBallManager();
    ~FireBallManager() override;
};
