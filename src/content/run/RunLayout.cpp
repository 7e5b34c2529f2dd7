#include "content/run/RunLayout.h"

#include "content/art/BackgroundArt.h"
#include "engine/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace content::run {

// Rows are about 2 m apart (never more than 2.2: a plain hop rises 2.5 m), alternating sides
// so every block can be reached from the one below in one walking direction or the other.
// Chunk 0 starts the run: wide blocks, one right under the saucer's path.
const std::vector<std::vector<BlockSpec>>& ChunkLayouts() {
    static const std::vector<std::vector<BlockSpec>> layouts = {
        {{-1.3f, -4.2f, 2.6f},
         {1.9f, -4.2f, 1.6f},
         {0.9f, -1.0f, 2.4f},
         {-1.2f, 1.0f, 2.2f},
         {1.0f, 3.0f, 2.0f},
         {-1.5f, 4.4f, 2.0f}},
        {{0.6f, -3.6f, 2.0f},
         {-1.6f, -1.6f, 1.8f},
         {1.9f, -1.4f, 1.4f},
         {0.2f, 0.4f, 1.6f},
         {-1.8f, 2.4f, 1.6f},
         {1.6f, 2.4f, 1.6f},
         {0.0f, 4.4f, 2.0f}},
        {{-1.0f, -3.6f, 1.6f},
         {1.4f, -1.6f, 1.4f},
         {-0.6f, 0.4f, 1.2f},
         {1.8f, 2.0f, 1.6f},
         {-1.9f, 2.8f, 1.4f},
         {0.2f, 4.2f, 1.4f}},
        {{1.2f, -3.8f, 2.4f},
         {-1.2f, -1.8f, 2.4f},
         {1.3f, 0.2f, 2.2f},
         {-1.1f, 2.2f, 2.2f},
         {0.9f, 4.4f, 2.6f}},
    };
    return layouts;
}

std::string ChunkTemplateName(int index) {
    return "RunObjects/Chunk_0" + std::to_string(index);
}

std::string MacaronTemplateName(int variant) {
    return "RunObjects/Macaron_0" + std::to_string(variant);
}

std::vector<engine::TexturePtr> BackgroundThemes() {
    std::vector<engine::TexturePtr> themes;
    for (int theme = 0; theme < 6; ++theme) {
        themes.push_back(CachedLazyTexture("background/" + std::to_string(theme), [theme] {
            return content::art::DrawBackground(theme, 180, 640, true);
        }));
    }
    return themes;
}

engine::GameObject* BuildRunBackground(engine::GameObject* parent) {
    auto* quad = engine::GameObject::Create("test_background_00", parent);
    quad->transform().SetPosition({0, kRunCameraCenterY, 10});
    auto* renderer = quad->AddComponent<LazyQuadRenderer>();
    float height = kRunCameraOrthoSize * 2;
    renderer->SetSize({height * 720.0f / 1280.0f, height});
    renderer->SetSortingOrder(-100);
    auto themes = BackgroundThemes();
    auto& material = renderer->GetMaterial();
    material.SetTexture("_MainTex", themes[0]);
    material.SetTexture("_BlendTex", themes[1]);
    material.SetFloat("_Alpha", 1);
    // The tile holds two skies; the quad shows one, so the scroll stays seamless.
    material.SetTextureScale("_MainTex", {1, 0.5f});
    material.SetTextureScale("_BlendTex", {1, 0.5f});

    return quad;
}

engine::GameObject* BuildRunCamera(engine::GameObject* parent) {
    auto* object = engine::GameObject::Create("Main Camera", parent);
    object->SetTag("MainCamera");
    object->transform().SetPosition({0, kRunCameraCenterY, -10});
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(kRunCameraOrthoSize);
    camera->SetFarClipPlane(100);
    return object;
}

}  // namespace content::run
