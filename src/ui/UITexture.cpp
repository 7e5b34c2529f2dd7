#include "ui/UITexture.h"

namespace ui {

void UITexture::MakePixelPerfect() {
    if (texture_) SetSize(float(texture_->Width()), float(texture_->Height()));
}

void UITexture::Fill(UIDrawContext& context) {
    if (!texture_) return;
    mesh_.Clear();
    geometry::AddQuad(mesh_, LocalRect(), uvMin_, uvMax_, GetColor().WithAlpha(1));
    context.EmitMesh(mesh_, texture_);
}

}  // namespace ui
