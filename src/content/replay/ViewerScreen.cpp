/*
 * Builds the bar, tags and end card laid over a watched run and keeps them in step with the
 * viewer. Control goes one way: a click only calls the ReplayViewer, and ViewerControls reads the
 * viewer's state back in LateUpdate and changes what is shown. A state changed by other means than
 * these buttons therefore shows correctly too. BuildViewerScreen creates the component first, and
 * the two builders then store in it the objects it has to switch. Clicks and updates reach the
 * viewer through a Ref and do nothing once it is gone.
 */
#include "content/replay/ViewerScreen.h"

#include <array>
#include <string>

#include "content/kit/Kit.h"
#include "content/replay/Watch.h"
#include "data/HeightFormat.h"
#include "engine/Behaviour.h"
#include "replay/ReplayViewer.h"
#include "ui/UICamera.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"

namespace content::replay {

using namespace content::kit;
using content::art::Icon;
using engine::Color;
using engine::GameObject;
using engine::Ref;
using ::replay::ReplayViewer;

namespace {

constexpr int kControlsDepth = 60;  // over the run screen and its popups
// The index here is also the index into ViewerControls::speeds, whose size of 3 and the loop in
// BuildBar must change along with this list.
constexpr int kSpeeds[3] = {1, 2, 4};
constexpr float kBarY = -575;

// Keeps the controls in step with the viewer: which of pause and resume shows, which speed is
// lit, and the end card once the run is over.
class ViewerControls : public engine::Behaviour {
public:
    Ref<ReplayViewer> viewer;
    Ref<GameObject> pause, resume, pausedTag, endCard;
    ui::UILabel* endHeight = nullptr;  // under endCard, which lives as long as this
    std::array<Ref<GameObject>, 3> speeds;

