#pragma once
#include "engine/Texture.h"
#include "ui/UIWidget.h"

namespace ui {

// Shows a texture (or a render texture: a camera's live output) stretched over the widget,
// tinted by the widget's colour. Of a render texture only the part its camera drew into is
// drawn (engine::RenderTexture::DrawnRect): an effect layer over the whole screen costs what
// its effects cover. Additive: the texture's colour is added to what lies below (light).
class UITexture : public UIWidget {
public:
    const engine::TexturePtr& MainTexture() const { return texture_; }
    void SetMainTexture(engine::TexturePtr texture) { texture_ = std::move(texture); }
    // Image UV (0,0 top-left .. 1,1 bottom-right).
    void SetUvRect(engine::Vector2 min, engine::Vector2 max) {
        uvMin_ = min;
        uvMax_ = max;
    }
    bool Additive() const { return additive_; }
    void SetAdditive(bool a) { additive_ = a; }
    // Sets the widget's size to the texture's pixel size.
    void MakePixelPerfect();

    void Fill(UIDrawContext& context) override;

private:
    engine::TexturePtr texture_;
    engine::Vector2 uvMin_{0, 0}, uvMax_{1, 1};
    bool additive_ = false;
    UIMesh mesh_;
};

}  // namespace ui
