/*
 * Runs the object lifecycle and the frame. Adding a component or ending a build leads to
 * ActivateTree, which calls Awake and OnEnable and queues the Starts; RunStarts drains that queue
 * in the next frame, and the update loops call only behaviours that have started. Destroy and
 * scene requests wait in queues until the end of the frame, after which the update list is packed.
 * Callbacks can create or delete objects in the middle of a pass, so the passes loop by index,
 * swap queues out before working on them and hold objects through Ref handles.
 */
#include "engine/World.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Time.h"

namespace engine {

World& World::Get() {
    // The object registry must outlive the world, so make sure it exists first.
    (void)Object::LiveCount();
    // Statics are destroyed in reverse order of construction, and ~World still destroys objects
    // through Reset.
    static World world;
    return world;
}

// Built on first use, so a registration made during static initialisation works in whatever order
// the source files are initialised.
std::map<std::string, SceneBuilder, std::less<>>& World::Scenes() {
    static std::map<std::string, SceneBuilder, std::less<>> scenes;
    return scenes;
}

std::map<std::string, TemplateBuilder, std::less<>>& World::Templates() {
    static std::map<std::string, TemplateBuilder, std::less<>> templates;
    return templates;
}

// ---------------------------------------------------------------- frame

void World::Step() {
    stepping_ = true;
    Time::Advance(Time::kFixedStep);
    RunHooks(FramePhase::BeginStep);
    RunStarts();
    // The count is fixed before the pass, so behaviours added by an Update are left for a later
    // frame. Indexing survives a reallocation of the list, and a slot emptied by
    // UnregisterBehaviour reads null until CompactBehaviours runs.
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->enabled_ && b->GetGameObject()->activeInHierarchy_) b->Update();
    }
    RunCoroutines();
    RunHooks(FramePhase::Animate);
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->enabled_ && b->GetGameObject()->activeInHierarchy_) b->LateUpdate();
    }
    RunHooks(FramePhase::EndStep);
    // Destroys go before the scene load, so the new scene is built without the objects dropped in
    // this frame. Both can empty slots of the update list, hence packing follows, and the commit
    // comes last to include preferences written by those callbacks.
    FlushDestroys();
    LoadPendingScene();
    CompactBehaviours();
    PlayerPrefs::Store().Commit();
    stepping_ = false;
}

void World::Tick() {
    // The rate is read here and again before each frame of the loop. If the second of four frames
    // sets it to 0, the test 2 < 0 ends this tick, and the held frame comes with the next one.
    if (tickFrames_ == 0) {
        Input::BeginFrame();
        StepHeld();
        return;
    }
    // A frame may change the rate (a pause pressed at x4): the rest of the tick follows it.
    for (int i = 0; i < tickFrames_; ++i) {
        Input::BeginFrame();
        Step();
    }
}

void World::StepHeld() {
    stepping_ = true;
    // Must be set before RunStarts and RunCoroutines, which ask Steps whether to skip a behaviour.
    held_ = true;
    Time::AdvanceHeld(Time::kFixedStep);
    RunStarts();
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->enabled_ && b->GetGameObject()->activeInHierarchy_ && Steps(*b))
            b->Update();
    }
    RunCoroutines();
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->enabled_ && b->GetGameObject()->activeInHierarchy_ && Steps(*b))
            b->LateUpdate();
    }
    FlushDestroys();
    LoadPendingScene();
    CompactBehaviours();
    PlayerPrefs::Store().Commit();
    held_ = false;
    stepping_ = false;
}

bool World::Steps(const Behaviour& b) const {
    return !held_ || b.GetGameObject()->RunsWhileHeld();
}

void World::RunHooks(FramePhase phase) {
    // Hooks may add or remove hooks while they run: step over a snapshot.
    auto hooks = hooks_;
    // A hook added during the pass first runs at the next RunHooks of its phase; one removed
    // during the pass is still in the snapshot and can run once more.
    for (const Hook& hook : hooks) {
        if (hook.phase == phase) hook.fn();
    }
}

