/*
 * Ties one effect copy to the stage of a linker and remembers which use of the pooled copy it was.
 * LinkWith drops the former link, finds the stage and records the copy; IsLinked and Clear later
 * rely on that record, so a copy that has since been returned and reused is not mistaken for this
 * one.
 */
#include "effects/scOutCameraController.h"

#include "runtime/Util.h"
#include "runtime/scObjectPool.h"
#include "runtime/scObjectPoolNode.h"

engine::GameObject* scOutCameraController::LinkWith(engine::GameObject* created,
                                                    scOutCameraLinker* lnker) {
    // One controller holds one copy at most, so the former one goes back first.
    Clear();
    if (!lnker) lnker = Vesk::Util::GetNearestParent<scOutCameraLinker>(this);
    // The copy comes back even when no link was made; callers learn the outcome from IsLinked.
    if (!lnker || !created) return created;
    MyLinker = engine::Ref<scOutCameraLinker>(lnker);
    scOutCameraStage* stage = lnker->Stage.Get();
    if (!stage) return created;
    stage->MakeOutcamObject(&transform(), created, 1);
    MyOutCameraObject = engine::Ref<engine::GameObject>(created);
    auto* node = created->GetComponent<Vesk::scObjectPoolNode>();
    // The count marks this use of the copy. An object without a pool node is recorded as 0.
    copyUse_ = node ? node->RecycledCount : 0;
    return created;
}

void scOutCameraController::Clear() {
    // The linker is shared by every effect of its panel: it stays. Only this link's copy goes.
    if (IsLinked()) Vesk::scObjectPool::Instance()->DestroyPooled(MyOutCameraObject.Get());
    MyLinker.Reset();
    MyOutCameraObject.Reset();
    copyUse_ = 0;
}

bool scOutCameraController::IsLinked() const {
    return Vesk::scObjectPool::IsAlive(MyOutCameraObject.Get(), copyUse_);
}

namespace scOutCameraController_ExtensionMethods {
scOutCameraController* FindOutCameraControllerInChildren(engine::GameObject* g) {
    return Vesk::Util::FindInHierarchyRecuvely<scOutCameraController>(g);
}
scOutCameraController* FindOutCameraControllerInChildren(engine::Component* g) {
    return Vesk::Util::FindInHierarchyRecuvely<scOutCameraController>(g);
}
}  // namespace scOutCameraController_ExtensionMethods
