/*
 * Publishes the component on construction and withdraws it on destruction, so callers reach the
 * fire ball through Instance().
 */
#include "run/FireBallManager.h"

#include "engine/SingleInstance.h"

FireBallManager* FireBallManager::Instance() {
    return engine::SingleInstance<FireBallManager>::Get();
}

FireBallManager::FireBallManager() {
    engine::SingleInstance<FireBallManager>::Publish(this);
}

FireBallManager::~FireBallManager() {
    engine::SingleInstance<FireBallManager>::Withdraw(this);
}
