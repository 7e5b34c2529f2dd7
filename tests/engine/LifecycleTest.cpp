/*
 * Pins down the order in which the world calls behaviours as objects are built, switched, updated,
 * destroyed and carried across scene loads. Recorders attached to the objects append each callback
 * to the fixture's journal, and the tests compare the whole list, so an extra, absent or misplaced
 * call fails. Most tests build a tree, clear the journal and then step the world, to separate
 * calls made at once from calls that wait for a frame. Others follow handles to destroyed objects
 * and copies made from templates.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

using namespace engine;
using Journal = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { World::Get().Reset(); }
    // The world is reset while the journal still exists, since recorders destroyed by the reset
    // may write to it.
    void TearDown() override { World::Get().Reset(); }
    World& world = World::Get();
    Journal journal;
};

TEST_F(Lifecycle, BuiltTreeAwakensParentsFirstAndStartsBeforeFirstUpdate) {
    world.Build("Root", [&](GameObject& root) {
        root.AddComponent<Recorder>(journal);
        auto* child = GameObject::Create("Child", &root);
        child->AddComponent<Recorder>(journal);
        // Nothing is called while the tree is still being built.
        EXPECT_TRUE(journal.empty());
    });
    // Awake and OnEnable run as a pair for one object before its child gets either.
    EXPECT_EQ(journal, (Journal{"Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable"}));
    journal.clear();
    world.Step();
    // Each phase covers the whole tree before the next begins: both Starts, then both Updates,
    // then both LateUpdates.
    EXPECT_EQ(journal, (Journal{"Root.Start", "Child.Start", "Root.Update", "Child.Update",
                                "Root.LateUpdate", "Child.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWaitsForFirstActivation) {
    GameObject* object = world.Build("Sleeper", [&](GameObject& root) {
        // Switched off before the build ends, so even Awake is held back.
        root.SetActive(false);
        root.AddComponent<Recorder>(journal);
    });
    world.Step();
    EXPECT_TRUE(journal.empty());
    // Activation calls Awake and OnEnable immediately, while Start waits for the next step.
    object->SetActive(true);
    EXPECT_EQ(journal, (Journal{"Sleeper.Awake", "Sleeper.OnEnable"}));
    journal.clear();
    world.Step();
    EXPECT_EQ(journal, (Journal{"Sleeper.Start", "Sleeper.Update", "Sleeper.LateUpdate"}));
}

// A behaviour that makes another object during its Update.
class Spawner : public Behaviour {
public:
    explicit Spawner(Journal& j) : journal(j) {}
    void Update() override {
        // One object is enough: without the flag each further step would make another and add its
        // Awake to the journal.
        if (spawned) return;
        spawned = true;
        auto* made = GameObject::Create("Made");
        made->AddComponent<Recorder>(journal);
    }
    // Handed on to the recorder of the made object; the spawner itself writes nothing here.
    Journal& journal;
    bool spawned = false;
};

TEST_F(Lifecycle, ObjectMadeDuringUpdateWaitsForTheNextFrame) {
    world.Build("Spawner", [&](GameObject& root) { root.AddComponent<Spawner>(journal); });
    world.Step();
    // Awake/OnEnable at once (made outside any build), but no Start or Update this frame.
    EXPECT_EQ(journal, (Journal{"Made.Awake", "Made.OnEnable"}));
    journal.clear();
    world.Step();
    EXPECT_EQ(journal, (Journal{"Made.Start", "Made.Update", "Made.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToEndOfFrameChildrenFirst) {
    GameObject* root = world.Build("Root", [&](GameObject& r) {
        r.AddComponent<Recorder>(journal);
        GameObject::Create("Child", &r)->AddComponent<Recorder>(journal);
    });
    world.Step();
    journal.clear();
    Ref<GameObject> handle(root);
    // Taken before the destroy to show that destroying the root ends its child as well.
    Ref<GameObject> child(&root->transform().GetChild(0)->gameObject());
    world.Destroy(root);
    EXPECT_TRUE(handle) << "still there until the frame ends";
    world.Step();
    // A doomed object still gets its full last frame. Teardown then finishes the child, OnDisable
    // before OnDestroy, before it touches the root.
    EXPECT_EQ(journal,
              (Journal{"Root.Update", "Child.Update", "Root.LateUpdate", "Child.LateUpdate",
                       "Child.OnDisable", "Child.OnDestroy", "Root.OnDisable", "Root.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(child);
}

TEST_F(Lifecycle, HandlesNeverAnswerForANewObjectInTheSameSlot) {
    GameObject* first = GameObject::Create("First");
    Ref<GameObject> stale(first);
    // Frees the slot now instead of at the end of a frame, so the next object can take it.
    world.DestroyImmediate(first);
    EXPECT_FALSE(stale);
    // The freed slot is reused by the next object; the old handle must stay null.
    GameObject* second = GameObject::Create("Second");
    EXPECT_FALSE(stale);
    // Both handles may point at the same slot, yet they must differ, or an old handle would answer
    // for a stranger.
    EXPECT_NE(stale, Ref<GameObject>(second));
    EXPECT_EQ(stale.Get(), nullptr);
}

TEST_F(Lifecycle, AKeptHandleIsLookedUpOnlyWhileItReadsNull) {
    int lookups = 0;
    GameObject* current = nullptr;
    // Captures by reference, so changing current changes what the next lookup finds, and the
    // counter shows when a lookup happened.
    auto find = [&] {
        ++lookups;
        return current;
    };
    Ref<GameObject> kept;
    EXPECT_EQ(KeptOrFound(kept, find), nullptr) << "nothing to find yet";
    current = GameObject::Create("First");
    EXPECT_EQ(KeptOrFound(kept, find), current);
    GameObject* first = current;
    current = GameObject::Create("Newer");
    EXPECT_EQ(KeptOrFound(kept, find), first) << "kept while it lives, even with a newer one";
    EXPECT_EQ(KeptOrFound(kept, find), first);
    // The first call looked and found nothing, the second found First, and the next two used the
    // kept handle.
    EXPECT_EQ(lookups, 2);
    world.DestroyImmediate(first);
    EXPECT_EQ(KeptOrFound(kept, find), current) << "found again once gone";
    EXPECT_EQ(lookups, 3);
}

TEST_F(Lifecycle, SetActivePropagatesAndCallsEnableDisable) {
    GameObject* root = world.Build("Root", [&](GameObject& r) {
        auto* child = GameObject::Create("Child", &r);
        child->AddComponent<Recorder>(journal);
        // Off carries no recorder; it is there to show that activating an ancestor does not
        // override an object's own flag.
        auto* off = GameObject::Create("Off", child);
        off->SetActive(false);
    });
    GameObject* child = &root->transform().GetChild(0)->gameObject();
    GameObject* off = &child->transform().GetChild(0)->gameObject();
    journal.clear();

    root->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // An object's own flag is untouched by its parent: the child is inactive in the hierarchy but
    // still active by itself.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(journal, (Journal{"Child.OnDisable"}));

    journal.clear();
    root->SetActive(true);
    EXPECT_TRUE(child->ActiveInHierarchy());
    EXPECT_FALSE(off->ActiveInHierarchy()) << "its own flag still holds it off";
    EXPECT_EQ(journal, (Journal{"Child.OnEnable"}));
}

TEST_F(Lifecycle, DisabledBehaviourGetsNoUpdateAndOnDisableOnce) {
    Recorder* r = nullptr;
    world.Build("R", [&](GameObject& o) { r = o.AddComponent<Recorder>(journal); });
    world.Step();
    journal.clear();
    r->SetEnabled(false);
    // Repeating the same state changes nothing, so just one OnDisable is recorded, and the step
    // adds no Update.
    r->SetEnabled(false);
    world.Step();
    EXPECT_EQ(journal, (Journal{"R.OnDisable"}));
}

// Loads a scene that keeps a manager across loads.
TEST_F(Lifecycle, SceneLoadAtEndOfFrameKeepsDontDestroyOnLoadRoots) {
    World::RegisterScene("TestA", [&] {
        GameObject::Create("SceneObject")->AddComponent<Recorder>(journal);
        auto* manager = GameObject::Create("Manager");
        // Marks this root to survive the next load; SceneObject has no such mark and goes.
        World::Get().DontDestroyOnLoad(*manager);
    });
    World::RegisterScene("TestB", [&] { GameObject::Create("Other"); });
    ASSERT_TRUE(world.LoadSceneImmediate("TestA"));
    for (int i = 0; i < 10; ++i) world.Step();
    EXPECT_GT(Time::TimeSinceLevelLoad(), 0.1f);

    // Unlike LoadSceneImmediate, this only asks for the load, which happens when the current step
    // ends.
    world.LoadScene("TestB");
    EXPECT_EQ(world.ActiveSceneName(), "TestA") << "a load waits for the end of the frame";
    world.Step();
    EXPECT_EQ(world.ActiveSceneName(), "TestB");
    EXPECT_NE(world.Find("Manager"), nullptr);
    EXPECT_NE(world.Find("Other"), nullptr);
    EXPECT_EQ(world.Find("SceneObject"), nullptr);
    // The load comes at the end of the step, so no time has been added to the new scene yet.
    EXPECT_EQ(Time::TimeSinceLevelLoad(), 0.0f);
}

TEST_F(Lifecycle, MissingTemplateGivesNullAndWarns) {
    // The capture has to exist before the call, or the warning would be missed.
    LogCapture captured;
    EXPECT_EQ(world.Instantiate("NoSuchTemplate"), nullptr);
    EXPECT_TRUE(captured.Contains("NoSuchTemplate"));
}

TEST_F(Lifecycle, TemplateCopiesAreFreshAndAwakeOnReturn) {
    World::RegisterTemplate("UIPrefab/Thing", [&](GameObject& root) {
        root.AddComponent<Recorder>(journal);
        GameObject::Create("Part", &root);
    });
    GameObject* a = world.Instantiate("UIPrefab/Thing");
    GameObject* b = world.Instantiate("UIPrefab/Thing");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    // The copy is named after the last part of the path: UIPrefab/Thing gives Thing.
    EXPECT_EQ(a->Name(), "Thing");
    EXPECT_EQ(a->transform().ChildCount(), 1);
    // Each copy has been awakened by the time Instantiate returns. Part has no recorder, so the
    // two copies give two pairs.
    EXPECT_EQ(journal, (Journal{"Thing.Awake", "Thing.OnEnable", "Thing.Awake", "Thing.OnEnable"}));
}
