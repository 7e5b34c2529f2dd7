/*
 * Exercises the object pool with templates whose behaviours write the engine hooks they receive
 * into one shared log. A copy is made on the first request, parked with its OnDestroy hooks run
 * when returned, and later handed out again with its Start hooks run in a following frame.
 * Comparing the log after each stage shows which hooks ran, on which object and in what order. The
 * lists of parked copies are static and keyed by template name, so they are emptied beforehand to
 * be sure of a fresh copy. The engine's own hook calls land in the log too, hence the clearing
 * between stages.
 */
#include <string>
#include <vector>

#include "RuntimeTestSupport.h"
#include "content/ContentRegistry.h"
#include "engine/GameObject.h"
#include "runtime/scObjectPool.h"
#include "runtime/scPrefabs.h"
#include "runtime/scResetAllTweensWhenRecycled.h"
#include "ui/TweenAlpha.h"

using namespace Vesk;
using engine::GameObject;

namespace {

// A function-local static is built on first use, so logging does not depend on the order in which
// globals are initialised.
std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

// Entries carry the name of the game object, not of the class, so a HookedChild on object "a" logs
// "a.Start" as well.
class Hooked : public engine::Behaviour {
public:
    void Awake() override { HookLog().push_back(Name() + ".Awake"); }
    void Start() override { HookLog().push_back(Name() + ".Start"); }
    void OnDestroy() override { HookLog().push_back(Name() + ".OnDestroy"); }
};
// Inherits the hooks of its base class.
class HookedChild : public Hooked {};
class StartOnly : public engine::Behaviour {
public:
    void Start() override { HookLog().push_back(Name() + ".StartOnly"); }
};
// Its Start is the engine's empty one. The pool records it all the same, but running it leaves no
// log entry.
class NoHooks : public engine::Behaviour {
public:
    void Update() override {}
};
// Deriving from scAbsObjectPoolIgnoreNotBake exempts it from a marker, so its Start is recorded
// even where the marker lists Start.
class Immune : public scAbsObjectPoolIgnoreNotBake {
public:
    void Start() override { HookLog().push_back(Name() + ".Immune"); }
};

// root: Hooked, NoHooks; "a" (marker on Start, recursive): HookedChild, Immune; "a/x": Hooked;
// "b" (later sibling of a): StartOnly; "c" (marker without recursion listed nothing): Hooked
const content::TemplateRegistration kSpark("Test/Spark", [](GameObject& root) {
    root.AddComponent<Hooked>();
    root.AddComponent<NoHooks>();
    // A scale other than one lets the test see that a copy made under a parent gets its local
    // scale set back to one.
    root.transform().SetLocalScale({2, 2, 2});
    GameObject* a = GameObject::Create("a", &root);
    auto* marker = a->AddComponent<scObjectPoolNodeNotBake>();
    // Only the listed hook is left out of the record; Awake and OnDestroy of the covered objects
    // are still recorded.
    marker->NotBakeName = {"Start"};
    a->AddComponent<HookedChild>();
    a->AddComponent<Immune>();
    GameObject::Create("x", a)->AddComponent<Hooked>();
    GameObject::Create("b", &root)->AddComponent<StartOnly>();
});

// Hooks defined in a base class, privately, or not at all: the pool runs each defined hook once.
class MiddleOfTwo : public engine::Behaviour {
public:
    void OnDestroy() override { HookLog().push_back(Name() + ".MiddleOnDestroy"); }
};
// Start is defined here and OnDestroy one level up, so the hooks of one component sit at different
// depths of its class chain.
class LeafOfTwo : public MiddleOfTwo {
public:
    void Start() override { HookLog().push_back(Name() + ".LeafStart"); }
};
// C++ checks access on the type a call is made through, so a private override can still run when
// called through the base.
class PrivateStart : public engine::Behaviour {
private:
    void Start() override { HookLog().push_back(Name() + ".PrivateStart"); }
};
const content::TemplateRegistration kMixed("Test/Mixed", [](GameObject& root) {
    root.AddComponent<NoHooks>();
    root.AddComponent<LeafOfTwo>();
    GameObject* child = GameObject::Create("child", &root);
    child->AddComponent<PrivateStart>();
    child->AddComponent<HookedChild>();
    child->AddComponent<NoHooks>();
});

const content::TemplateRegistration kPlain("Test/Plain",
                                           [](GameObject& root) { root.AddComponent<Hooked>(); });

class ObjectPoolTest : public RuntimeTest {
protected:
    void SetUp() override {
        // The world is reset first, so anything logged while old objects go away is wiped by the
        // clear below.
        RuntimeTest::SetUp();
        HookLog().clear();
        scObjectPool::GetList("Test/Spark").clear();
        scObjectPool::GetList("Test/Plain").clear();
    }
    scObjectPool& Pool() { return *scObjectPool::Instance(); }
};

TEST_F(ObjectPoolTest, HooksAreRecordedOncePerCopyWithMarkers) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* copy = Pool().CreatedPooled(parent, "Test/Spark");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Name(), "Spark");
    EXPECT_EQ(copy->transform().LocalScale(), engine::Vector3::One());
    auto* node = copy->GetComponent<scObjectPoolNode>();
    ASSERT_TRUE(node);
    EXPECT_EQ(node->OriginalObject, "Test/Spark");
    // Start entries: the root's Hooked; under "a" only Immune (the marker covers a, x and the
    // later sibling b).
    std::vector<std::string> starts;
    for (auto& run : node->baked_runs) {
        if (run.hook != PoolHook::Start) continue;
        // typeid reports the real class only for a dereferenced polymorphic object, hence the
        // reference instead of the pointer.
        const engine::Behaviour& hooked = *run.component.Get();
        starts.push_back(run.component->Name() + ":" + typeid(hooked).name());
    }
    ASSERT_EQ(starts.size(), 3u) << "the root's Hooked and NoHooks (its Start is the engine's "
                                    "empty one), and a's Immune";
    size_t awakes = 0;
    // The six are the root's Hooked and NoHooks, a's HookedChild and Immune, x's Hooked and b's
    // StartOnly.
    for (auto& run : node->baked_runs) awakes += run.hook == PoolHook::Awake;
    EXPECT_EQ(awakes, 6u) << "every behaviour of the copy: the marker lists only Start";

    Frames(1);  // the engine's own first Start of the copy
    HookLog().clear();
    // Parking runs OnDestroy from the root down and switches the copy off instead of destroying
    // it. Immune and StartOnly add no entry because they define no OnDestroy.
    Pool().DestroyPooled(copy);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(HookLog(),
              (std::vector<std::string>{"Spark.OnDestroy", "a.OnDestroy", "x.OnDestroy"}));
    HookLog().clear();
    Pool().DestroyPooled(copy);
    EXPECT_TRUE(HookLog().empty()) << "returning a parked copy twice has no effect";
    EXPECT_EQ(scObjectPool::GetList("Test/Spark").size(), 1u);

    GameObject* again = Pool().CreatedPooled(parent, "Test/Spark");
    EXPECT_EQ(again, copy);
    EXPECT_TRUE(HookLog().empty()) << "start hooks wait for the pool's frame step";
    // The Start hooks of a, x and b stay silent because the marker kept them out of the record.
    // Awake was recorded, yet reuse does not log it again.
    Frames(2);
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"Spark.Start", "a.Immune"}));
}

