/*
 * Reduces the game-services manager to one of three states on each update, then derives both the
 * label text and the button's visibility from that single answer.
 */
#include "lobby/LoginSignInView.h"

#include <string>

#include "online/GPGSMng.h"
#include "ui/Localization.h"
#include "ui/UILabel.h"

LoginSignInView::State LoginSignInView::CurrentState() {
    // Tested before GetInstance is called: with no manager the line simply reads as signed out.
    if (!GPGSMng::HasInstance()) return State::SignedOut;
    const GPGSMng& services = GPGSMng::GetInstance();
    if (services.IsSigningIn()) return State::SigningIn;
    // The name decides, but only once no sign-in is running.
    return services.GetNameGPGS().empty() ? State::SignedOut : State::SignedIn;
}

void LoginSignInView::Update() {
    State state = CurrentState();
    if (ui::UILabel* label = StatusLabel.Get()) {
        std::string text;
        switch (state) {
            case State::SigningIn:
                text = ui::Localization::Get("Login_SigningIn");
                break;
            case State::SignedIn:
                text = ui::Localization::Get("Login_SignedInAs") + " " +
                       GPGSMng::GetInstance().GetNameGPGS();
                break;
            case State::SignedOut:
                text = ui::Localization::Get("Login_NotSignedIn");
                break;
        }
        // Written only on a difference, so an unchanged frame leaves the label alone.
        if (label->Text() != text) label->SetText(text);
    }
    if (engine::GameObject* button = SignInButton.Get()) {
        bool shown = state == State::SignedOut;
        if (button->ActiveSelf() != shown) button->SetActive(shown);
    }
}
