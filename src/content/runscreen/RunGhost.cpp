#include "content/runscreen/RunGhost.h"

#include <utility>

#include "content/art/CharacterArt.h"
#include "content/kit/Kit.h"
#include "content/run/RunArt.h"
#include "replay/GhostView.h"
#include "ui/UIPanel.h"
#include "ui/UITexture.h"

namespace content::runscreen {

using namespace content::kit;
using content::art::CharacterPose;
using engine::Color;
using engine::GameObject;
using engine::Ref;

namespace {

constexpr float kCharacterSize = 1.1f;  // as the player's pictures
// Behind the player's character (20), in front of the column.
constexpr int kGhostSortingOrder = 19;
// A pale tint, so the ghost never reads as a second player.
constexpr Color kGhostTint = Color(0.72f, 0.86f, 1.0f, 1.0f);

GameObject* BuildMarker(GameObject* uiRoot) {
    GameObject* marker = Node("Ghost_Marker", uiRoot);
    // Over the run's effects, under its counters and popups.
    marker->AddComponent<ui::UIPanel>()->SetDepth(7);
    Pill("Back", marker, 0, 0, 250, 62);
    // Whose it is (the ghost's character, as pale as the ghost), which way, how high.
    // The face's picture comes with the raced run.
    auto* face = Node("Face", marker, -88, 2)->AddComponent<ui::UITexture>();
    face->SetSize(58, 58);
    face->SetColor(kGhostTint.WithAlpha(0.9f));
    face->SetDepth(1);
    for (auto [name, angle] : {std::pair{"Arrow_Up", 90.0f}, std::pair{"Arrow_Down", -90.0f}}) {
        ui::UITexture* arrow =
            IconPicture(name, marker, -40, 0, 34, content::art::Icon::ArrowRight);
        arrow->gameObject().transform().SetLocalEulerAngles({0, 0, angle});
        arrow->SetDepth(1);
    }
    auto* height = Hero("Label_Height", marker, 44, 0, "0.00M", 30, Color::White(), 3);
    height->SetDepth(2);
    // A raced player's name: under the marker at the top, over it at the bottom.
    auto* name = Hero("Label_Name", marker, 0, -48, "", 24, Color::Hex(0xFFF3C4), 3);
    name->SetDepth(2);
    name->gameObject().SetActive(false);
    UseUILayer(marker);
    marker->SetActive(false);
    return marker;
}

// A raced player's name over the ghost's head.
GameObject* BuildNameTag(GameObject* uiRoot) {
    GameObject* tag = Node("Ghost_Name", uiRoot);
    tag->AddComponent<ui::UIPanel>()->SetDepth(7);
    Hero("Label_Name", tag, 0, 0, "", 24, Color::Hex(0xFFF3C4), 3)->SetAlpha(0.9f);
    UseUILayer(tag);
    tag->SetActive(false);
    return tag;
}

}  // namespace

GameObject* BuildRunGhost(GameObject* uiRoot) {
    GameObject* ghost = GameObject::Create("Ghost");
    GameObject* body = GameObject::Create("Ghost_Body", ghost);
    auto* sprite = body->AddComponent<content::run::LazySpriteRenderer>();
    sprite->SetSize({kCharacterSize, kCharacterSize});
    sprite->SetPivot({0.5f, 0.05f});
    sprite->SetSortingOrder(kGhostSortingOrder);
    sprite->SetColor(kGhostTint);
    body->SetActive(false);

    auto* view = ghost->AddComponent<replay::GhostView>();
    view->body = Ref<GameObject>(body);
    view->marker = Ref<GameObject>(BuildMarker(uiRoot));
    view->nameTag = Ref<GameObject>(BuildNameTag(uiRoot));
    view->picture = [](int character, replay::GhostView::Pose pose) {
        using Pose = replay::GhostView::Pose;
        if (pose == Pose::Face) {
            // A UI picture: drawn now (the world's sprites draw theirs when first rendered).
            engine::TexturePtr face =
                content::run::CharacterPicture(character, CharacterPose::Idle);
            EnsureDrawn(face);
            return face;
        }
        CharacterPose p = pose == Pose::Jump   ? CharacterPose::JumpStretch
                          : pose == Pose::Run2 ? CharacterPose::Run2
                                               : CharacterPose::Run1;
        return content::run::CharacterPicture(character, p);
    };
    return ghost;
}

}  // namespace content::runscreen
