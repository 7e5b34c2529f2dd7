/*
 * Makes copies of templates through the engine's World and looks after the single registry object.
 * CreateChild finishes a copy by naming, placing and activating it, whereas Create returns it as
 * instantiated. OnDestroy sets a process-wide flag that Instance reads, so late callers during
 * shutdown do not bring the registry back.
 */
#include "runtime/scPrefabs.h"

#include "engine/GetOrInstantiate.h"
#include "engine/World.h"

namespace Vesk {

scPrefabs* scPrefabs::Instance() {
    if (gameIsFinished && !engine::SingleInstance<scPrefabs>::Exists()) return nullptr;
    return engine::GetOrInstantiate<scPrefabs>({.name = "Prefabs", .bareWhenMissing = false});
}

void scPrefabs::Awake() {
    engine::SingleInstance<scPrefabs>::PublishIfNone(this);
    engine::World::Get().DontDestroyOnLoad(gameObject());
}

void scPrefabs::OnDestroy() {
    engine::SingleInstance<scPrefabs>::Withdraw(this);
    gameIsFinished = true;
}

engine::GameObject* scPrefabs::Create(std::string_view templatePath) {
    return engine::World::Get().Instantiate(templatePath);
}

engine::GameObject* scPrefabs::CreateChild(engine::GameObject* parent,
                                           std::string_view templatePath) {
    engine::GameObject* copy = engine::World::Get().Instantiate(templatePath, parent);
    if (!copy) return nullptr;
    // Read before the steps below and written back last, so none of them can alter the final
    // scale.
    const engine::Vector3 scale = copy->transform().LocalScale();  // as the template made it
    size_t slash = templatePath.rfind('/');
    // "Effects/Spark" gives "Spark"; a path without a slash is used whole.
    copy->SetName(slash == std::string_view::npos ? templatePath : templatePath.substr(slash + 1));
    if (parent) {
        copy->transform().SetLocalPosition({0, 0, 0});
        copy->transform().SetLocalRotation(engine::Quaternion::Identity());
        copy->SetLayer(parent->Layer());
    }
    copy->SetActive(true);
    copy->transform().SetLocalScale(scale);
    return copy;
}

}  // namespace Vesk
