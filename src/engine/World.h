#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {

using SceneBuilder = std::function<void()>;
// Fills a freshly made root object (already named after the template's last path part).
using TemplateBuilder = std::function<void(GameObject& root)>;

// Systems that step with the frame: BeginStep right after time advances (before any Start or
// Update: the one point of a frame that every behaviour sees the same way), Animate after
// coroutines (animators), EndStep after every LateUpdate (before deferred destroys).
enum class FramePhase { BeginStep, Animate, EndStep };

// The running game: object roots, the lifecycle calls and the fixed frame order. One per
// process (the engine's own manager), reached through World::Get().
//
// Frame: input is taken by the caller, then Step() runs time, Start, Update, coroutines,
// animate hooks, LateUpdate, deferred destroys, a requested scene load and the preference
// commit. Drawing happens apart from Step (the backend renders the cameras).
class World {
public:
    static World& Get();

    // Runs one logic frame of Time::kFixedStep.
    void Step();
    // True while Step runs (between two frames: false).
    bool Stepping() const { return stepping_; }

    // One tick of the game loop: TickFrames() logic frames, each with the input of its own
    // frame (Input::BeginFrame is called here), or, at 0, one held frame. A replay being
    // watched plays at x2 and x4 this way, and pauses: a held frame steps only the behaviours
    // under objects marked RunsWhileHeld (no other Start, Update, coroutine or frame hook
    // runs, and game time stands still), then destroys, a requested scene load and the commit.
    void Tick();
    void SetTickFrames(int frames) { tickFrames_ = frames < 0 ? 0 : frames; }
    int TickFrames() const { return tickFrames_; }

    // --- scenes ---
    static void RegisterScene(std::string name, SceneBuilder builder);
    static bool HasScene(std::string_view name);
    // Takes effect at the end of the current frame (asked between frames: at the end of the
    // next one). Unknown names are logged and ignored.
    void LoadScene(std::string_view name);
    // Loads now (start-up and tests): destroys every root not kept, builds the scene.
    bool LoadSceneImmediate(std::string_view name);
    const std::string& ActiveSceneName() const { return activeScene_; }
    void DontDestroyOnLoad(GameObject& root);

    // --- templates ---
    static void RegisterTemplate(std::string path, TemplateBuilder builder);
    static bool HasTemplate(std::string_view path);
    // A fresh copy of the template under parent (or as a root); null with a warning when the
    // path is unknown. Awake/OnEnable of the copy have run when this returns.
    GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);
    // Builds a tree with any code and runs Awake/OnEnable for it at the end, like a template.
    GameObject* Build(std::string_view name, const TemplateBuilder& builder, GameObject* parent = nullptr);

    // --- destruction ---
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);

    // --- lookups ---
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    // First active object with this exact name anywhere (depth first over roots).
    GameObject* Find(std::string_view name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& root : roots_) {
            if (auto t = root->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& root : roots_) {
            auto part = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }

    // --- frame systems ---
    using HookId = uint64_t;
    HookId AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(HookId id);

    // Application focus / background: calls OnApplicationPause on every live behaviour and
    // commits the preference store.
    void NotifyApplicationPause(bool paused);
    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // Tears everything down (tests, quit): every object destroyed with its hooks, time reset.
    void Reset();

    // Coroutines (used by Behaviour).
    CoroutineHandle StartCoroutine(Behaviour& owner, Coroutine routine);
    void StopCoroutine(CoroutineHandle handle);
    void StopCoroutines(const Behaviour& owner);

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;
    World() = default;
    ~World() { Reset(); }

    struct BuildContext {
        std::vector<Ref<GameObject>> touched;
    };
    struct RunningCoroutine {
        uint64_t id = 0;
        Ref<Behaviour> owner;
        Coroutine routine;
        int64_t lastFrame = -1;  // stepped at most once per frame
        bool stopped = false;    // removed after the pass; never destroyed mid-resume
    };
    struct Hook {
        HookId id;
        FramePhase phase;
        std::function<void()> fn;
    };

    // Object bookkeeping called by GameObject/Behaviour.
    void OnObjectCreated(GameObject& object);
    void OnComponentAdded(GameObject& object, Component& component);
    void RegisterBehaviour(Behaviour& b);
    void UnregisterBehaviour(Behaviour& b);
    void AdoptRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject& object);

    void BeginBuild();
    void EndBuild();
    // Awake + OnEnable for an active subtree (parents first); used at the end of a build and
    // on activation.
    void ActivateTree(GameObject& object);
    void DeactivateTree(GameObject& object);
    void RefreshActive(GameObject& object, bool parentActive);
    void DestroyTree(GameObject& object);
    void RunStarts();
    void StepHeld();
    // Whether b steps in this frame (a held frame steps only the marked subtrees).
    bool Steps(const Behaviour& b) const;
    void RunHooks(FramePhase phase);
    void QueueStart(Behaviour& b);
    void RunCoroutines();
    void FlushDestroys();
    void CompactBehaviours();
    void LoadPendingScene();

    std::vector<std::unique_ptr<GameObject>> roots_;
    bool stepping_ = false;
    int tickFrames_ = 1;
    bool held_ = false;
    std::vector<Behaviour*> behaviours_;  // creation order; null once destroyed
    bool behavioursDirty_ = false;
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<BuildContext> buildStack_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<std::unique_ptr<RunningCoroutine>> coroutines_;
    uint64_t nextCoroutineId_ = 1;
    std::vector<Hook> hooks_;
    HookId nextHookId_ = 1;
    std::string activeScene_;
    std::string pendingScene_;
    bool quitRequested_ = false;

    static std::map<std::string, SceneBuilder, std::less<>>& Scenes();
    static std::map<std::string, TemplateBuilder, std::less<>>& Templates();
};

// Shorthands in the engine's usual style.
inline GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr) {
    return World::Get().Instantiate(path, parent);
}
inline void Destroy(GameObject* o) { World::Get().Destroy(o); }
inline void Destroy(Component* c) { World::Get().Destroy(c); }
inline void DestroyImmediate(GameObject* o) { World::Get().DestroyImmediate(o); }
inline void DontDestroyOnLoad(GameObject& o) { World::Get().DontDestroyOnLoad(o); }

}  // namespace engine
