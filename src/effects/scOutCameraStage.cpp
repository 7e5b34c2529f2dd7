/*
 * Draws effect copies with a stage's own camera into its own render texture, keeping each copy
 * lined up with the UI object it traces. MakeOutcamObject records the two as a pair, and
 * LateUpdate drops pairs whose use has ended, places the rest and switches the camera on or off.
 * Size is shown through distance: Placement turns the target's scale into a depth and then finds
 * the point at that depth which covers the target's place on screen. The stages share one list,
 * used to keep them apart in the world and to clear them together.
 */
#include "effects/scOutCameraStage.h"

#include <algorithm>
#include <utility>

#include "effects/scUIRoot.h"
#include "engine/World.h"
#include "runtime/scObjectPool.h"
#include "runtime/scObjectPoolNode.h"
#include "runtime/scPrefabs.h"

namespace {

constexpr float kSqrt3 = 1.7320508f;  // 1 / tan(30 degrees): the camera's 60 degree view
// Larger than the 1000 that Placement uses as depth limit without a back panel, so neighbouring
// stages do not overlap.
constexpr float kStageSpacing = 10000;

// Objects without a pool node count as use 0, so they can be paired like pooled ones.
int PoolUse(const engine::GameObject* o) {
    auto* node = o ? o->GetComponent<Vesk::scObjectPoolNode>() : nullptr;
    return node ? node->RecycledCount : 0;
}

// Still the same use of the object as when the pair was made (not destroyed, not parked).
bool SameUse(const engine::Ref<engine::Transform>& t, int use) {
    engine::Transform* raw = t.Get();
    return raw && Vesk::scObjectPool::IsAlive(&raw->gameObject(), use);
}

}  // namespace

scOutCameraStage* scOutCameraStage::Create() {
    Vesk::scPrefabs* prefabs = Vesk::scPrefabs::Instance();
    if (!prefabs) return nullptr;
    auto* stage = Vesk::scPrefabs::Create<scOutCameraStage>(prefabs->PrefabOutCameraStage);
    if (!stage) return nullptr;
    PlaceStagesApart();
    return stage;
}

void scOutCameraStage::PlaceStagesApart() {
    // Dead entries go first, since the loop below follows each reference unchecked. The stages
    // left stand at z 10000, 20000 and so on, and close up after a removal when the next one is
    // created.
    std::erase_if(total_stages, [](const engine::Ref<scOutCameraStage>& s) { return !s; });
    float k = 1;
    for (const auto& s : total_stages) s->transform().SetPosition({0, 0, kStageSpacing * k++});
}

void scOutCameraStage::Awake() {
    // PlaceStagesApart and GameFx::SetEffectsOff reach the stage through this list.
    total_stages.emplace_back(this);
    rt = std::make_shared<engine::RenderTexture>("OutCameraStage",
                                                 int(engine::Camera::kReferenceWidth),
                                                 int(engine::Camera::kReferenceHeight), 24);
    rt->SetDrawnRect({});  // nothing drawn yet: a linker shows nothing
    rt->SetContentRect({});
    if (engine::Camera* c = cam.Get()) c->SetTargetTexture(rt);
}

void scOutCameraStage::OnDestroy() {
    std::erase_if(total_stages,
                  [this](const engine::Ref<scOutCameraStage>& s) { return !s || s.Get() == this; });
    // The camera lets go of the texture before the stage drops its own hold on it.
    if (engine::Camera* c = cam.Get()) c->SetTargetTexture(nullptr);
    rt.reset();
}

engine::GameObject* scOutCameraStage::MakeOutcamObject(engine::Transform* tracing,
                                                       engine::GameObject* created,
                                                       float size_ratio) {
    engine::GameObject* content = Content.Get();
    // The copy is handed back unchanged and no pair is made.
    if (!created || !tracing || !content) return created;
    Pair p;
    p.skt = engine::Ref<engine::Transform>(&created->transform());
    created->transform().SetParent(&content->transform(), true);
    created->SetLayerRecursively(kLayer);
    const engine::Vector3 target = tracing->Position();
    created->transform().SetPosition({target.x, target.y, content->transform().Position().z});
    // Set only at linking. Place leaves the copy's own scale alone, so later changes of the
    // target's scale show through the distance.
    created->transform().SetLocalScale(tracing->LocalScale() * size_ratio);
    p.tracing_target = engine::Ref<engine::Transform>(tracing);
    p.size_ratio = size_ratio;
    // Both use counts are taken now; a later reuse of either object then no longer matches this
    // pair.
    p.sktUse = PoolUse(created);
    p.targetUse = PoolUse(&tracing->gameObject());
    lsObjsInOutCameras.push_back(p);
    // Placed at once, so the copy does not wait for the next LateUpdate at its provisional
    // position.
    Place(lsObjsInOutCameras.back());
    return created;
}

scOutCameraStage::Pair* scOutCameraStage::FindPair(const engine::GameObject* sk) {
    if (!sk) return nullptr;
    for (Pair& p : lsObjsInOutCameras) {
        if (p.skt.Get() == &sk->transform()) return &p;
    }
    return nullptr;
}

