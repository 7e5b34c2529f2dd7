/*
 * Supplies the run's character pictures and draws lazy textures at the moment a renderer first
 * needs them. Both renderers make sure their textures are drawn and then pass on to the engine's
 * own Render.
 */
#include "content/run/RunArt.h"

#include <cmath>
#include <string>

#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace content::run {

namespace {
constexpr int kCharacterPixels = 128;
}

engine::TexturePtr CharacterPicture(int type, content::art::CharacterPose pose) {
    // The key holds art name and pose but not the size, so a second pixel size would need its own
    // key.
    return kit::CachedLazyTexture(
        "character/" + content::art::CharacterArtName(type) + "/" +
            content::art::CharacterPoseName(pose),
        [type, pose] { return content::art::DrawCharacter(type, pose, kCharacterPixels); });
}

void LazySpriteRenderer::Render(engine::RenderContext& context) {
    kit::EnsureDrawn(GetTexture());
    engine::SpriteRenderer::Render(context);
}

void LazyQuadRenderer::Render(engine::RenderContext& context) {
    auto& material = GetMaterial();
    // Both textures are prepared because the material can blend them in the same frame.
    kit::EnsureDrawn(material.GetTexture("_MainTex"));
    kit::EnsureDrawn(material.GetTexture("_BlendTex"));
    engine::QuadRenderer::Render(context);
}

void FacingSprite::LateUpdate() {
    auto& t = transform();
    // Read before the rotation is reset below. A yaw of 90 gives a sine of 1 and faces right, 270
    // gives -1 and faces left. After the reset the yaw reads 0, which falls between the two
    // limits, so the facing holds until the model is turned again.
    float yaw = t.LocalEulerAngles().y;
    float s = std::sin(yaw * 3.14159265f / 180.0f);
    if (s > 0.01f) facingRight_ = true;
    if (s < -0.01f) facingRight_ = false;
    t.SetLocalRotation(engine::Quaternion::Identity());
    for (auto* sprite : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        sprite->SetFlipX(!facingRight_);
    }
}

}  // namespace content::run
