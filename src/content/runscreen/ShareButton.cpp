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
    // UIManager's capture, whose result its handler does not report.
    bool saved = screen.RenderToTexture(int(ui::UIRoot::kWidth), int(ui::UIRoot::kHeight));
    kit::Toast::ShowTerm(saved ? "Toast_ShareReady" : "Toast_ShareFailed");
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
