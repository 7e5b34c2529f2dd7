/*
 * Looks up the render texture named for the current character and hands it to the texture view on
 * the same object.
 */
#include "lobby/UITextureCharacter.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "lobby/ListCharacter.h"
#include "ui/UITexture.h"

void UITextureCharacter::OnChanged() {
    auto* view = GetComponent<ui::UITexture>();
    if (!view) return;
    engine::TexturePtr texture =
        engine::Resources::GetTexture(ListCharacter::RenderTargetName(lobyCharacterType));
    // Anything but a render texture clears the view.
    view->SetMainTexture(texture && texture->IsRenderTexture() ? texture : nullptr);
}