TEST_F(ObjectPoolTest, ParkingAndReuseRunEachDefinedHookOnceWhereverItIsDefined) {
    // SetUp does not empty this list. A copy parked here earlier would be handed out in place of a
    // new one, without the first engine Start expected below.
    scObjectPool::GetList("Test/Mixed").clear();
    GameObject* copy = Pool().CreatedPooled("Test/Mixed");
    ASSERT_TRUE(copy);
    Frames(1);
    HookLog().clear();
    Pool().DestroyPooled(copy);
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"Mixed.MiddleOnDestroy", "child.OnDestroy"}));
    HookLog().clear();
    EXPECT_EQ(Pool().CreatedPooled("Test/Mixed"), copy);
    Frames(2);
    EXPECT_EQ(HookLog(),
              (std::vector<std::string>{"Mixed.LeafStart", "child.PrivateStart", "child.Start"}));
    scObjectPool::GetList("Test/Mixed").clear();
}

TEST_F(ObjectPoolTest, ReuseIsFirstInFirstOut) {
    GameObject* a = Pool().CreatedPooled("Test/Plain");
    GameObject* b = Pool().CreatedPooled("Test/Plain");
    // The order of return decides the order of reuse: a is parked first and comes out first.
    Pool().DestroyPooled(a);
    Pool().DestroyPooled(b);
    EXPECT_EQ(Pool().CreatedPooled("Test/Plain"), a);
    EXPECT_EQ(Pool().CreatedPooled("Test/Plain"), b);
    // Both parked copies are out again, so the pool has to make a new one, with a UniqueID of its
    // own.
    GameObject* fresh = Pool().CreatedPooled("Test/Plain");
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
    EXPECT_NE(fresh->GetComponent<scObjectPoolNode>()->UniqueID,
              a->GetComponent<scObjectPoolNode>()->UniqueID);
}