void World::RunStarts() {
    // Only behaviours whose OnEnable ran are queued, so objects waiting inactive cost nothing.
    std::vector<Ref<Behaviour>> queue;
    // A Start that creates objects queues them in the emptied member list, so they start in the
    // next frame, not in this pass.
    queue.swap(startQueue_);
    std::vector<Behaviour*> due;
    due.reserve(queue.size());
    for (auto& ref : queue) {
        if (Behaviour* b = ref.Get()) {
            // A behaviour put back keeps startQueued_ true, so QueueStart cannot add it a second
            // time.
            if (!Steps(*b)) {
                // Held: it starts in the first frame that steps it.
                startQueue_.push_back(std::move(ref));
                continue;
            }
            // Cleared even when the behaviour turns out not to be due, otherwise QueueStart would
            // refuse it when it is enabled again.
            b->startQueued_ = false;
            if (!b->started_ && b->awakeCalled_ && b->IsActiveAndEnabled()) due.push_back(b);
        }
    }
    // Creation order (the update list's order).
    std::sort(due.begin(), due.end(), [](Behaviour* a, Behaviour* b) { return a->updateIndex_ < b->updateIndex_; });
    // Raw pointers were enough for sorting because no callback ran; from here each Start may free
    // others, so handles take over.
    std::vector<Ref<Behaviour>> handles(due.begin(), due.end());
    for (auto& ref : handles) {
        Behaviour* b = ref.Get();
        // An earlier Start may have disabled or destroyed this one; its next OnEnable queues it.
        if (!b || b->started_ || !b->IsActiveAndEnabled()) continue;
        // Set before the call, so a Start that switches its own object off and on is not queued
        // again.
        b->started_ = true;
        b->Start();
    }
}

void World::QueueStart(Behaviour& b) {
    if (b.started_ || b.startQueued_) return;
    b.startQueued_ = true;
    startQueue_.emplace_back(&b);
}

void World::RunCoroutines() {
    const int64_t frame = Time::FrameCount();
    // The size is read anew each time because a step may start coroutines. Those are appended with
    // the current frame number and skipped below. The reference c stays valid while the vector
    // grows, since each entry is its own heap object.
    for (size_t i = 0; i < coroutines_.size(); ++i) {
        RunningCoroutine& c = *coroutines_[i];
        if (c.stopped || c.lastFrame == frame) continue;
        Behaviour* owner = c.owner.Get();
        // An inactive object ends its coroutines for good instead of pausing them; a behaviour
        // that is merely disabled keeps its own running.
        if (!owner || !owner->GetGameObject()->activeInHierarchy_) {
            c.stopped = true;
            continue;
        }
        if (!Steps(*owner)) continue;
        c.lastFrame = frame;
        if (!c.routine.Step(Time::Elapsed(), Time::RealtimeSinceStartup())) c.stopped = true;
    }
    // The stop functions only mark entries, so a coroutine may stop itself or another in the
    // middle of a step; the memory goes here, once none is being resumed by this loop.
    std::erase_if(coroutines_, [](const auto& c) { return c->stopped; });
}

CoroutineHandle World::StartCoroutine(Behaviour& owner, Coroutine routine) {
    if (!routine.Valid()) return {};
    if (!owner.GetGameObject()->activeInHierarchy_) {
        LogWarning("Coroutine couldn't be started because the game object '" + owner.Name() +
                   "' is inactive");
        return {};
    }
    auto running = std::make_unique<RunningCoroutine>();
    running->id = nextCoroutineId_++;
    running->owner = Ref<Behaviour>(&owner);
    running->routine = std::move(routine);
    // Counts as stepped in this frame: a coroutine started in Update runs to its first wait now,
    // is passed over by RunCoroutines later in the frame and resumes in the next at the earliest.
    running->lastFrame = Time::FrameCount();
    CoroutineHandle handle{running->id};
    RunningCoroutine* raw = running.get();
    coroutines_.push_back(std::move(running));
    // The body runs at once up to its first wait.
    if (!raw->routine.Step(Time::Elapsed(), Time::RealtimeSinceStartup())) raw->stopped = true;
    return handle;
}

void World::StopCoroutine(CoroutineHandle handle) {
    for (auto& c : coroutines_) {
        if (c->id == handle.id) c->stopped = true;
    }
}

void World::StopCoroutines(const Behaviour& owner) {
    InstanceId id = owner.GetInstanceID();
    for (auto& c : coroutines_) {
        if (c->owner.Id() == id) c->stopped = true;
    }
}

