#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "content/art/ItemArt.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITexture.h"

// Small building blocks of the game's screens (run screen, lobby placeholder): rounded panels,
// buttons in the game's palette, outlined numbers, icons, and the adapters animations need.
namespace content::screen {

// Gives the UI texture on its object a cached picture at its first activation, so pictures
// nobody looks at (the other characters' faces) are never drawn.
class LazyUITexture : public engine::Behaviour {
public:
    std::string textureName;
    std::function<engine::Image()> draw;
    void Awake() override;
};

// A bound handler name on a behaviour (UIManager's "ReTry") or any function.
using Click = std::function<void()>;

engine::GameObject* Node(std::string_view name, engine::GameObject* parent, float x = 0,
                         float y = 0);
// A container widget (a touch-free rectangle whose alpha fades the subtree).
ui::UIWidget* Group(std::string_view name, engine::GameObject* parent, float x, float y, float w,
                    float h);
ui::UISprite* Rounded(std::string_view name, engine::GameObject* parent, float x, float y, float w,
                      float h, engine::Color color, float radius = 28, bool shadow = true);
// The white 92 % panel.
ui::UISprite* Panel(std::string_view name, engine::GameObject* parent, float x, float y, float w,
                    float h);
// A full-screen shade that also stops touches from reaching what lies below.
ui::UISprite* Shade(std::string_view name, engine::GameObject* parent, float alpha = 0.45f);
ui::UILabel* Label(std::string_view name, engine::GameObject* parent, float x, float y,
                   std::string_view text, float size, engine::Color color, bool bold = false);
// Heavy white text with a dark outline: the numbers of the run screen.
ui::UILabel* Hero(std::string_view name, engine::GameObject* parent, float x, float y,
                  std::string_view text, float size, engine::Color color = engine::Color::White(),
                  float outline = 4);
ui::UITexture* Picture(std::string_view name, engine::GameObject* parent, float x, float y, float w,
                       float h, const std::string& textureName, std::function<engine::Image()> draw,
                       bool lazy = false);
ui::UITexture* IconPicture(std::string_view name, engine::GameObject* parent, float x, float y,
                           float size, content::art::Icon icon);

enum class ButtonKind { Primary, Secondary, Plain, Gold };
// A rounded button with a caption (and an optional icon left of it); click runs the handler.
engine::GameObject* Button(std::string_view name, engine::GameObject* parent, float x, float y,
                           float w, float h, ButtonKind kind, std::string_view caption, Click click,
                           float fontSize = 34);
// A round icon button with a small caption under it.
engine::GameObject* IconButton(std::string_view name, engine::GameObject* parent, float x, float y,
                               float size, content::art::Icon icon, ButtonKind kind,
                               std::string_view caption, Click click);
// Handler by name on a behaviour, checked at click time.
Click Call(engine::Behaviour* target, std::string method);

// An animator on the object playing clips as states (the first is the default).
engine::Animator* Animate(engine::GameObject* object,
                          std::initializer_list<engine::AnimationClipPtr> clips);

// UI layer on a whole tree (the UI camera draws only this layer).
void UseUILayer(engine::GameObject* root);

}  // namespace content::screen
