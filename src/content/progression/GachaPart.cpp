// The gacha view "Ingame_Ghatcha": a big gift drops in, shakes harder and harder, bursts open
// (the draw: the reward popup appears) and the view clears away about two seconds after it
// was shown; a tap after the burst clears it at once.
#include "content/art/GachaArt.h"
#include "content/art/ItemArt.h"
#include "content/effects/RevealGlint.h"
#include "content/kit/Kit.h"
#include "content/lobby/LobbyParts.h"
#include "lobby/AnimListener.h"
#include "lobby/GachaView.h"
#include "lobby/LobyNames.h"
#include "ui/UIButton.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"

namespace content::progression {

using namespace content::kit;
using engine::Color;
using engine::Ease;
using engine::GameObject;

namespace {

// Above the lobby's popups (so the burst shows over the reward appearing under it), below the
// touch blocker and panels.
constexpr int kViewDepth = 47;
constexpr float kBoxY = 80;

engine::AnimationClipPtr BoxClip() {
    auto clip = Clip("Gacha_Open");
    const float r = GachaView::kRevealTime;
    clip->PositionY("", {{0, 900, Ease::EaseOut}, {0.35f, kBoxY}})
        .Scale("", {{0, {0.9f, 1.1f, 1}},
                    {0.35f, {0.9f, 1.1f, 1}, Ease::EaseOut},
                    {0.42f, {1.15f, 0.85f, 1}, Ease::EaseInOut},
                    {0.52f, {1, 1, 1}},
                    {1.1f, {1, 1, 1}, Ease::EaseOut},
                    {r - 0.08f, {1.18f, 0.9f, 1}}})
        .RotationZ("", {{0, 0},
                        {0.55f, 0},
                        {0.63f, -6},
                        {0.71f, 6},
                        {0.79f, -8},
                        {0.86f, 8},
                        {0.92f, -10},
                        {0.98f, 10},
                        {1.03f, -12},
                        {1.08f, 12},
                        {1.12f, 0}})
        .PositionY("Lid", {{0, 0}, {1.12f, 0, Ease::EaseOut}, {r + 0.05f, 320}})
        .RotationZ("Lid", {{0, 0}, {1.12f, 0, Ease::EaseOut}, {r + 0.05f, 40}})
        .Alpha("Lid", {{0, 1}, {1.2f, 1}, {r + 0.05f, 0}})
        .Event(r - 0.02f, std::string(content::effects::RevealGlint::kEvent))
        .Event(r, "DoGacha");
    return clip;
}

engine::AnimationClipPtr ViewClip() {
    auto clip = Clip("Gacha");
    const float r = GachaView::kRevealTime;
    clip->Alpha("Shade", {{0, 0}, {0.2f, 0.7f}, {r, 0.7f}, {r + 0.2f, 0}})
        .Alpha("Rays",
               {{0, 0}, {0.8f, 0, Ease::EaseIn}, {1.15f, 0.9f}, {r + 0.05f, 1}, {r + 0.45f, 0}})
        .UniformScale("Rays", {{0, 0.6f}, {0.8f, 0.6f, Ease::EaseOut}, {r + 0.4f, 1.3f}})
        .RotationZ("Rays", {{0, 0}, {GachaView::kLength, 50}})
        .Active("Burst", {{0, false}, {r, true}, {r + 0.6f, false}})
        .UniformScale("Burst", {{r, 0.3f, Ease::EaseOut}, {r + 0.6f, 1.8f}})
        .Alpha("Burst", {{r, 0.85f}, {r + 0.5f, 0}})
        .Event(GachaView::kLength, "FinishGacha");
    return clip;
}

void BuildGachaView(lobby::LobbyBuild& b) {
    ui::UIWidget* holder =
        Group(loby_names::kGachaView, b.popupLayer, 0, 0, ui::UIRoot::kWidth, ui::UIRoot::kHeight);
    GameObject* view = &holder->gameObject();
    view->AddComponent<ui::UIPanel>()->SetDepth(kViewDepth);
    auto* gacha = view->AddComponent<GachaView>();
    view->AddComponent<AnimListener>();

    Shade("Shade", view, 0.7f)->SetDepth(0);
    // The whole screen takes the tap that skips the rest once the gift has opened.
    ui::UIWidget* catcher =
        Group("Btn_Gacha_Skip", view, 0, 0, ui::UIRoot::kWidth, ui::UIRoot::kHeight);
    catcher->SetRaycastTarget(true);
    catcher->SetDepth(10);
    auto* skip = catcher->gameObject().AddComponent<ui::UIButton>();
    skip->onClick.push_back(ui::EventDelegate::Bind(view, Call(gacha, "Skip")));

    ui::UITexture* rays = Picture("Rays", view, 0, kBoxY, 700, 700, "gacha/rays",
                                  [] { return content::art::DrawGachaRays(512); });
    rays->SetDepth(1);
    Picture("Burst", view, 0, kBoxY, 320, 320, "gacha/burst", [] {
        return content::art::DrawSparkleEffect(256, Color::Hex(0xFFF3A8));
    })->SetDepth(5);

    GameObject* box = Node("Gacha_Box", view, 0, kBoxY);
    Picture("Body", box, 0, 0, 340, 340, "gacha/body", [] {
        return content::art::DrawGachaBody(384);
    })->SetDepth(2);
    Picture("Lid", box, 0, 0, 340, 340, "gacha/lid", [] {
        return content::art::DrawGachaLid(384);
    })->SetDepth(3);
    Animate(box, {BoxClip()});
    box->AddComponent<AnimListener>();
    // The glint bursts where the gift opens; it follows the rays there, which stay when the
    // opened gift hides itself.
    box->AddComponent<content::effects::RevealGlint>()->at =
        engine::Ref<GameObject>(&rays->gameObject());

    Animate(view, {ViewClip()});
    view->SetActive(false);
}

const lobby::LobbyPartRegistration kGacha("GachaView", 20, &BuildGachaView);

}  // namespace

}  // namespace content::progression
