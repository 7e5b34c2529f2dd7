#include "content/run/RunLayout.h"

#include "content/art/BackgroundArt.h"
#include "engine/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "run/RunScreenNames.h"

namespace content::run {

// Rows about 1.7 m apart, seams included (a plain hop rises 2.5 m, so it clears them with room),
// alternating between a row of two blocks against the walls and a row of one block in the
// middle. A hop carries the character about 1.4 m in its walking direction, so from every
// block, walking either way, a plain hop reaches the row above from a stretch of at least
// 0.6 m; an edge jump (4.9 m) skips one or two rows. Chunk 0 starts the run: a floor under the
// saucer's path and the first row just above its rider.
const std::vector<std::vector<BlockSpec>>& ChunkLayouts() {
    static const std::vector<std::vector<BlockSpec>> layouts = {
        {{-1.61f, -3.50f, 2.3f},
         {1.61f, -3.50f, 2.3f},
         {0.30f, -1.20f, 2.2f},
         {-1.81f, 0.55f, 1.9f},
         {1.96f, 0.55f, 1.6f},
         {-0.20f, 2.30f, 1.8f},
         {-1.96f, 4.05f, 1.6f},
         {1.66f, 4.05f, 2.2f}},
        {{0.30f, -4.20f, 2.0f},
         {-1.91f, -2.53f, 1.7f},
         {1.76f, -2.53f, 2.0f},
         {-0.20f, -0.87f, 1.6f},
         {-1.76f, 0.80f, 2.0f},
         {1.76f, 0.80f, 2.0f},
         {0.30f, 2.47f, 1.4f},
         {-1.81f, 4.13f, 1.9f},
         {1.86f, 4.13f, 1.8f}},
        {{-0.30f, -4.20f, 1.8f},
         {-1.96f, -2.53f, 1.6f},
         {1.96f, -2.53f, 1.6f},
         {0.00f, -0.87f, 1.4f},
         {-1.86f, 0.80f, 1.8f},
         {1.71f, 0.80f, 2.1f},
         {-0.50f, 2.47f, 1.6f},
         {-1.96f, 4.13f, 1.6f},
         {1.76f, 4.13f, 2.0f}},
        {{0.30f, -4.00f, 1.8f},
         {-1.76f, -2.30f, 2.0f},
         {2.01f, -2.30f, 1.5f},
         {-0.30f, -0.60f, 2.0f},
         {-2.01f, 1.10f, 1.5f},
         {1.66f, 1.10f, 2.2f},
         {0.20f, 2.80f, 1.6f},
         {-1.71f, 4.50f, 2.1f},
         {1.86f, 4.50f, 1.8f}},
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
        themes.push_back(content::kit::CachedLazyTexture(
            "background/" + std::to_string(theme),
            [theme] { return content::art::DrawBackground(theme, 180, 640, true); }));
    }
    return themes;
}

engine::GameObject* BuildRunBackground(engine::GameObject* parent) {
    auto* quad = engine::GameObject::Create(run_screen_names::kBackground, parent);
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
