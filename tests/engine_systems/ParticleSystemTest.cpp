/*
 * Runs particle systems frame by frame in the World and checks how many particles live, when
 * emission and playing end, and what is drawn. Make builds a system with its settings, Steps
 * advances it at 60 frames a second, and the tests then read its state. The World and the random
 * generator are shared state, so SetUp resets the one and seeds the other.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/particles/ParticleSystem.h"

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Random::InitState(7);
    }
    void TearDown() override { World::Get().Reset(); }

    static void Steps(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step();
    }

    // Built like a template: the settings are in place before the system wakes up.
    static ParticleSystem* Make(const std::function<void(ParticleSettings&)>& setup) {
        // Filled in by the callback. The World owns the system, so the pointer is good only until
        // the next World reset.
        ParticleSystem* ps = nullptr;
        World::Get().Build("Particle System", [&](GameObject& root) {
            ps = root.AddComponent<ParticleSystem>();
            setup(ps->Settings());
        });
        return ps;
    }
};

TEST_F(ParticleSystemTest, OneShotBurstLivesOutAndStops) {
    ParticleSystem* ps = Make([](ParticleSettings& s) {
        s.looping = false;
        s.duration = 0.5f;
        s.rateOverTime = 0;
        s.bursts = {{0, 5}, {0.25f, 2}};
        s.startLifetime = 1;
    });
    EXPECT_TRUE(ps->IsPlaying()) << "plays on awake";
    Steps(1);
    EXPECT_EQ(ps->ParticleCount(), 5);
    // Frame 21 is 0.35 s: the burst at 0.25 s has added its 2 to the first 5, and the cycle of 0.5
    // s is still running.
    Steps(20);
    EXPECT_EQ(ps->ParticleCount(), 7);
    EXPECT_TRUE(ps->IsEmitting());
    Steps(20);  // past the half-second cycle
    EXPECT_EQ(ps->ParticleCount(), 7);
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying()) << "its particles still live";
    // Frame 101 is about 1.68 s. The later burst starts at 0.25 s and lives 1 s, so its particles
    // are gone by about 1.25 s.
    Steps(60);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());

    ps->Restart();
    Steps(1);
    EXPECT_EQ(ps->ParticleCount(), 5);
}

TEST_F(ParticleSystemTest, RateEmitsOverTimeUntilStoppedAndEmitWorksAnyway) {
    ParticleSystem* ps = Make([](ParticleSettings& s) {
        s.rateOverTime = 30;
        // Far longer than the test, so no particle dies of age and the counts depend on emission
        // alone.
        s.startLifetime = 100;
        s.gravityModifier = 1;
    });
    Steps(60);
    EXPECT_NEAR(ps->ParticleCount(), 30, 1);
    ps->Stop();
    // Differs from a cycle that runs out: after Stop the system no longer counts as playing,
    // though its particles live on.
    EXPECT_FALSE(ps->IsPlaying());
    int stopped = ps->ParticleCount();
    Steps(30);
    EXPECT_EQ(ps->ParticleCount(), stopped) << "stop ends emission, not the particles";
    // Particles stay in order of emission, so the front one is the oldest and has the most
    // downward speed.
    EXPECT_LT(ps->Particles().front().velocity.y, ps->Particles().back().velocity.y)
        << "gravity has pulled the older particles longer";
    ps->Emit(3);
    EXPECT_EQ(ps->ParticleCount(), stopped + 3);
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->ParticleCount(), 0);

    // Settings can be changed on a live system. The limit cuts the request for 10 down to 4.
    ps->Settings().maxParticles = 4;
    ps->Emit(10);
    EXPECT_EQ(ps->ParticleCount(), 4);
}

TEST_F(ParticleSystemTest, SeededRunsRepeatAndRenderOneQuadPerParticle) {
    auto run = [&] {
        World::Get().Reset();
        Random::InitState(42);
        ParticleSystem* ps = Make([](ParticleSettings& s) {
            s.shape = ParticleShape::Circle;
            s.radius = 1;
            s.startSpeed = {1, 3};
            s.startSize = {0.1f, 0.5f};
            s.rateOverTime = 20;
        });
        Steps(30);
        // Returns a copy, as the next run resets the World and destroys this system.
        return ps->Particles();
    };
    auto first = run();
    auto second = run();
    ASSERT_EQ(first.size(), second.size());
    ASSERT_FALSE(first.empty());
    for (size_t i = 0; i < first.size(); ++i) {
        // Exact equality on purpose: the same seed and the same steps must give the same values,
        // not just close ones.
        EXPECT_EQ(first[i].position, second[i].position) << i;
        EXPECT_EQ(first[i].startSize, second[i].startSize) << i;
    }

    // Rendered with 100 pixels per world unit: quads as wide as the particles.
    auto* ps = World::Get().FindObjectOfType<ParticleSystem>();
    GameObject* camObject = GameObject::Create("Camera");
    auto* camera = camObject->AddComponent<Camera>();
    DrawList list;
    RenderContext context{list,
                          *camera,
                          {720, 1280},
                          [](Vector3 p) {
                              // Puts the world origin at the screen's centre and flips y, since
                              // screen y grows downwards: (1, 1) lands on (460, 540).
                              return Vector2{360 + p.x * 100, 640 - p.y * 100};
                          },
                          100};
    ps->Render(context);
    ASSERT_EQ(list.Commands().size(), 1u);
    const DrawCommand& cmd = list.Commands()[0];
    // One draw command holds the whole system: four corners and two triangles, so six indices, per
    // particle.
    EXPECT_EQ(cmd.vertices.size(), size_t(ps->ParticleCount()) * 4);
    EXPECT_EQ(cmd.indices.size(), size_t(ps->ParticleCount()) * 6);
    const Particle& p0 = ps->Particles()[0];
    // Vertices 0 and 1 share an edge, so their distance is the quad's side: a size of 0.3 would
    // give 30 pixels.
    EXPECT_NEAR((cmd.vertices[1].position - cmd.vertices[0].position).Magnitude(),
                p0.startSize * 100, 1e-2);
    Bounds b = ps->GetBounds();
    for (const auto& p : ps->Particles()) EXPECT_TRUE(b.Contains(p.position));
}

}  // namespace
