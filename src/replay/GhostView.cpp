#include "replay/GhostView.h"

#include <algorithm>

#include "data/HeightFormat.h"
#include "data/Util.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "run/MGameManager.h"
#include "run/Player.h"
#include "run/RunInput.h"
#include "ui/UICamera.h"
#include "ui/UILabel.h"
#include "ui/UITexture.h"

namespace replay {

namespace {

// The picture's height in world units (feet at the position).
constexpr float kBodyHeight = 1.1f;
constexpr float kNameAboveHead = 0.15f;
// Where the marker sits: under the run screen's counters at the top, above the bottom edge.
constexpr float kMarkerTop = 0.765f;
constexpr float kUnderCounters = 0.82f;  // the counters and the height cover the screen above
constexpr float kMarkerBottom = 0.07f;
constexpr float kMarkerSide = 0.2f;  // kept this far from the left and right edges
// A raced player's name sits on the play field's side of the marker (UI units).
constexpr float kNameBelow = 48;
// The walk's two steps alternate as the player's do.
constexpr int64_t kStepFrames = 11;

void SetActive(engine::GameObject* o, bool on) {
    if (o && o->ActiveSelf() != on) o->SetActive(on);
}

}  // namespace

void GhostView::Awake() {
    hook_ = engine::World::Get().AddHook(engine::FramePhase::EndStep,
                                         [self = engine::Ref<GhostView>(this)] {
                                             if (GhostView* view = self.Get()) view->AfterFrame();
                                         });
    hooked_ = true;
    Hide();
}

void GhostView::OnDestroy() {
    if (hooked_) engine::World::Get().RemoveHook(hook_);
    hooked_ = false;
}

void GhostView::NewRun() {
    markerFace_ = -1;
    // A run chosen to race (before this scene, or on its result screen) is raced from this
    // run on, retries too.
    if (auto chosen = Ghosts::TakeRace()) race_ = std::move(chosen);
    if (race_) {
        ghost_ = race_;
    } else if (RunInput::Playing()) {
        // A run played back (the check, the viewer) is not raced against the player's best.
        ghost_.reset();
    } else {
        ghost_ = Ghosts::Best();
    }
    if (ghost_) {
        engine::LogDebug("Ghost: racing " + (ghost_->name.empty() ? "the best run" : ghost_->name) +
                         " (" + std::to_string(ghost_->track.Frames()) + " frames)");
    }
}

void GhostView::Hide() {
    SetActive(body.Get(), false);
    SetActive(marker.Get(), false);
    SetActive(nameTag.Get(), false);
}

void GhostView::AfterFrame() {
    if (!RunInput::RunActive()) {
        runSeen_ = false;
        Hide();
        return;
    }
    const int64_t frame = RunInput::RunFrame();
    if (!runSeen_ || frame < lastFrame_) NewRun();
    runSeen_ = true;
    lastFrame_ = frame;

    std::optional<GhostPlace> place = ghost_ ? ghost_->track.At(frame) : std::nullopt;
    if (!place) {
        Hide();
        return;
    }
    Player* player = Player::InstanceIfExists();
    MGameManager* manager = MGameManager::InstanceIfExists();
    if (!camera_) camera_ = engine::Camera::Main();
    engine::Camera* camera = camera_.Get();
    engine::GameObject* ghostObject = body.Get();
    if (!player || !manager || !camera || !ghostObject) {
        Hide();
        return;
    }
    // Where it was on its column, on the player's column: both columns moved down as far as
    // their runs had climbed (and scrolled) by this frame.
    const float offset = place->shift - manager->ColumnShift;
    const engine::Vector3 at{place->x, place->y + offset, player->transform().Position().z + 0.01f};
    const engine::Vector3 feet = camera->WorldToViewportPoint(at);
    const engine::Vector3 head =
        camera->WorldToViewportPoint(at + engine::Vector3{0, kBodyHeight, 0});
    // Behind the run screen's counters at the top the ghost would hardly show: the marker
    // says where it is from there on.
    const bool above = feet.y > kUnderCounters;
    const bool below = head.y < 0.0f;
    if (above || below) {
        SetActive(ghostObject, false);
        SetActive(nameTag.Get(), false);
        ShowMarker(feet.x, above, place->height);
        return;
    }
    SetActive(marker.Get(), false);
    SetActive(ghostObject, true);
    ghostObject->transform().SetPosition(at);
    ShowNameTag(*camera, at);
    if (auto* sprite = ghostObject->GetComponent<engine::SpriteRenderer>()) {
        Pose pose =
            place->rising ? Pose::Jump : ((frame / kStepFrames) % 2 == 0 ? Pose::Run1 : Pose::Run2);
        if (picture) sprite->SetTexture(picture(ghost_->track.Character(), pose));
        sprite->SetFlipX(!place->facingRight);
        engine::Color c = sprite->GetColor();
        c.a = alpha;
        sprite->SetColor(c);
    }
}

void GhostView::ShowNameTag(engine::Camera& camera, const engine::Vector3& feet) {
    engine::GameObject* tag = nameTag.Get();
    if (!tag) return;
    if (!uiCamera_) uiCamera_ = ui::UICamera::MainCamera();
    engine::Camera* ui = uiCamera_.Get();
    const bool show = ui && !ghost_->name.empty();
    SetActive(tag, show);
    if (!show) return;
    if (!nameLabel_) {
        auto* o = Util::FindChild(tag, "Label_Name");
        nameLabel_ = o ? o->GetComponent<ui::UILabel>() : nullptr;
    }
    if (ui::UILabel* label = nameLabel_.Get(); label && label->Text() != ghost_->name)
        label->SetText(ghost_->name);
    engine::Vector3 head =
        camera.WorldToViewportPoint(feet + engine::Vector3{0, kBodyHeight + kNameAboveHead, 0});
    engine::Vector3 p = ui->ViewportToWorldPoint(head);
    p.z = tag->transform().Position().z;
    tag->transform().SetPosition(p);
}

void GhostView::ShowMarker(float viewportX, bool above, float height) {
    engine::GameObject* m = marker.Get();
    if (!uiCamera_) uiCamera_ = ui::UICamera::MainCamera();
    engine::Camera* ui = uiCamera_.Get();
    if (!m || !ui) return;
    if (!parts_.height) {
        parts_.up = Util::FindChild(m, "Arrow_Up");
        parts_.down = Util::FindChild(m, "Arrow_Down");
        auto* name = Util::FindChild(m, "Label_Name");
        parts_.name = name ? name->GetComponent<ui::UILabel>() : nullptr;
        auto* height = Util::FindChild(m, "Label_Height");
        parts_.height = height ? height->GetComponent<ui::UILabel>() : nullptr;
        auto* face = Util::FindChild(m, "Face");
        parts_.face = face ? face->GetComponent<ui::UITexture>() : nullptr;
    }
    SetActive(m, true);
    const float x = std::clamp(viewportX, kMarkerSide, 1.0f - kMarkerSide);
    engine::Vector3 p = ui->ViewportToWorldPoint({x, above ? kMarkerTop : kMarkerBottom, 0});
    p.z = m->transform().Position().z;
    m->transform().SetPosition(p);
    SetActive(parts_.up.Get(), above);
    SetActive(parts_.down.Get(), !above);
    const int character = ghost_->track.Character();
    if (markerFace_ != character && picture) {
        markerFace_ = character;
        if (ui::UITexture* face = parts_.face.Get())
            face->SetMainTexture(picture(character, Pose::Face));
    }
    std::string text = HeightFormat::Text(height);
    if (text != markerText_) {
        markerText_ = text;
        if (ui::UILabel* label = parts_.height.Get()) label->SetText(text);
    }
    if (ui::UILabel* label = parts_.name.Get()) {
        engine::GameObject& o = label->gameObject();
        SetActive(&o, !ghost_->name.empty());
        o.transform().SetLocalPosition({0, above ? -kNameBelow : kNameBelow, 0});
        if (label->Text() != ghost_->name) label->SetText(ghost_->name);
    }
}

}  // namespace replay
