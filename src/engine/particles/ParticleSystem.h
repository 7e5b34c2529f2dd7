#pragma once
#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace engine {

// A value drawn uniformly from [min, max] with engine::Random.
struct MinMaxFloat {
    float min = 0, max = 0;
    MinMaxFloat() = default;
    MinMaxFloat(float both) : min(both), max(both) {}
    MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
    float Draw(bool effectRandom = false) const;
};

// A colour between two colours, by one uniform draw.
struct MinMaxColor {
    Color min = Color::White(), max = Color::White();
    MinMaxColor() = default;
    MinMaxColor(Color both) : min(both), max(both) {}
    MinMaxColor(Color lo, Color hi) : min(lo), max(hi) {}
    Color Draw(bool effectRandom = false) const;
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 1;
};

// Where particles start and which way they fly (in the system's own orientation; the game is
// 2D, so shapes lie in the x-y plane and "up" is the transform's up).
enum class ParticleShape {
    Point,   // from the centre, straight up
    Circle,  // from a random point inside radius, outwards from the centre
    Cone,    // from the centre, up within +-coneAngle degrees
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleSettings {
    float duration = 1;  // seconds of one cycle
    bool looping = true;
    bool playOnAwake = true;  // restarts whenever the object becomes active
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    MinMaxFloat startLifetime{1};
    MinMaxFloat startSpeed{1};
    MinMaxFloat startSize{0.2f};     // world units, full width
    MinMaxFloat startRotation{0};    // degrees about z
    MinMaxFloat angularVelocity{0};  // degrees per second
    MinMaxColor startColor;
    float gravityModifier = 0;  // times (0, -9.81, 0)
    float rateOverTime = 10;    // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float radius = 0;
    float coneAngle = 25;
    // Multipliers over a particle's life, start to end (linear).
    Color colorOverLifetimeStart = Color::White();
    Color colorOverLifetimeEnd = Color::White();
    float sizeOverLifetimeStart = 1;
    float sizeOverLifetimeEnd = 1;
    TexturePtr texture;  // null: solid quads
    bool additive = false;
    // Draws from engine::EffectRandom (an effect that may be switched off), else from
    // engine::LooksRandom. Never from the gameplay source: particles are looks, and a look that
    // drew gameplay numbers would change the run it shows (a retry's trail puffs moved the
    // next run's spawns).
    bool effectRandom = false;
};

struct Particle {
    Vector3 position;  // world space
    Vector3 velocity;
    float startSize = 0;
    Color startColor;
    float rotation = 0;
    float angularVelocity = 0;
    float age = 0;
    float lifetime = 1;

    float Life01() const { return lifetime > 0 ? age / lifetime : 1; }
};

// A small particle system simulated in world space: moving the system leaves its particles
// behind. It steps in Update with frame time; all draws use engine::Random (or
// engine::EffectRandom), so a seeded run repeats exactly. Renders its particles as
// camera-facing quads: oldest first through an orthographic camera; through a perspective one
// (an effect stage) far to near, leaving out those nearer than the near plane, each shrinking
// with its distance.
class ParticleSystem : public Renderer {
public:
    static constexpr float kGravity = 9.81f;

    ParticleSettings& Settings() { return settings_; }
    const ParticleSettings& Settings() const { return settings_; }

    // withChildren: the same for every particle system below this object.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Clear, back to time 0, play.
    void Restart(bool withChildren = true);
    // Emits count particles now, playing or not.
    void Emit(int count);

    // Started and not stopped; a one-shot system stops by itself once its cycle is over and its
    // last particle has died.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const;
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Seconds since Play (of all cycles).
    float Time() const { return time_; }

    // Steps the simulation: particles age and move, and emission runs while playing.
    void Simulate(float seconds);

    Bounds GetBounds() const override;
    void Render(RenderContext& context) override;

    void OnEnable() override;
    void Update() override;

private:
    void Spawn(int count);
    void EmitOver(float from, float to, bool includeFrom);
    std::vector<ParticleSystem*> Targets(bool withChildren);

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    struct DepthIndex {
        float depth;
        uint32_t index;
    };
    std::vector<DepthIndex> order_;  // draw order scratch
    bool playing_ = false;
    bool firstStep_ = true;
    float time_ = 0;
    float rateCarry_ = 0;  // fractional particle owed by the rate
};

}  // namespace engine