// Ids count up and Reset does not restart them, so an old id cannot remove a newer hook.
World::HookId World::AddHook(FramePhase phase, std::function<void()> hook) {
    HookId id = nextHookId_++;
    hooks_.push_back({id, phase, std::move(hook)});
    return id;
}

void World::RemoveHook(HookId id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void World::NotifyApplicationPause(bool paused) {
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->awakeCalled_ && b->IsActiveAndEnabled()) b->OnApplicationPause(paused);
    }
    PlayerPrefs::Store().Commit();
}

// ---------------------------------------------------------------- building

void World::OnObjectCreated(GameObject& object) {
    if (!buildStack_.empty()) buildStack_.back().touched.emplace_back(&object);
}

// Registration comes first, so updateIndex_ is set before Awake can run. Inside a build the object
// is only noted, once per component; the repeats do no harm because ActivateTree checks the called
// flags. Outside a build, Awake and OnEnable run before this returns.
void World::OnComponentAdded(GameObject& object, Component& component) {
    if (component.IsBehaviour()) RegisterBehaviour(static_cast<Behaviour&>(component));
    if (!buildStack_.empty()) {
        buildStack_.back().touched.emplace_back(&object);
    } else if (object.activeInHierarchy_) {
        ActivateTree(object);
    }
}

void World::RegisterBehaviour(Behaviour& b) {
    b.updateIndex_ = behaviours_.size();
    behaviours_.push_back(&b);
}

void World::UnregisterBehaviour(Behaviour& b) {
    if (b.updateIndex_ < behaviours_.size() && behaviours_[b.updateIndex_] == &b) {
        // The slot is emptied, not erased, because a frame loop may be walking the list and its
        // indices must not shift.
        behaviours_[b.updateIndex_] = nullptr;
        behavioursDirty_ = true;
    }
}

void World::CompactBehaviours() {
    if (!behavioursDirty_) return;
    // Packs in place and keeps the order: [A, null, B, C, null] becomes [A, B, C], with B moving
    // from 2 to 1 and C from 3 to 2. It must not run during an update pass.
    size_t out = 0;
    for (Behaviour* b : behaviours_) {
        if (!b) continue;
        b->updateIndex_ = out;
        behaviours_[out++] = b;
    }
    behaviours_.resize(out);
    behavioursDirty_ = false;
}

void World::AdoptRoot(std::unique_ptr<GameObject> object) { roots_.push_back(std::move(object)); }

std::unique_ptr<GameObject> World::ReleaseRoot(GameObject& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &object; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void World::BeginBuild() { buildStack_.emplace_back(); }

void World::EndBuild() {
    // The context leaves the stack before any Awake runs, so the list being walked cannot grow.
    // Components that an Awake adds are activated at once or, in a nested build, noted in the
    // outer one.
    BuildContext context = std::move(buildStack_.back());
    buildStack_.pop_back();
    for (auto& ref : context.touched) {
        if (GameObject* o = ref.Get(); o && o->activeInHierarchy_ && !o->destroyPending_) ActivateTree(*o);
    }
}

GameObject* World::Build(std::string_view name, const TemplateBuilder& builder, GameObject* parent) {
    BeginBuild();
    GameObject* root = GameObject::Create(name, parent);
    // An Awake run by EndBuild may destroy the new root; the caller then gets null, not a dangling
    // pointer.
    Ref<GameObject> ref(root);
    if (builder) builder(*root);
    EndBuild();
    return ref.Get();
}

void World::ActivateTree(GameObject& object) {
    if (!object.activeInHierarchy_ || object.destroyPending_) return;
    Ref<GameObject> self(&object);
    // Index loops: Awake may add components or children.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->destroyPending_) continue;
        if (!c->awakeCalled_) {
            // Set before the call so that a nested ActivateTree, for example from a component
            // added in Awake, does not wake this one twice.
            c->awakeCalled_ = true;
            c->InvokeAwake();
            // The callback may have freed or deactivated the object. Components not reached keep
            // their flags clear, so a later activation picks them up.
            if (!self || !object.activeInHierarchy_) return;
        }
        if (c->IsEnabledFlag() && !c->enableCalled_ && !c->destroyPending_) {
            c->enableCalled_ = true;
            if (c->IsBehaviour()) QueueStart(*static_cast<Behaviour*>(c));
            c->InvokeOnEnable();
            if (!self || !object.activeInHierarchy_) return;
        }
    }
    for (size_t i = 0; i < object.children_.size(); ++i) ActivateTree(*object.children_[i]);
}