const scOutCameraStage::Pair* scOutCameraStage::FindPair(const engine::GameObject* sk) const {
    return const_cast<scOutCameraStage*>(this)->FindPair(sk);
}

void scOutCameraStage::ClearAll() {
    // The list is emptied before the pool is called, so the loop walks its own copy and the stage
    // already counts as empty.
    const std::vector<Pair> pairs = std::exchange(lsObjsInOutCameras, {});
    for (const Pair& p : pairs) {
        if (SameUse(p.skt, p.sktUse))
            Vesk::scObjectPool::Instance()->DestroyPooled(&p.skt->gameObject());
    }
    // Already past the limit of 3 in LateUpdate, so the stage is idle from now on without the
    // usual wait.
    zero_time = 4;
    if (engine::Camera* c = cam.Get()) c->SetEnabled(false);
    if (rt) rt->SetDrawnRect({});
}

void scOutCameraStage::RefreshWith(engine::GameObject* g) {
    // A pair whose copy or target has left its use is not moved; LateUpdate removes it.
    if (Pair* p = FindPair(g); p && Alive(*p)) Place(*p);
}

float scOutCameraStage::GetMyScale(const engine::GameObject* sk) const {
    const Pair* p = FindPair(sk);
    // 0 means that sk has no pair here.
    return p ? p->size_ratio : 0.0f;
}

void scOutCameraStage::SetMyScale(const engine::GameObject* sk, float s) {
    // Shows at the next placing, by LateUpdate or RefreshWith.
    if (Pair* p = FindPair(sk)) p->size_ratio = s;
}

bool scOutCameraStage::Alive(const Pair& p) const {
    return SameUse(p.skt, p.sktUse) && SameUse(p.tracing_target, p.targetUse);
}

engine::Vector3 scOutCameraStage::Placement(engine::Vector3 targetWorld,
                                            engine::Vector3 targetLocalScale,
                                            float size_ratio) const {
    // The mean of the x and y scale. Scale (1, 1) at ratio 1 gives s = 1 and the base distance;
    // (0.5, 0.5) gives twice that distance, so the copy looks half as big.
    float s = (targetLocalScale.x * size_ratio + targetLocalScale.y * size_ratio) * 0.5f;
    // Keeps the division below from meeting zero or a negative size.
    if (s <= 0) s = 0.01f;
    float d = zero_z_pos_from_camera / s;
    const engine::SpriteRenderer* back = BlackBackpanel.Get();
    // The copy stays at least BuffDist in front of the back panel, and by the test below at least
    // BuffDist from the camera.
    const float farLimit = (back ? back->transform().LocalPosition().z : 1000.0f) - BuffDist;
    if (d < BuffDist) {
        d = BuffDist;
    } else if (d > farLimit) {
        d = farLimit;
    }
    const scUIRoot* root = scUIRoot::Instance();
    const float width = root ? root->WidthInGolbal() : 0.0f;
    const float height = root ? root->HeightInGlobal() : 0.0f;
    // Without a UI root, or with one of no size, the copy sits in the middle of the view.
    if (width <= 0 || height <= 0) return {0, 0, d};
    // At depth d the view reaches d / kSqrt3 above its centre, and width / height times that to
    // the side. With d = 100, height 2 and target y 0.5 the copy goes to 57.7 * 0.5 = 28.9,
    // halfway to the top edge, as the target is.
    return {d / kSqrt3 * (targetWorld.x / (width / 2)) * (width / height),
            d / kSqrt3 * (targetWorld.y / (height / 2)), d};
}

void scOutCameraStage::Place(Pair& p) {
    engine::Transform* copy = p.skt.Get();
    engine::Transform* target = p.tracing_target.Get();
    if (!copy || !target) return;
    copy->SetLocalPosition(Placement(target->Position(), target->LocalScale(), p.size_ratio));
    copy->SetLocalEulerAngles(target->LocalEulerAngles());
}

void scOutCameraStage::LateUpdate() {
    // The loop walks a copy because it erases from the real list.
    const std::vector<Pair> pairs = lsObjsInOutCameras;
    for (const Pair& p : pairs) {
        if (Alive(p)) continue;
        // Here the target has gone while the copy is still in use, so the copy is given back. A
        // copy that has ended by itself only loses its pair.
        if (SameUse(p.skt, p.sktUse)) {
            if (Vesk::scObjectPool* pool = Vesk::scObjectPool::Instance())
                pool->DestroyPooled(&p.skt->gameObject());
        }
        std::erase_if(lsObjsInOutCameras, [&](const Pair& q) {
            // The use count is compared too, so a pair made for a later use of the same object
            // stays.
            return q.skt.Id() == p.skt.Id() && q.sktUse == p.sktUse;
        });
    }
    engine::Camera* camera = cam.Get();
    if (lsObjsInOutCameras.empty()) {
        ++zero_time;
        // The camera goes off on the fourth empty frame in a row, so a short gap between effects
        // does not switch it.
        if (zero_time > 3 && camera && camera->Enabled()) camera->SetEnabled(false);
        return;
    }
    zero_time = 0;
    if (camera && !camera->Enabled()) camera->SetEnabled(true);
    for (Pair& p : lsObjsInOutCameras) Place(p);
}
