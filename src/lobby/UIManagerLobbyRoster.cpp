// The lobby's character list: building it, centring and the got-character popup.
#include <algorithm>

#include "data/DataManager.h"
#include "data/Util.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "lobby/ListCharacter.h"
#include "lobby/LobbyText.h"
#include "lobby/LobyNames.h"
#include "lobby/UIManagerLobby.h"
#include "lobby/UITextureCharacter.h"
#include "ui/UIButton.h"
#include "ui/UICenterOnChild.h"
#include "ui/UIGrid.h"
#include "ui/UISprite.h"

namespace names = loby_names;

namespace {

// Null when the scroll reference is empty or holds no grid, so callers check the result before
// they use it.
engine::GameObject* Grid(const engine::Ref<engine::GameObject>& scroll) {
    engine::Transform* grid = scroll ? scroll->transform().Find(names::kGrid) : nullptr;
    return grid ? &grid->gameObject() : nullptr;
}

engine::GameObject* DirectChild(engine::GameObject* o, std::string_view name) {
    engine::Transform* t = o ? o->transform().Find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

// The scene is looked up by a name built from the character's enum text, so a renamed enum text
// needs a scene renamed to match.
engine::GameObject* PreviewScene(engine::GameObject* scenes, ELobyCharacterType type) {
    return Util::FindChild(scenes, names::PreviewScene(ToString(type)));
}

// The model of a preview scene: its first child.
engine::Animator* PreviewAnimator(engine::GameObject* scene) {
    // A missing scene or one without children gives null, which Replay accepts, so a character
    // without a model simply plays no preview animation.
    if (!scene || scene->Children().empty()) return nullptr;
    return scene->Children().front()->GetComponent<engine::Animator>();
}

void Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// The reset has to come before Play; the other way round it would undo the state that was just
// started.
void Replay(engine::Animator* animator, std::string_view state) {
    if (!animator) return;
    animator->Rebind();
    animator->Play(state);
}

}  // namespace

// Adds one entry per character in enum order, from 0 to kCharacterCount - 1. Nothing is removed
// first, so a second call on the same grid would add a second set of entries.
void UIManagerLobby::MakeListCharacter() {
    engine::GameObject* grid = Grid(ChracterScroll);
    if (!grid) return;
    auto last = ELobyCharacterType(Util::GetPrefsValueInt("InGameCharacterType"));
    std::string_view lastName = ToString(last);
    for (int i = 0; i < kCharacterCount; ++i) {
        auto type = ELobyCharacterType(i);
        engine::GameObject* entry = engine::Instantiate("UIPrefab/List_Character", grid);
        // A prefab that can't be created costs only its own character; the loop goes on with the
        // others.
        if (!entry) continue;
        entry->transform().SetLocalScale({0.8f, 0.8f, 0.8f});
        entry->SetName(std::string("List_") + std::string(ToString(type)));
        // The type stored here is what EntryOf, ScrollBy and CenterChanged go by later; the
        // object's name plays no part in those.
        if (auto* list = entry->GetComponent<ListCharacter>()) list->SetLobyCharacterType(type);
        // This only remembers the entry of the stored character; no scrolling happens here.
        if (ToString(type) == lastName) Center = engine::Ref<engine::GameObject>(entry);
        // The table's display name is also the key of its translations.
        lobby_text::SetTerm(DirectChild(entry, names::kEntryName),
                            DataManager::Instance()->GetUIName(type));
    }
    // Laid out once after the loop, when all entries are in the grid.
    if (auto* layout = grid->GetComponent<ui::UIGrid>()) layout->Reposition();
}

// Null when nothing is centred or the centred object carries no ListCharacter. ScrollBy and
// RefreshCenterInfo both rely on that null.
ListCharacter* UIManagerLobby::CenteredEntry() const {
    return CurrentCenter ? CurrentCenter->GetComponent<ListCharacter>() : nullptr;
}

// Walks the grid's children and compares types; children without a ListCharacter are passed over.
// The returned pointer is borrowed from the grid, which keeps the child.
engine::GameObject* UIManagerLobby::EntryOf(ELobyCharacterType type) const {
    engine::GameObject* grid = Grid(ChracterScroll);
    if (!grid) return nullptr;
    for (const auto& child : grid->Children()) {
        auto* entry = child->GetComponent<ListCharacter>();
        if (entry && entry->LobyCharacterType() == type) return child.get();
    }
    return nullptr;
}

// Hands the scrolling to the grid's UICenterOnChild and does not touch CurrentCenter itself;
// CenterChanged is where that is updated. A null entry is ignored, so the result of EntryOf can be
// passed straight in.
void UIManagerLobby::CenterOn(engine::GameObject* entry, bool instant) {
    engine::GameObject* grid = Grid(ChracterScroll);
    auto* centre = grid ? grid->GetComponent<ui::UICenterOnChild>() : nullptr;
    if (!centre || !entry) return;
    centre->CenterOn(&entry->transform(), instant);
}

// Negative values move towards the first character. With nothing centred the count starts at 0, so
// ScrollBy(1) goes to the character with number 1.
void UIManagerLobby::ScrollBy(int entries) {
    ListCharacter* current = CenteredEntry();
    int at = current ? int(current->LobyCharacterType()) : 0;
    // Clamped, not wrapped: from character 2, a step of -5 gives -3 and ends at 0, and a step past
    // the last character stays on the last.
    int next = std::clamp(at + entries, 0, kCharacterCount - 1);
    CenterOn(EntryOf(ELobyCharacterType(next)), false);
}

void UIManagerLobby::CenterChanged(engine::GameObject* centered) {
    // A repeated report of the same entry must stop here, or its selection animation would start
    // over each time.
    if (!centered || centered == CurrentCenter.Get()) return;
    engine::GameObject* scenes = engine::World::Get().Find(names::kPreviewScenes);
    // The old entry is put to rest while CurrentCenter still refers to it; after the assignment
    // below it could no longer be found.
    if (engine::GameObject* previous = CurrentCenter.Get()) {
        Show(DirectChild(previous, names::kEntryArrow), false);
        if (auto* animator = previous->GetComponent<engine::Animator>())
            animator->Play("Lobby_NoneSelect_ANI");
        if (auto* entry = previous->GetComponent<ListCharacter>())
            Replay(PreviewAnimator(PreviewScene(scenes, entry->LobyCharacterType())), "Idle");
    }
    // Must be set before RefreshCenterInfo at the end, which reads the entry through
    // CurrentCenter.
    CurrentCenter = engine::Ref<engine::GameObject>(centered);
    // The reset puts the entry back in its first pose (place and arrow included), so the arrow
    // is shown after it and the grid lays the entry out again before the frame is drawn.
    Replay(centered->GetComponent<engine::Animator>(), "Lobby_Select_ANI");
    Show(DirectChild(centered, names::kEntryArrow), true);
    if (auto* layout =
            Grid(ChracterScroll) ? Grid(ChracterScroll)->GetComponent<ui::UIGrid>() : nullptr)
        layout->SetRepositionNow();
    if (auto* entry = centered->GetComponent<ListCharacter>())
        Replay(PreviewAnimator(PreviewScene(scenes, entry->LobyCharacterType())), "Loby");
    RefreshCenterInfo();
}

// Fills the popup, shows it and records the character as owned.
void UIManagerLobby::ShowGetCharacter(ELobyCharacterType type) {
    if (engine::GameObject* popup = GetCharacterPopUp.Get()) {
        if (engine::GameObject* view = Util::FindChild(popup, names::kGotCharacterView)) {
            if (auto* texture = view->GetComponent<UITextureCharacter>())
                texture->SetLobyCharacterType(type);
            // The popup's texture shows the live preview, so the character's preview scene has to
            // be active for it.
            Show(PreviewScene(engine::World::Get().Find(names::kPreviewScenes), type), true);
            BlockListCharacterUpdateRenderScene = true;
        }
        lobby_text::SetTerm(Util::FindChild(popup, names::kGotCharacterName),
                            DataManager::Instance()->GetUIName(type));
        // Shown only after picture and name are set, so the previous character is not seen, and
        // animated only once it is active.
        popup->SetActive(true);
        Replay(popup->GetComponent<engine::Animator>(), "Got_Character");
    }
    // Outside the popup branch on purpose of ownership: the character is recorded even when there
    // is no popup to show.
    Util::SetPrefsValueInt(ListCharacter::OwnedKey(type), 1);
}

// Both flags are cleared even if the popup reference is empty, so a missing popup can't leave them
// set.
void UIManagerLobby::CloseGetCharacterPopUp() {
    Show(GetCharacterPopUp.Get(), false);
    bLockOpenBox = false;
    BlockListCharacterUpdateRenderScene = false;
}

// Runs after a new entry is centred and after an upgrade is bought, since both change the levels
// shown. With nothing centred the old texts stay.
void UIManagerLobby::RefreshCenterInfo() {
    ListCharacter* entry = CenteredEntry();
    if (!entry) return;
    ELobyCharacterType type = entry->LobyCharacterType();
    DataManager* data = DataManager::Instance();
    lobby_text::SetTerm(Find(names::kCenterName), data->GetUIName(type));
    // The jump level goes through Format; the move-speed level then replaces the "{1}" still in
    // the text. A translation without "{1}" is shown without the second number.
    std::string levels = lobby_text::Format(
        "Loby_Levels", std::to_string(data->GetStateValue(EPlayerState::JumpUpSpeed, type)));
    if (auto at = levels.find("{1}"); at != std::string::npos)
        levels.replace(at, 3, std::to_string(data->GetStateValue(EPlayerState::MoveSpeed, type)));
    lobby_text::SetText(Find(names::kCenterLevels), levels);
    // The start button greys out for a character the player does not have yet. The dimming is
    // the button's own normal colour, so the colour it returns to after a tap stays dimmed.
    if (engine::GameObject* start = Find(names::kStartButton)) {
        // An owned character gives alpha 1.0, any other 0.55. The sprite is dimmed directly only
        // when the object has no UIButton.
        const float alpha = entry->HasCharacter() ? 1.0f : 0.55f;
        if (auto* button = start->GetComponent<ui::UIButton>())
            button->SetDefaultColor(button->DefaultColor().WithAlpha(alpha));
        else if (auto* sprite = start->GetComponent<ui::UISprite>())
            sprite->SetAlpha(alpha);
    }
}
