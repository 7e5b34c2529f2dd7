/*
 * Checks how a single manager is found or made on demand. A recipe names a template and says what
 * to do when that template is absent or holds no manager; the first request builds and publishes
 * an instance, and later requests return the published one. The published pointer is held per
 * class, so each case uses its own numbered Manager type, and the world is reset around every
 * test.
 */
#include <gtest/gtest.h>

#include "engine/Behaviour.h"
#include "engine/GetOrInstantiate.h"
#include "engine/Log.h"
#include "engine/World.h"

using engine::GameObject;
using engine::World;

namespace {

// One manager class per case, so each starts with nothing published.
template <int N>
class Manager : public engine::Behaviour {
public:
    // Withdrawing on destruction keeps the published pointer from outliving the object when the
    // world is reset.
    ~Manager() override { engine::SingleInstance<Manager>::Withdraw(this); }
    // Raised by the recipe's callback, so it shows how often that callback ran for this instance.
    int made = 0;
};

class GetOrInstantiateTest : public ::testing::Test {
protected:
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override { World::Get().Reset(); }
};

TEST_F(GetOrInstantiateTest, MadeFromTheTemplateOnceAndKeptWhereAsked) {
    // The manager sits on a child, so the lookup has to search below the root of the copy.
    World::RegisterTemplate("Test/WithManager", [](GameObject& root) {
        GameObject::Create("Inner", &root)->AddComponent<Manager<1>>();
    });
    World::RegisterScene("Test/Empty", [] {});
    engine::InstanceRecipe<Manager<1>> recipe{.name = "Test/WithManager",
                                              .keepAcrossScenes = true,
                                              .made = [](Manager<1>& m) { ++m.made; }};
    Manager<1>* first = engine::GetOrInstantiate(recipe);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().Name(), "Inner") << "found under the template's root";
    // The second request finds the published instance and skips the callback, which is why made
    // stays at 1.
    EXPECT_EQ(engine::GetOrInstantiate(recipe), first);
    EXPECT_EQ(first->made, 1);
    EXPECT_EQ(engine::SingleInstance<Manager<1>>::Get(), first);
    ASSERT_TRUE(World::Get().LoadSceneImmediate("Test/Empty"));
    EXPECT_EQ(engine::SingleInstance<Manager<1>>::Get(), first) << "kept across the load";
}

TEST_F(GetOrInstantiateTest, MissingOrBrokenTemplatesGiveABareOneOrNothing) {
    World::RegisterTemplate("Test/Broken",
                            [](GameObject& root) { GameObject::Create("x", &root); });
    {
        // The template exists but its copy holds just the child x and no manager. That copy is
        // thrown away, the recipe's error is logged once, and a new object with the recipe's name
        // carries the manager.
        engine::LogCapture log;
        Manager<2>* bare = engine::GetOrInstantiate<Manager<2>>(
            {.name = "Test/Broken", .brokenTemplateError = "the template is broken"});
        ASSERT_NE(bare, nullptr);
        EXPECT_EQ(bare->gameObject().Name(), "Test/Broken");
        EXPECT_TRUE(bare->gameObject().Children().empty()) << "the broken copy is gone";
        EXPECT_EQ(log.Count("the template is broken"), 1);
    }
    {
        engine::LogCapture log;
        // No template has this name, so the bare object is made without a log entry, unlike the
        // broken template above.
        Manager<3>* bare = engine::GetOrInstantiate<Manager<3>>({.name = "Coroutine"});
        ASSERT_NE(bare, nullptr);
        EXPECT_EQ(bare->gameObject().Name(), "Coroutine");
        EXPECT_TRUE(log.Entries().empty()) << "no template is no fault";
    }
    // With bareWhenMissing off, an absent template and a broken one both end in null.
    EXPECT_EQ(engine::GetOrInstantiate<Manager<4>>({.name = "Test/None", .bareWhenMissing = false}),
              nullptr);
    EXPECT_EQ(
        engine::GetOrInstantiate<Manager<5>>({.name = "Test/Broken", .bareWhenMissing = false}),
        nullptr);
    int named = 0;
    // Each comparison adds 0 or 1. The Manager<5> request used the same template name, so a copy
    // it left behind would raise the count to 2.
    for (const auto& root : World::Get().Roots()) named += root->Name() == "Test/Broken";
    EXPECT_EQ(named, 1) << "only the bare object of the first case: broken copies are gone";
}

}  // namespace
