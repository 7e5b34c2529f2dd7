#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Texture.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"

// A hidden 3D set with its own perspective camera (60 degrees vertical) rendering into a
// screen-size render texture, which a linker shows over the UI. Each effect copy on the stage
// follows a UI object: every frame it is put where the stage camera sees it at the UI object's
// screen position, at a depth that makes its apparent size follow the object's scale. The
// camera runs only while the stage tracks an effect (it stops on the fourth empty frame).
//
//   auto* stage = scOutCameraStage::Create();
//   stage->MakeOutcamObject(&uiObject->transform(), copy, 1);
class scOutCameraStage : public engine::Behaviour {
public:
    // Stage objects are drawn by stage cameras only.
    static constexpr int kLayer = 29;

    struct Pair {
        engine::Ref<engine::Transform> skt;             // the effect copy on the stage
        engine::Ref<engine::Transform> tracing_target;  // the UI object it follows
        float size_ratio = 1;
        // Pool uses of the copy and the target when linked: a parked or reused copy, or
        // target, is gone for this pair.
        int sktUse = 0;
        int targetUse = 0;
    };

    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::Camera> cam;
    engine::RenderTexturePtr rt;
    // Every live stage, in creation order.
    static inline std::vector<engine::Ref<scOutCameraStage>> total_stages;
    std::vector<Pair> lsObjsInOutCameras;
    int zero_time = 0;
    float zero_z_pos_from_camera = 10;
    // At the back of the stage; its local z is the stage's far limit.
    engine::Ref<engine::SpriteRenderer> BlackBackpanel;
    float BuffDist = 2;

    // A stage from the registry's stage template; all live stages are then placed apart.
    static scOutCameraStage* Create();
    const engine::RenderTexturePtr& OutTexture() const { return rt; }

    // Puts the copy on the stage, following tracing; returns created.
    engine::GameObject* MakeOutcamObject(engine::Transform* tracing, engine::GameObject* created,
                                         float size_ratio);
    template <class T>
    T* MakeOutcamObject(engine::Transform* tracing, T* created, float size_ratio) {
        if (!created) return nullptr;
        MakeOutcamObject(tracing, &created->gameObject(), size_ratio);
        return created;
    }
    // Gives every tracked copy back to the pool and stops the camera now (effects switched off).
    void ClearAll();
    // Places the pair of g's copy now, if g is on this stage.
    void RefreshWith(engine::GameObject* g);
    float GetMyScale(const engine::GameObject* sk) const;
    float GetMyScale(const engine::Component* sk) const {
        return sk ? GetMyScale(&sk->gameObject()) : 0.0f;
    }
    void SetMyScale(const engine::GameObject* sk, float s);
    void SetMyScale(const engine::Component* sk, float s) {
        if (sk) SetMyScale(&sk->gameObject(), s);
    }

    // The depth and stage-local position for a target of that scale and world position.
    engine::Vector3 Placement(engine::Vector3 targetWorld, engine::Vector3 targetLocalScale,
                              float size_ratio) const;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static void PlaceStagesApart();
    Pair* FindPair(const engine::GameObject* sk);
    const Pair* FindPair(const engine::GameObject* sk) const;
    bool Alive(const Pair& p) const;
    void Place(Pair& p);
};