// Relies on the flags written by RefreshActive and goes children first, the reverse of activation.
// Clearing enableCalled_ lets the next activation call OnEnable again, while awakeCalled_ stays
// set.
void World::DeactivateTree(GameObject& object) {
    for (size_t i = 0; i < object.children_.size(); ++i) DeactivateTree(*object.children_[i]);
    if (object.activeInHierarchy_) return;
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->InvokeOnDisable();
        }
        if (c->IsBehaviour()) StopCoroutines(*static_cast<Behaviour*>(c));
    }
}

// Only writes flags and makes no callbacks. A child with activeSelf_ true under an inactive parent
// becomes inactive here and active again when the parent returns.
void World::RefreshActive(GameObject& object, bool parentActive) {
    object.activeInHierarchy_ = object.activeSelf_ && parentActive;
    for (auto& child : object.children_) RefreshActive(*child, object.activeInHierarchy_);
}

// ---------------------------------------------------------------- destruction

void World::Destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    // Makes repeated requests count once. The update loops do not test this flag, so the object
    // can still get Update and LateUpdate until the queue is flushed.
    object->destroyPending_ = true;
    destroyQueue_.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    if (dynamic_cast<Transform*>(component)) {
        LogError("A Transform cannot be destroyed on its own; destroy its GameObject");
        return;
    }
    component->destroyPending_ = true;
    destroyQueue_.emplace_back(component);
}

void World::FlushDestroys() {
    // Destroying may queue more destroys (OnDestroy of a manager); run until none are left.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> queue;
        queue.swap(destroyQueue_);
        for (auto& ref : queue) {
            Object* o = ref.Get();
            // Already gone, such as a child queued together with its parent.
            if (!o) continue;
            if (auto go = dynamic_cast<GameObject*>(o)) {
                go->destroyPending_ = false;  // let DestroyImmediate take it
                DestroyImmediate(go);
            } else if (auto c = dynamic_cast<Component*>(o)) {
                c->destroyPending_ = false;
                DestroyImmediate(c);
            }
        }
    }
}

// Runs the closing callbacks, children first, but frees nothing; the caller does that by dropping
// the owning pointer. Clearing each flag before its call keeps OnDisable and OnDestroy from
// running twice, and a component that never woke gets no OnDestroy.
void World::DestroyTree(GameObject& object) {
    Ref<GameObject> self(&object);
    for (size_t i = 0; i < object.children_.size(); ++i) DestroyTree(*object.children_[i]);
    if (!self) return;
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->InvokeOnDisable();
        }
        if (c->awakeCalled_) {
            c->awakeCalled_ = false;
            c->InvokeOnDestroy();
        }
        c->destroyPending_ = true;
        if (c->IsBehaviour()) StopCoroutines(*static_cast<Behaviour*>(c));
    }
}

void World::DestroyImmediate(GameObject* object) {
    if (!object || object->destroyPending_) return;
    Ref<GameObject> ref(object);
    object->destroyPending_ = true;
    // Mark the whole subtree first so callbacks cannot destroy parts of it twice.
    auto mark = [](auto& self, GameObject& o) -> void {
        o.destroyPending_ = true;
        for (auto& c : o.children_) self(self, *c);
    };
    mark(mark, *object);
    DestroyTree(*object);
    if (!ref) return;
    if (GameObject* parent = object->parent_) {
        auto& siblings = parent->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == object; });
        if (it != siblings.end()) {
            // Ownership is taken out first, so the destructor runs at the end of the block, when
            // the sibling list is whole again.
            auto owned = std::move(*it);
            siblings.erase(it);
        }
    } else {
        auto owned = ReleaseRoot(*object);
    }
}

void World::DestroyImmediate(Component* component) {
    if (!component || component->destroyPending_) return;
    if (dynamic_cast<Transform*>(component)) {
        LogError("A Transform cannot be destroyed on its own; destroy its GameObject");
        return;
    }
    component->destroyPending_ = true;
    Ref<Component> ref(component);
    if (component->enableCalled_) {
        component->enableCalled_ = false;
        component->InvokeOnDisable();
    }
    if (component->awakeCalled_) {
        component->awakeCalled_ = false;
        component->InvokeOnDestroy();
    }
    if (!ref) return;
    if (component->IsBehaviour()) StopCoroutines(*static_cast<Behaviour*>(component));
    auto& list = component->gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == component; });
    if (it != list.end()) {
        auto owned = std::move(*it);
        list.erase(it);
    }
}

