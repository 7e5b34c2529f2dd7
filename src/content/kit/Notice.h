#pragma once
#include <string>
#include <string_view>

#include "content/kit/Node.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace content::kit {

class Popup;

// A message the player must acknowledge: a shaded window over everything with a title, a
// few lines of text and an OK button ("Btn_NoticeOK"). Notices queue: one shows at a time and
// the next appears when it is closed.
class Notice : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "Notice";
    static constexpr const char* kOkButton = "Btn_NoticeOK";
    // Texts already in the player's language; onClosed runs when OK (or back) closes it.
    static Notice* Show(std::string title, std::string body, Click onClosed = {});
    static Notice* ShowTerms(std::string_view titleTerm, std::string_view bodyTerm,
                             Click onClosed = {});
    // The notice on screen (null when none).
    static Notice* Current();

    std::string Title() const;
    std::string Body() const;
    // As if OK were pressed.
    void Close();

private:
    static Notice* Instance();
    void Present(std::string title, std::string body, Click onClosed);
    void Closed();

    struct Pending {
        std::string title, body;
        Click onClosed;
    };
    std::vector<Pending> queue_;
    Click onClosed_;
    engine::Ref<Popup> popup_;
};

}  // namespace content::kit
