/*
 * Tells a rider of the saucer whether a tap would work yet, with one pill for waiting and one for
 * tapping. Build creates both pills hidden under a root that stays active. From then on LateUpdate
 * works out the phase afresh from the player and the saucer, and Show touches the pills only when
 * that phase differs from the last one.
 */
#include "content/runscreen/SaucerPrompt.h"

#include "content/kit/Kit.h"
#include "run/MGameManager.h"
#include "run/Player.h"
#include "run/UFOObject.h"
#include "ui/UIPanel.h"

namespace content::runscreen {

using namespace content::kit;
using engine::Ease;
using engine::GameObject;

namespace {
constexpr float kY = -420;

GameObject* PromptPill(const char* name, GameObject* parent, const char* text, const char* term,
                       engine::Color color, content::art::Icon icon) {
    GameObject* o = Node(name, parent);
    ui::UISprite* pill = Pill("Pill", o, 0, 0, 440, 88, color);
    pill->SetOutline(4, engine::Color::White());
    pill->SetShadow({0, -5}, 12, look::kPanelShadow);
    IconPicture("Icon", o, -170, 0, 54, icon)->SetDepth(1);
    ui::UILabel* l = Localize(Hero("Label", o, 30, 2, text, 38, engine::Color::White(), 3), term);
    l->SetOverflow(ui::Overflow::ShrinkContent);
    // Around x 30 the 320 wide box starts at -130, clear of the icon, which ends at -143.
    l->SetSize(320, 70);
    l->SetDepth(2);
    return o;
}
}  // namespace

SaucerPrompt* SaucerPrompt::Build(GameObject* uiRoot) {
    GameObject* root = Node(kObjectName, uiRoot, 0, kY);
    root->AddComponent<ui::UIPanel>()->SetDepth(21);
    GameObject* wait = PromptPill("Wait", root, "Wait for it...", "Run_SaucerWait", look::kMuted,
                                  content::art::Icon::Clock);
    GameObject* tap = PromptPill("Tap", root, "Tap to jump!", "Run_SaucerTap", look::kPrimary,
                                 content::art::Icon::Play);
    auto pulse = Clip("Pulse", true);
    pulse->UniformScale("",
                        {{0, 1.0f, Ease::EaseInOut}, {0.3f, 1.08f, Ease::EaseInOut}, {0.6f, 1.0f}});
    Animate(tap, {pulse});
    wait->SetActive(false);
    tap->SetActive(false);
    // The behaviour stays on an always-active object; only the pills come and go.
    auto* prompt = root->AddComponent<SaucerPrompt>();
    prompt->wait_ = engine::Ref<GameObject>(wait);
    prompt->tap_ = engine::Ref<GameObject>(tap);
    return prompt;
}

bool SaucerPrompt::Riding() {
    Player* p = Player::InstanceIfExists();
    // Paused, the pause panel has the screen: the prompt waits for the run to go on.
    return p && p->bPlayerStart && !p->bPause && p->GetState() == Player::State::STATE_ENTER;
}

bool SaucerPrompt::TapWillJump() {
    Player* p = Player::InstanceIfExists();
    if (!p || !Riding()) return false;
    GameObject* saucer = p->UFOObject.Get();
    // If the saucer's object is gone or has no such component, ufo is null and the answer is no.
    auto* ufo = saucer ? saucer->GetComponent<::UFOObject>() : nullptr;
    // The character's right edge: centre plus half the width, so x 2.0 with an extent of 0.5 gives
    // 2.5. A LimitRight result of 0 counts as being inside the wall.
    float right = p->transform().Position().x + p->stPlayerLocalBounds.Extents().x;
    return ufo && ufo->IsPrepare && MGameManager::LimitRight(right) == 0;
}

void SaucerPrompt::LateUpdate() {
    // Riding is asked first, so a pause or a missing player hides the prompt whatever the saucer
    // does.
    Phase next = !Riding() ? Phase::Hidden : TapWillJump() ? Phase::Tap : Phase::Wait;
    if (next != phase_) Show(next);
}

void SaucerPrompt::Show(Phase phase) {
    // Both pills are set from the same phase, so they are never on together, and Hidden turns both
    // off.
    phase_ = phase;
    if (GameObject* w = wait_.Get()) w->SetActive(phase == Phase::Wait);
    if (GameObject* t = tap_.Get()) t->SetActive(phase == Phase::Tap);
}

}  // namespace content::runscreen
