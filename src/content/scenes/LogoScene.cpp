// "Logo": the studio's mark on a warm cream card for a moment, then the login screen.
#include "content/ContentRegistry.h"
#include "content/art/Canvas.h"
#include "content/art/StudioArt.h"
#include "content/effects/EffectLayers.h"
#include "content/kit/Kit.h"
#include "lobby/LogoNames.h"
#include "lobby/UIManagerLogo.h"
#include "ui/UIRoot.h"

namespace {

using namespace content::kit;
using engine::Color;
using engine::Ease;
using engine::GameObject;

// Both gradient points share x 45, so the colour changes only along y. That smooth ramp is why a
// 90 by 160 image can be stretched eightfold to fill 720 by 1280.
engine::Image DrawCream() {
    engine::Image img(90, 160);
    content::art::Canvas cv(img);
    cv.FillAll(content::art::paint::Linear({45, 0}, Color::Hex(0xFFF8EF), {45, 160},
                                           Color::Hex(0xFFE6D2)));
    return img;
}

void BuildLogo() {
    ui::UIRoot* uiRoot = ui::UIRoot::Create("UI Root");
    GameObject* root = &uiRoot->gameObject();
    content::effects::AddUIRoot(*uiRoot);
    auto* logo = root->AddComponent<UIManagerLogo>();
    // The entrance below takes 0.45 of this, leaving about 1.35 with the mark at rest if both
    // start together.
    logo->WaitTime = 1.8f;

    Picture("Background", root, 0, 0, 720, 1280, "boot/cream", &DrawCream);
    // One parent for the mark and both lines lets a single clip move them together. Child
    // positions count from its centre, so the mark's y of 60 lands at 100 on the root.
    ui::UIWidget* group = Group("Logo", root, 0, 40, 520, 560);
    GameObject* mark = &group->gameObject();
    Picture("Studio_Mark", mark, 0, 60, 300, 300, "boot/studio_mark", [] {
        return content::art::DrawStudioMark(300);
    })->SetDepth(1);
    Term("Label_Studio", mark, 0, -150, "Logo_Studio", 44, look::kText, {.bold = true})
        ->SetDepth(1);
    Term("Label_Presents", mark, 0, -205, "Logo_Presents", 28, look::kMuted, {})->SetDepth(1);

    // Fade and growth share the 0.45 end key, so they finish together; the 300-wide mark starts at
    // 270.
    auto in = Clip("logo_in");
    in->Alpha("", {{0, 0, Ease::EaseOut}, {0.45f, 1}})
        .UniformScale("", {{0, 0.9f, Ease::EaseOut}, {0.45f, 1}});
    Animate(mark, {in});
    UseUILayer(root);
}

const content::SceneRegistration kScene(std::string(logo_names::kScene), &BuildLogo);

}  // namespace