    void LateUpdate() override {
        ReplayViewer* v = viewer.Get();
        if (!v) return;
        // Pause must be active exactly when the viewer is not paused, so equal values mean it is
        // wrong; the two checks below test the opposite way. SetActive is called only on a
        // difference, not every frame.
        if (pause && pause->ActiveSelf() == v->Paused()) pause->SetActive(!v->Paused());
        if (resume && resume->ActiveSelf() != v->Paused()) resume->SetActive(v->Paused());
        if (pausedTag && pausedTag->ActiveSelf() != v->Paused()) pausedTag->SetActive(v->Paused());
        if (shownSpeed_ != v->Speed()) {
            shownSpeed_ = v->Speed();
            for (size_t i = 0; i < speeds.size(); ++i) {
                // A speed that is not in kSpeeds lights none of the buttons.
                SetButtonStyle(speeds[i].Get(), kSpeeds[i] == shownSpeed_ ? ButtonStyle::Primary
                                                                          : ButtonStyle::Secondary);
            }
        }
        // The flag lets this run one time instead of on every frame after the end. The height is
        // written before the card is activated, so the "0M" it was built with does not show.
        if (v->Finished() && !endShown_ && endCard) {
            endShown_ = true;
            if (endHeight) endHeight->SetText(HeightFormat::Text(v->Watched().summary.height));
            endCard->SetActive(true);
        }
    }

private:
    // Zero is not one of kSpeeds, so the first update at x1 already differs from it and lights the
    // x1 button; all three are built unlit.
    int shownSpeed_ = 0;
    bool endShown_ = false;
};

// Takes a plain function pointer, which only a lambda without captures converts to. The speed
// buttons have to carry their speed, so they write out the same check themselves.
Click OnViewer(const Ref<ReplayViewer>& viewer, void (*act)(ReplayViewer&)) {
    return [viewer, act] {
        if (ReplayViewer* v = viewer.Get()) act(*v);
    };
}

void BuildBar(ViewerControls& c, GameObject* root, const Ref<ReplayViewer>& viewer) {
    GameObject* bar = Node("ReplayBar", root, 0, kBarY);
    Panel("Plate", bar, 0, 0, 680, 112);
    Button("Btn_ReplayBack", bar, -236, 0, 184, 80, ButtonStyle::Plain,
           {.text = "Back", .term = "Replay_Back", .icon = Icon::ArrowLeft, .size = 28},
           OnViewer(viewer, [](ReplayViewer& v) { v.Leave(); }));
    GameObject* pause =
        IconButton("Btn_ReplayPause", bar, -66, 0, 84, Icon::Pause, ButtonStyle::Primary, {},
                   OnViewer(viewer, [](ReplayViewer& v) { v.SetPaused(true); }));
    GameObject* resume =
        IconButton("Btn_ReplayResume", bar, -66, 0, 84, Icon::Play, ButtonStyle::Primary, {},
                   OnViewer(viewer, [](ReplayViewer& v) { v.SetPaused(false); }));
    // Both buttons occupy the same spot, so one has to be hidden from the start; LateUpdate swaps
    // them afterwards.
    resume->SetActive(false);
    c.pause = Ref<GameObject>(pause);
    c.resume = Ref<GameObject>(resume);
    for (size_t i = 0; i < 3; ++i) {
        int speed = kSpeeds[i];
        std::string text = "x" + std::to_string(speed);
        // Centres fall at 70, 166 and 262. A width of 86 at steps of 96 leaves gaps of 10, and the
        // last button ends at 305, inside the plate's edge at 340.
        GameObject* b =
            Button("Btn_ReplaySpeed" + std::to_string(speed), bar, 70 + 96 * float(i), 0, 86, 72,
                   ButtonStyle::Secondary, {.text = text, .size = 32}, [viewer, speed] {
                       if (ReplayViewer* v = viewer.Get()) v->SetSpeed(speed);
                   });
        c.speeds[i] = Ref<GameObject>(b);
    }
    // The tag over the bar: this is a replay, not a run to play.
    GameObject* tag = Node("ReplayTag", root, -220, kBarY + 84);
    Pill("Pill", tag, 0, 0, 210, 48, look::kPrimary)->SetOutline(3, Color::White());
    IconPicture("Icon", tag, -70, 0, 34, Icon::Video)->SetDepth(2);
    Term("Label", tag, 18, 0, "Replay_Tag", 26, Color::White(), {.bold = true})->SetDepth(2);
    // Paused: said in words beside the tag, not only by the button's icon.
    GameObject* paused = Node("ReplayPaused", root, 10, kBarY + 84);
    Pill("Pill", paused, 0, 0, 190, 48, look::kToast);
    IconPicture("Icon", paused, -62, 0, 30, Icon::Pause)->SetDepth(2);
    Term("Label", paused, 16, 0, "Run_Paused", 26, Color::White(), {.bold = true})->SetDepth(2);
    paused->SetActive(false);
    c.pausedTag = Ref<GameObject>(paused);
}

void BuildEndCard(ViewerControls& c, GameObject* root, const Ref<ReplayViewer>& viewer) {
    // One depth above the controls, so the card covers the bar.
    Popup* popup = Popup::Create("ReplayEnd", root, kControlsDepth + 1, look::kShadeAlpha);
    // Going back here leaves the replay, as the card's own Back button does; it does not just
    // uncover the finished run.
    popup->CloseOnBack(OnViewer(viewer, [](ReplayViewer& v) { v.Leave(); }));
    GameObject* card = popup->Content();
    Panel("Panel", card, 0, 40, 560, 520);
    Term("Title", card, 0, 240, "Replay_Over", look::kTitleSize, look::kPrimary, {.bold = true});
    c.endHeight = Hero("Label_ReplayHeight", card, 0, 140, "0M", 88);
    Button("Btn_ReplayAgain", card, 0, 10, 420, 104, ButtonStyle::Primary,
           {.text = "Watch again", .term = "Replay_Again", .icon = Icon::Retry, .size = 36},
           OnViewer(viewer, [](ReplayViewer& v) { v.WatchAgain(); }));
    Button("Btn_ReplayEndBack", card, 0, -115, 420, 96, ButtonStyle::Secondary,
           {.text = "Back", .term = "Replay_Back", .icon = Icon::ArrowLeft, .size = 34},
           OnViewer(viewer, [](ReplayViewer& v) { v.Leave(); }));
    popup->gameObject().SetActive(false);
    // Refers to the whole popup, the same object hidden above, and not to its content, so one
    // SetActive in LateUpdate brings everything up.
    c.endCard = Ref<GameObject>(&popup->gameObject());
}

}  // namespace

GameObject* BuildViewerScreen(ReplayViewer& viewer, GameObject* uiRoot) {
    GameObject* root = Node("ReplayControls", uiRoot);
    root->AddComponent<ui::UIPanel>()->SetDepth(kControlsDepth);
    // Paused, the run stands still while these and the UI camera that clicks them go on.
    root->SetRunsWhileHeld(true);
    // A UI root without such a camera is accepted, and the controls are still built.
    if (auto* camera = uiRoot->GetComponentInChildren<ui::UICamera>(true))
        camera->gameObject().SetRunsWhileHeld(true);
    // Sits on the root, which stays active, because it has to keep running to switch on the resume
    // button, the paused tag and the end card while those are inactive.
    auto* controls = root->AddComponent<ViewerControls>();
    Ref<ReplayViewer> ref(&viewer);
    controls->viewer = ref;
    BuildBar(*controls, root, ref);
    BuildEndCard(*controls, root, ref);
    UseUILayer(root);
    return root;
}

}  // namespace content::replay
