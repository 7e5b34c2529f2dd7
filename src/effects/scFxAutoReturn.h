#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/particles/ParticleSystem.h"

// Gives its object back to the object pool (or destroys it, when the pool did not make it)
// once it has done its show: after Lifetime seconds when that is set, else once every particle
// system on the object and below has finished. Restarts with each reuse.
class scFxAutoReturn : public engine::Behaviour {
public:
    float Lifetime = 0;  // seconds; 0: when the particles are done

    void OnEnable() override {
        age_ = 0;
        systems_.clear();
    }
    void Update() override;

private:
    float age_ = 0;
    // The particle systems watched, found on the first frame of each use.
    std::vector<engine::Ref<engine::ParticleSystem>> systems_;
};