// ---------------------------------------------------------------- scenes and templates

void World::RegisterScene(std::string name, SceneBuilder builder) {
    Scenes()[std::move(name)] = std::move(builder);
}

bool World::HasScene(std::string_view name) { return Scenes().contains(name); }

void World::LoadScene(std::string_view name) {
    // An unknown name leaves an earlier request standing; a known one replaces it, so the last
    // valid request of a frame wins.
    if (!HasScene(name)) {
        LogError("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
        return;
    }
    pendingScene_ = name;
}

void World::LoadPendingScene() {
    if (pendingScene_.empty()) return;
    std::string name;
    // Emptied before loading, so a LoadScene called by the builder or an OnDestroy is kept for a
    // later frame.
    name.swap(pendingScene_);
    LoadSceneImmediate(name);
}

bool World::LoadSceneImmediate(std::string_view name) {
    auto it = Scenes().find(name);
    if (it == Scenes().end()) {
        LogError("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
        return false;
    }
    // Destroying a root erases it from roots_, which would break a loop over that list. A handle
    // whose object is already gone gives null, which DestroyImmediate ignores.
    std::vector<Ref<GameObject>> doomed;
    for (auto& root : roots_) {
        if (!root->keepOnLoad_) doomed.emplace_back(root.get());
    }
    for (auto& ref : doomed) DestroyImmediate(ref.Get());
    FlushDestroys();
    // Set before the builder runs, so its code already sees the new scene name and level time.
    activeScene_ = it->first;
    Time::MarkLevelLoad();
    SceneBuilder builder = it->second;  // the builder may register more scenes
    // Objects the builder makes directly wake only in EndBuild, when the whole scene exists;
    // templates it instantiates wake at the end of their own build.
    BeginBuild();
    builder();
    EndBuild();
    return true;
}

void World::DontDestroyOnLoad(GameObject& object) {
    // Scene loads test only roots, so the mark goes to the topmost parent and keeps the whole
    // tree.
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    root->keepOnLoad_ = true;
}

void World::RegisterTemplate(std::string path, TemplateBuilder builder) {
    Templates()[std::move(path)] = std::move(builder);
}

bool World::HasTemplate(std::string_view path) { return Templates().contains(path); }

GameObject* World::Instantiate(std::string_view path, GameObject* parent) {
    auto it = Templates().find(path);
    if (it == Templates().end()) {
        LogWarning("The object template '" + std::string(path) + "' could not be found");
        return nullptr;
    }
    // "ui/Panel" gives "Panel"; a path without a slash is used whole.
    size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    TemplateBuilder builder = it->second;
    return Build(name, builder, parent);
}

GameObject* World::Find(std::string_view name) const {
    auto search = [&](auto& self, GameObject& o) -> GameObject* {
        // An inactive object hides its whole subtree from the search.
        if (!o.activeInHierarchy_) return nullptr;
        if (o.Name() == name) return &o;
        for (auto& child : o.children_) {
            if (auto hit = self(self, *child)) return hit;
        }
        return nullptr;
    };
    for (auto& root : roots_) {
        if (auto hit = search(search, *root)) return hit;
    }
    return nullptr;
}

// Unlike a scene load, this destroys kept roots as well. Registered scenes and templates stay, so
// a scene can be loaded again afterwards.
void World::Reset() {
    std::vector<Ref<GameObject>> all;
    for (auto& root : roots_) all.emplace_back(root.get());
    for (auto& ref : all) DestroyImmediate(ref.Get());
    destroyQueue_.clear();
    FlushDestroys();
    roots_.clear();
    coroutines_.clear();
    startQueue_.clear();
    hooks_.clear();
    CompactBehaviours();
    activeScene_.clear();
    pendingScene_.clear();
    quitRequested_ = false;
    stepping_ = false;
    tickFrames_ = 1;
    held_ = false;
    Time::Reset();
}

}  // namespace engine
