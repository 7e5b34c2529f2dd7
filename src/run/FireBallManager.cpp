#include "run/FireBallManager.h"

#include "engine/Ref.h"

namespace {
engine::Ref<FireBallManager>& InstanceRef() {
    static engine::Ref<FireBallManager> instance;
    return instance;
}
}  // namespace

FireBallManager* FireBallManager::Instance() {
    return InstanceRef().Get();
}

FireBallManager::FireBallManager() {
    InstanceRef() = engine::Ref<FireBallManager>(this);
}

FireBallManager::~FireBallManager() {
    if (InstanceRef().Id() == GetInstanceID()) InstanceRef().Reset();
}
