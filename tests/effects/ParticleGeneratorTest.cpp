/*
 * Runs particle generators through the real object pool and checks what they leave in the scene.
 * SetUp registers a spark template and makes two objects: one receives the sparks, the other holds
 * the generator copies. Generator registers a template from a small setup record, takes a copy
 * from the pool and points its output at the layer; BurstSizes then steps frames and turns the
 * growth of the layer's child count into a list of bursts. The tests compare those lists, then
 * look at whether the generator was parked, switched off or left running.
 */
#include "EffectsFixture.h"
#include "data/LoginCache.h"
#include "effects/scParticleGenerator.h"
#include "runtime/scObjectPool.h"
#include "runtime/scVelocity.h"

using engine::GameObject;
using Vesk::scObjectPool;

namespace {

// The two flags have defaults, so a case can name just the three counts, as in {3, 3, 7}.
struct GenSetup {
    int minPerBurst, maxPerBurst, maxCount;
    bool disableInstead = false;
    bool outer = false;
};

class ParticleGeneratorTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        engine::World::RegisterTemplate(
            "Test/Spark", [](GameObject& root) { root.AddComponent<Vesk::scVelocity>(); });
        parent = GameObject::Create("Layer");
        holder = GameObject::Create("Generators");
    }
    // A generator copy from the pool, as an effect template would make it.
    // Each setup gets a template of its own unless a path is given (reuse).
    scParticleGenerator* Generator(const GenSetup& s, std::string path = {}) {
        if (path.empty()) path = "Test/Generator" + std::to_string(++templates_);
        // The setup is captured by value because the template function is stored and runs later,
        // when the pool builds a copy.
        engine::World::RegisterTemplate(path, [s](GameObject& root) {
            auto* g = root.AddComponent<scParticleGenerator>();
            g->GeneratingPrefab = "Test/Spark";
            g->MinNumberOfParticlesOneTime = s.minPerBurst;
            g->MaxNumberOfParticlesOneTime = s.maxPerBurst;
            g->ParticleGenerateMaxCount = s.maxCount;
            g->DisableComponentInsteadOfDestroy = s.disableInstead;
            g->ParticleMovesOnlyOuter = s.outer;
            g->ParticleGenerateTerm = 0.05f;
        });
        // Under a holder of its own: a reused copy asked for with no parent stays parked.
        auto* g = scObjectPool::Instance()->CreatedPooled<scParticleGenerator>(holder, path);
        // BurstSizes counts children of this layer, so the sparks have to be sent here before the
        // first frame runs.
        g->ParentIfNullEffectfront = engine::Ref<engine::Transform>(&parent->transform());
        return g;
    }
    // Live sparks under the layer, counted after each frame until the generator has run out.
    std::vector<int> BurstSizes(int frames) {
        // Counts are differences between frames: a setup of {3, 3, 7} takes the layer from 0 to 3,
        // 6 and 7 children, which gives {3, 3, 1}. Frames without growth add no entry.
        std::vector<int> bursts;
        // Starting from the present count keeps sparks of an earlier run out of the first burst.
        size_t seen = parent->Children().size();
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            size_t now = parent->Children().size();
            if (now > seen) bursts.push_back(int(now - seen));
            seen = now;
        }
        return bursts;
    }
    GameObject* parent = nullptr;
    GameObject* holder = nullptr;
    static inline int templates_ = 0;
};

