#include "content/runscreen/ShareButton.h"

#include "content/kit/Notice.h"
#include "content/kit/Toast.h"
#include "engine/Ref.h"
#include "online/device/scPermission.h"
#include "platform/device/DeviceServices.h"
#include "run/UIManager.h"
#include "ui/UIRoot.h"

namespace content::runscreen {

namespace {

void Capture(UIManager& screen) {
    // UIManager's capture, whose result its handler does not report. It says what happened:
    // saved and opened, saved only (nothing could open it), or not saved.
    bool opened = false;
    bool saved = screen.RenderToTexture(int(ui::UIRoot::kWidth), int(ui::UIRoot::kHeight), &opened);
    kit::Toast::ShowTerm(!saved   ? "Toast_ShareFailed"
                         : opened ? "Toast_ShareReady"
                                  : "Toast_ShareSaved");
}

}  // namespace

void Share(UIManager& screen) {
    if (platform::device::Services().HasPermission(scPermission::kWriteExternalStorage)) {
        Capture(screen);
        return;
    }
    engine::Ref<UIManager> ref(&screen);
    kit::Notice::ShowTerms("Share_ExplainTitle", "Share_ExplainBody", [ref] {
        UIManager* s = ref.Get();
        if (!s) return;
        s->DoCaptureScreenPermission();  // asks; a desktop grants at once
        if (platform::device::Services().HasPermission(scPermission::kWriteExternalStorage))
            Capture(*s);
    });
}

}  // namespace content::runscreen