TEST_F(ObjectPoolTest, IncarnationsAndRecycleCallbacks) {
    auto* hooked = Pool().CreatedPooled<Hooked>(static_cast<GameObject*>(nullptr), "Test/Plain");
    GameObject* o = hooked->GetGameObject();
    // A copy's first use is incarnation 0, and the reuse below makes it 1. Keeping the number
    // beside the pointer lets a holder notice that the same object now serves another use.
    EXPECT_TRUE(scObjectPool::IsAlive(o, 0));
    int first = 0, second = 0;
    scObjectPoolExtensionMothods::WhenRecycled(hooked, [&](Hooked*) { ++first; });
    // Registering again replaces the earlier callback, so first stays 0. The second return finds
    // the copy already parked and does not call back again.
    scObjectPoolExtensionMothods::WhenRecycled(hooked, [&](Hooked* h) {
        EXPECT_EQ(h, hooked);
        ++second;
    });
    scObjectPoolExtensionMothods::DestroyPooledIfNotNull(o);
    scObjectPoolExtensionMothods::DestroyPooledIfNotNull(o);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(scObjectPool::IsAlive(o, 0));
    EXPECT_FALSE(scObjectPool::IsAlive(o));
    // The list holds just o, so this hands out o itself as incarnation 1.
    Pool().CreatedPooled("Test/Plain");
    EXPECT_TRUE(scObjectPool::IsAlive(o, 1));
    EXPECT_FALSE(scObjectPool::IsAlive(o, 0));
    Pool().DestroyPooled(o);
    EXPECT_EQ(second, 1) << "a callback runs once";

    GameObject* outsider = GameObject::Create("outsider");
    // An object the pool did not make counts as incarnation 0 while it lives.
    EXPECT_TRUE(scObjectPool::IsAlive(outsider, 0));
    EXPECT_FALSE(scObjectPool::IsAlive(outsider, 1));
    EXPECT_FALSE(scObjectPool::IsAlive(static_cast<GameObject*>(nullptr)));
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<GameObject> ref(outsider);
    Pool().DestroyPooled(outsider);
    Frames(1);
    EXPECT_FALSE(ref) << "an object not made by the pool is destroyed";
}

TEST_F(ObjectPoolTest, DestroyedParkedCopiesDropOutAndTheStateReport) {
    GameObject* a = Pool().CreatedPooled("Test/Plain");
    GameObject* b = Pool().CreatedPooled("Test/Plain");
    Pool().DestroyPooled(a);
    Pool().DestroyPooled(b);
    EXPECT_NE(Pool().TraceState().find("ObjectPool State (Total Disabled Object : 2\n"),
              std::string::npos);
    // The report names a template by the last part of its path, so "Test/Plain" appears as
    // "Plain".
    EXPECT_NE(Pool().TraceState().find("Plain : 2\n"), std::string::npos);
    // Parked copies can be destroyed without the pool being told. The next request must then skip
    // the dead entries, give null and leave the list empty.
    engine::DestroyImmediate(a);
    engine::DestroyImmediate(b);
    EXPECT_EQ(scObjectPool::TryRecycleFromPool("Test/Plain", true), nullptr);
    EXPECT_TRUE(scObjectPool::GetList("Test/Plain").empty());
}

TEST_F(ObjectPoolTest, ReusedCopyReturnedBeforeTheFrameStepRunsNoStartHooks) {
    GameObject* a = Pool().CreatedPooled("Test/Plain");
    Frames(1);
    Pool().DestroyPooled(a);
    HookLog().clear();
    // Reuse leaves the Start hooks waiting for the pool's frame step, and the return before that
    // step cancels them. The return itself still runs OnDestroy, the single entry expected after
    // two frames.
    Pool().CreatedPooled("Test/Plain");
    Pool().DestroyPooled(a);
    Frames(2);
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"Plain.OnDestroy"}));
}

TEST_F(ObjectPoolTest, ResetTweensWhenRecycled) {
    const content::TemplateRegistration tweened("Test/Tweened", [](GameObject& root) {
        root.AddComponent<scResetAllTweensWhenRecycled>();
        root.AddComponent<ui::TweenAlpha>()->SetEnabled(false);
    });
    GameObject* o = Pool().CreatedPooled("Test/Tweened");
    Pool().DestroyPooled(o);
    // The reset happens while the copy is being parked; no frame or reuse is needed to see the
    // tween switched on.
    EXPECT_TRUE(o->GetComponent<ui::TweenAlpha>()->Enabled());
}

TEST_F(ObjectPoolTest, PrefabsRegistry) {
    // The registry's state lasts for the whole process, so it is reset before and after to keep
    // this test apart from others.
    scPrefabs::ResetProcessStateForTests();
    const content::TemplateRegistration prefabs("Prefabs", [](GameObject& root) {
        root.AddComponent<scPrefabs>()->PrefabOutCameraStage = "Stage";
    });
    // The first call builds the instance from the "Prefabs" template, and later calls return that
    // same one while it exists.
    scPrefabs* p = scPrefabs::Instance();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->PrefabOutCameraStage, "Stage");
    EXPECT_EQ(scPrefabs::Instance(), p);
    engine::DestroyImmediate(p->GetGameObject());
    EXPECT_EQ(scPrefabs::Instance(), nullptr) << "not made again once destroyed";
    scPrefabs::ResetProcessStateForTests();
}

}  // namespace