TEST_F(ParticleGeneratorTest, MakesItsMaximumCountThenGoesBackToThePool) {
    struct Case {
        GenSetup setup;
        std::vector<int> bursts;
    } cases[] = {
        {{1, 1, 5}, {1, 1, 1, 1, 1}},
        {{3, 3, 7}, {3, 3, 1}},
        {{5, 5, 5}, {5}},
    };
    for (const auto& c : cases) {
        // Destroy takes effect at the end of a frame, so the list can be walked here, and the
        // frame after it empties the layer before the next case is counted.
        for (auto& child : parent->Children()) engine::World::Get().Destroy(child.get());
        Frames(1);
        scParticleGenerator* g = Generator(c.setup);
        // The generator object is parked rather than destroyed when it finishes, so this handle
        // and g can still be read after the run.
        engine::Ref<GameObject> object(&g->gameObject());
        EXPECT_EQ(BurstSizes(120), c.bursts);
        EXPECT_EQ(g->CurrentGenerated, 0) << "switched off by the pool: the count is reset";
        EXPECT_FALSE(scObjectPool::IsAlive(object.Get())) << "parked in the pool";
        EXPECT_FALSE(object->ActiveSelf());
    }
}

TEST_F(ParticleGeneratorTest, SwitchesOffInsteadWhenAsked) {
    scParticleGenerator* g = Generator({1, 1, 5, true});
    EXPECT_EQ(BurstSizes(120).size(), 5u);
    EXPECT_EQ(parent->Children().size(), 5u) << "exactly five";
    EXPECT_FALSE(g->Enabled());
    EXPECT_TRUE(g->gameObject().ActiveSelf()) << "the object stays where it is";
    EXPECT_TRUE(scObjectPool::IsAlive(&g->gameObject()));
    EXPECT_EQ(g->cc, nullptr);
}

TEST_F(ParticleGeneratorTest, ZeroMaximumMakesOnePerBurstForever) {
    // With a maximum of 0 the burst size of 4 is not used: each burst holds a single spark.
    Generator({4, 4, 0});
    std::vector<int> bursts = BurstSizes(60);
    ASSERT_GE(bursts.size(), 8u);
    for (int b : bursts) EXPECT_EQ(b, 1);
}

TEST_F(ParticleGeneratorTest, ReuseFromThePoolStartsAFreshRun) {
    scParticleGenerator* g = Generator({2, 2, 4}, "Test/Reused");
    EXPECT_EQ(BurstSizes(120), (std::vector<int>{2, 2}));
    scParticleGenerator* again = Generator({2, 2, 4}, "Test/Reused");
    EXPECT_EQ(again, g) << "the parked copy is reused";
    // The four sparks of the first run are still under the layer, so this count starts at 4 and
    // sees just the new ones.
    EXPECT_EQ(BurstSizes(120), (std::vector<int>{2, 2}));
}

TEST_F(ParticleGeneratorTest, OuterParticlesFlyAwayFromTheGenerator) {
    scParticleGenerator* g = Generator({6, 6, 6, false, true});
    // Equal limits pin the speed to 100, so the magnitude can be checked exactly while the
    // direction stays up to the generator.
    g->MinVelo = g->MaxVelo = {100, 0};
    Frames(3);
    ASSERT_EQ(parent->Children().size(), 6u);
    const engine::Vector3 origin = g->transform().Position();
    for (auto& child : parent->Children()) {
        auto* v = child->GetComponent<Vesk::scVelocity>();
        ASSERT_TRUE(v);
        EXPECT_NEAR(v->velocity.Magnitude(), 100, 1e-3);
        const engine::Vector3 away = child->transform().Position() - origin;
        // A positive dot product means the velocity lies within 90 degrees of the line from the
        // generator to the spark.
        EXPECT_GT(away.x * v->velocity.x + away.y * v->velocity.y, 0) << "outwards";
    }
}

TEST_F(ParticleGeneratorTest, EffectsOffMakesNothingAndLeavesItWhereItIs) {
    // The switch lives in a shared instance, so it is turned on before the generator exists and
    // put back at the end for the tests that follow.
    LoginCache::Instance().SetEffectOff(true);
    scParticleGenerator* g = Generator({3, 3, 3});
    Frames(60);
    EXPECT_TRUE(parent->Children().empty());
    EXPECT_TRUE(g->Enabled());
    EXPECT_TRUE(scObjectPool::IsAlive(&g->gameObject()));
    LoginCache::Instance().SetEffectOff(false);
}

}  // namespace
