// "Prefabs": the registry of shared templates, kept across scene loads.
#include "content/ContentRegistry.h"
#include "runtime/scPrefabs.h"

namespace {

void BuildPrefabs(engine::GameObject& root) {
    auto* prefabs = root.AddComponent<Vesk::scPrefabs>();
    // The out-of-camera effect stage is registered under this path by the effects content.
    prefabs->PrefabOutCameraStage = "OutCameraStage";
}

const content::TemplateRegistration kPrefabs("Prefabs", &BuildPrefabs);

}  // namespace
