/*
 * Emits, moves and draws particles for a component, with a running clock that decides when new
 * ones are due. Each frame Update passes a time step to Simulate, which ages and moves the live
 * particles, drops the expired ones and then, while playing, hands the elapsed span to EmitOver.
 * That turns the rate and the bursts into a count for Spawn, which Emit also calls directly.
 * Render only reads the particles and builds one batch of quads from them. Play, Stop and Restart
 * steer this through the playing flag, the clock, the fractional rate carry and the first-step
 * flag.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

// Equal ends consume no random number, so turning a constant into a range shifts every later draw
// from the same generator.
float MinMaxFloat::Draw(bool effectRandom) const {
    if (min == max) return min;
    return effectRandom ? EffectRandom::Range(min, max) : LooksRandom::Range(min, max);
}

// One random value blends all channels together, so results lie on the line between the two
// colours rather than anywhere in the box they span.
Color MinMaxColor::Draw(bool effectRandom) const {
    if (min == max) return min;
    return Color::Lerp(min, max, effectRandom ? EffectRandom::Value() : LooksRandom::Value());
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    if (!withChildren) return {this};
    return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren)) {
        // A system already playing is left untouched, so calling this repeatedly doesn't restart
        // it.
        if (p->playing_) continue;
        p->playing_ = true;
        // A finished one-shot starts a new cycle; a stopped looping one goes on where it was.
        if (!p->settings_.looping && p->time_ >= p->settings_.duration) {
            p->time_ = 0;
            p->rateCarry_ = 0;
            p->firstStep_ = true;
        }
    }
}

// The clock and the rate carry are kept, so Play can resume from them. Particles not cleared here
// go on moving and ageing, since Simulate updates them before it looks at the playing flag.
void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    for (ParticleSystem* p : Targets(withChildren)) {
        p->playing_ = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) p->particles_.clear();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren)) p->particles_.clear();
}

void ParticleSystem::Restart(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren)) {
        p->particles_.clear();
        p->time_ = 0;
        p->rateCarry_ = 0;
        p->firstStep_ = true;
        p->playing_ = true;
    }
}

// Works while stopped too: it bypasses the clock, though the particle limit still applies.
void ParticleSystem::Emit(int count) {
    Spawn(count);
}

bool ParticleSystem::IsEmitting() const {
    return playing_ && (settings_.looping || time_ < settings_.duration);
}

// Particles are placed in world space from the transform as it is now, so moving the object later
// doesn't drag them along. Whatever exceeds maxParticles is dropped, not postponed: EmitOver has
// already taken it off the carry.
void ParticleSystem::Spawn(int count) {
    const Transform& t = transform();
    Vector3 origin = t.Position();
    Quaternion rotation = t.Rotation();
    const bool fx = settings_.effectRandom;
    auto range = [fx](float lo, float hi) {
        return fx ? EffectRandom::Range(lo, hi) : LooksRandom::Range(lo, hi);
    };
    for (int i = 0; i < count && int(particles_.size()) < settings_.maxParticles; ++i) {
        Particle p;
        // Draw order is fixed so a seeded run repeats exactly.
        p.lifetime = std::max(settings_.startLifetime.Draw(fx), 0.0f);
        float speed = settings_.startSpeed.Draw(fx);
        p.startSize = std::max(settings_.startSize.Draw(fx), 0.0f);
        p.rotation = settings_.startRotation.Draw(fx);
        p.angularVelocity = settings_.angularVelocity.Draw(fx);
        p.startColor = settings_.startColor.Draw(fx);
        Vector3 offset;
        Vector3 dir = Vector3::Up();
        switch (settings_.shape) {
            case ParticleShape::Point:
                break;
            case ParticleShape::Circle: {
                Vector2 c = fx ? EffectRandom::InsideUnitCircle() : LooksRandom::InsideUnitCircle();
                offset = Vector3(c.x, c.y, 0) * settings_.radius;
                float m = c.Magnitude();
                // The start point also gives the outward direction. Near the centre its length is
                // too small to divide by, so a random angle is drawn instead.
                if (m > 1e-4f) {
                    dir = Vector3(c.x / m, c.y / m, 0);
                } else {
                    float a = range(0.0f, 360.0f) * Mathf::Deg2Rad;
                    dir = Vector3(std::cos(a), std::sin(a), 0);
                }
                break;
            }
            case ParticleShape::Cone: {
                float a = range(-settings_.coneAngle, settings_.coneAngle) * Mathf::Deg2Rad;
                // The angle is measured from straight up, positive to the left: 30 degrees gives
                // about (-0.5, 0.87), before the object's rotation is applied.
                dir = Vector3(-std::sin(a), std::cos(a), 0);
                if (settings_.radius > 0) offset.x = range(-settings_.radius, settings_.radius);
                break;
            }
        }
        p.position = origin + rotation * offset;
        p.velocity = (rotation * dir) * speed;
        particles_.push_back(p);
    }
}

void ParticleSystem::EmitOver(float from, float to, bool includeFrom) {
    const float duration = std::max(settings_.duration, 1e-4f);
    // Rate: only the part of the step inside an emitting cycle counts.
    float emitting = settings_.looping
                         ? to - from
                         : std::max(0.0f, std::min(to, duration) - std::min(from, duration));
    // The fraction is carried over so low rates still emit at short steps: at 10 per second and
    // 0.016 s a step adds 0.16, and the seventh reaches 1.12, giving one particle and leaving
    // 0.12.
    rateCarry_ += std::max(settings_.rateOverTime, 0.0f) * emitting;
    int byRate = int(std::floor(rateCarry_));
    rateCarry_ -= float(byRate);

    int byBursts = 0;
    auto window = [&](double lo, double hi, bool inclusive) {
        for (const auto& b : settings_.bursts) {
            // The lower end is normally exclusive because the previous step already covered that
            // instant; two adjoining steps would otherwise both fire a burst lying on their
            // boundary.
            if ((inclusive ? b.time >= lo : b.time > lo) && b.time <= hi)
                byBursts += std::max(b.count, 0);
        }
    };
    if (!settings_.looping) {
        window(from, std::min(to, duration), includeFrom);
    } else {
        // The step is split by cycle, with burst times relative to each cycle's start. With a
        // duration of 2, a step from 1.9 to 2.1 checks 1.9 to just under 2 in cycle 0, then 0 to
        // 0.1 in cycle 1, where a burst at 0 fires.
        double k0 = std::floor(from / duration), k1 = std::floor(to / duration);
        bool first = true;
        if (k1 - k0 > 16) {  // a huge step: the particles of older cycles would be dead anyway
            k0 = k1 - 16;
            first = false;
        }
        for (double k = k0; k <= k1; ++k) {
            double lo = first ? from - k * duration : 0;
            double hi = std::min(double(to) - k * duration, double(duration));
            // A cycle's end and the next cycle's start are the same instant: count it once.
            window(lo, hi == duration ? hi - 1e-7 : hi, first ? includeFrom : true);
            first = false;
        }
    }
    Spawn(byBursts + byRate);
}

void ParticleSystem::Simulate(float seconds) {
    float dt = std::max(seconds, 0.0f);
    const Vector3 gravity = Vector3::Down() * (kGravity * settings_.gravityModifier);
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity is updated before position, so the move already uses this step's gravity.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    // Expiry runs before emission, so new particles start at age 0 and stay at their spawn point
    // until the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    float from = time_;
    time_ += dt;
    // Only the first step after a restart includes its starting instant; without that, a burst at
    // time 0 would never fire in a one-shot.
    EmitOver(from, time_, firstStep_);
    firstStep_ = false;
    // A one-shot counts as playing until its last particle has died, whereas IsEmitting turns
    // false as soon as the duration is over.
    if (!settings_.looping && time_ >= settings_.duration && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
    // Runs on every enable, so re-enabling discards leftover particles and starts from time 0.
    if (settings_.playOnAwake) Restart(false);
}

void ParticleSystem::Update() {
    Simulate(settings_.useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

Bounds ParticleSystem::GetBounds() const {
    if (particles_.empty()) return Bounds(transform().Position(), Vector3::Zero());
    // Seeded from a real particle, so the box isn't stretched to include the world origin.
    Bounds b(particles_.front().position, Vector3::Zero());
    for (const auto& p : particles_) {
        float half = p.startSize * 0.5f;
        b.Encapsulate(Bounds(p.position, Vector3(half, half, half) * 2.0f));
    }
    return b;
}

void ParticleSystem::Render(RenderContext& context) {
    if (particles_.empty()) return;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(particles_.size() * 4);
    indices.reserve(particles_.size() * 6);
    const Vector3 right = context.camera.transform().Right();
    // Through a perspective camera: far to near, none in front of the near plane.
    const bool perspective = !context.camera.Orthographic();
    const Vector3 eye = context.camera.transform().Position();
    const Vector3 forward = context.camera.transform().Forward();
    const float nearPlane = context.camera.NearClipPlane();
    order_.clear();
    for (size_t i = 0; i < particles_.size(); ++i) {
        // Depth is measured along the view direction, not as distance to the eye. Orthographic
        // cameras use 0 for all and keep the stored order.
        float depth = perspective ? Vector3::Dot(particles_[i].position - eye, forward) : 0;
        if (perspective && depth < nearPlane) continue;
        order_.push_back({depth, uint32_t(i)});
    }
    if (perspective) {
        // Stability keeps particles of equal depth in their stored order, so overlapping ones
        // don't swap from frame to frame.
        std::stable_sort(
            order_.begin(), order_.end(),
            [](const DepthIndex& a, const DepthIndex& b) { return a.depth > b.depth; });
    }
    for (const DepthIndex& di : order_) {
        const Particle& p = particles_[di.index];
        float life = Mathf::Clamp01(p.Life01());
        float size = p.startSize * Mathf::LerpUnclamped(settings_.sizeOverLifetimeStart,
                                                        settings_.sizeOverLifetimeEnd, life);
        if (size <= 0) continue;
        const Color color = p.startColor * Color::Lerp(settings_.colorOverLifetimeStart,
                                                       settings_.colorOverLifetimeEnd, life);
        Vector2 c = context.worldToTarget(p.position);
        // Half size in pixels through the camera's own mapping, so perspective cameras shrink
        // distant particles.
        Vector2 edge = context.worldToTarget(p.position + right * (size * 0.5f));
        float h = (edge - c).Magnitude();
        // Target space has y down, so a counter-clockwise world turn is clockwise here.
        float a = -p.rotation * Mathf::Deg2Rad;
        // Cosine and sine are scaled by the half size, so corner both turns and sizes the unit
        // square. At a rotation of 90 degrees cs is about 0 and sn is -h, which takes corner (1,
        // -1), top right on screen, to the top left.
        float cs = std::cos(a) * h, sn = std::sin(a) * h;
        auto corner = [&](float x, float y) {
            return Vector2{c.x + x * cs - y * sn, c.y + x * sn + y * cs};
        };
        uint32_t base = uint32_t(vertices.size());
        vertices.push_back({corner(-1, -1), color, {0, 0}});
        vertices.push_back({corner(1, -1), color, {1, 0}});
        vertices.push_back({corner(1, 1), color, {1, 1}});
        vertices.push_back({corner(-1, 1), color, {0, 1}});
        // Two triangles share the diagonal from corner 0 to corner 2; base offsets them past the
        // quads already stored.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    }
    // Reached with nothing to draw when every particle was before the near plane or had shrunk to
    // zero size.
    if (vertices.empty()) return;
    DrawCommand& cmd =
        context.list.AddTriangles(settings_.texture, std::move(vertices), std::move(indices));
    cmd.additive = settings_.additive;
}

}  // namespace engine
