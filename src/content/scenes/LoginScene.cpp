// "Login": the game's title over the morning meadow, the start control, and the sign-in line of
// the game services with a sign-in control for a player who is not signed in.
#include "content/ContentRegistry.h"
#include "content/art/BackgroundArt.h"
#include "content/art/UiArt.h"
#include "content/effects/EffectLayers.h"
#include "content/kit/Kit.h"
#include "lobby/LoginHelper.h"
#include "lobby/LoginNames.h"
#include "lobby/LoginSignInView.h"
#include "ui/UILabel.h"
#include "ui/UIRoot.h"

namespace {

using namespace content::kit;
using content::art::Icon;
using engine::Ease;
using engine::GameObject;

// Builds everything under one UI root. LoginHelper goes on the root first because both buttons are
// wired to it by method name; LoginSignInView comes last because it needs the finished status
// label and sign-in button.
void BuildLogin() {
    ui::UIRoot* uiRoot = ui::UIRoot::Create("UI Root");
    GameObject* root = &uiRoot->gameObject();
    content::effects::AddUIRoot(*uiRoot);
    auto* login = root->AddComponent<LoginHelper>();

    // The art is drawn at 360 by 640 and shown at twice that size, so fine detail added to it will
    // look soft.
    Picture("Background", root, 0, 0, 720, 1280, "boot/meadow",
            [] { return content::art::DrawBackground(0, 360, 640); });
    Picture("Emblem", root, 0, 250, 360, 360, "boot/emblem", [] {
        return content::art::DrawLogoEmblem(360);
    })->SetDepth(1);
    Localize(Hero("Label_Title", root, 0, 30, "Combo Climb", 84), "Login_Title")->SetDepth(2);
    Term("Label_Tagline", root, 0, -60, "Login_Tagline", 30, look::kText, {.bold = true})
        ->SetDepth(2);

    GameObject* start =
        Button("Btn_Start", root, 0, -260, 420, 130, ButtonStyle::Primary,
               {.text = "START", .term = "Login_Start", .icon = Icon::Play, .size = 52},
               Call(login, std::string(login_names::kStartGame)));
    // The loop begins and ends at scale 1, so it repeats without a jump; at 0.7 the 420-wide
    // button peaks at 441.
    auto pulse = Clip("start_pulse", true);
    pulse->UniformScale("", {{0, 1, Ease::EaseInOut}, {0.7f, 1.05f, Ease::EaseInOut}, {1.4f, 1}});
    Animate(start, {pulse});

    // The bar spans x -320 to 320. The left-pivoted text starts at -290 and the button covers 100
    // to 300, leaving the status 390 units before they touch.
    Pill("SignIn_Bar", root, 0, -480, 640, 96, look::kPanel)->SetDepth(3);
    ui::UILabel* status = Label("Label_SignIn", root, -290, -480, "", 28, look::kText,
                                {.bold = true, .pivot = ui::Pivot::Left});
    status->SetDepth(4);
    GameObject* signIn = Button("Btn_SignIn", root, 200, -480, 200, 72, ButtonStyle::Secondary,
                                {.text = "Sign in", .term = "Login_SignIn", .size = 28},
                                Call(login, std::string(login_names::kSignIn)));
    signIn->GetComponent<ui::UIWidget>()->SetDepth(5);
    // Starts hidden, beside an empty status text, so the bar claims nothing about sign-in at
    // first.
    signIn->SetActive(false);

    auto* view = root->AddComponent<LoginSignInView>();
    view->StatusLabel = engine::Ref<ui::UILabel>(status);
    view->SignInButton = engine::Ref<GameObject>(signIn);
    UseUILayer(root);
}

// Constructing this static registers the builder under the scene's name; nothing here calls
// BuildLogin directly.
const content::SceneRegistration kScene(std::string(login_names::kScene), &BuildLogin);

}  // namespace
