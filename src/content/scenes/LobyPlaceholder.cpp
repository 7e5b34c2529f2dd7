// "Loby" until the lobby proper exists: the coins, the best height, a choice of a few
// characters and the start button that begins a run.
#include <string>

#include "content/ContentRegistry.h"
#include "content/art/BackgroundArt.h"
#include "content/art/CharacterArt.h"
#include "content/art/UiArt.h"
#include "content/kit/Kit.h"
#include "data/DataManager.h"
#include "data/ELobyCharacterType.h"
#include "data/HeightFormat.h"
#include "data/Util.h"
#include "engine/Camera.h"
#include "engine/PreferenceStore.h"
#include "engine/World.h"
#include "online/device/scPermission.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"

namespace {

using namespace content::kit;
using content::art::Icon;
using engine::Color;
using engine::GameObject;

// The for-sale characters offered here: one of each of five species.
constexpr ELobyCharacterType kChoices[] = {ELobyCharacterType::Cat_01, ELobyCharacterType::Dog,
                                           ELobyCharacterType::Pig, ELobyCharacterType::Frog,
                                           ELobyCharacterType::Chick};
// Taken from the array's own size, so a character added to kChoices joins Step's wrap-around and
// the loops in Start and Show without another edit.
constexpr int kChoiceCount = int(sizeof(kChoices) / sizeof(kChoices[0]));

// Keeps the choice as an index and redraws through Show whenever it moves. The button strings
// BuildLoby passes to Call are the names HandleEvent compares, so the two must be changed
// together.
class LobyPlaceholder : public engine::Behaviour {
public:
    // Parent of the portraits. Show finds each child by ToString of its type, so the children must
    // keep those names.
    engine::Ref<GameObject> portraits;
    engine::Ref<GameObject> nameLabel;
    // Index into kChoices, not the enum value that is stored in the preferences. Valid from 0 to
    // kChoiceCount - 1.
    int choice = 0;

    void Start() override {
        // An absent "SoundOnOff" reads as off in the run: a fresh install starts with sound.
        if (!engine::PlayerPrefs::HasKey("SoundOnOff")) Util::SetPrefsValueBool("SoundOnOff", true);
        // The preference holds the enum's integer. When it matches none of the offered characters,
        // choice stays 0 and the stored value is left alone until StartRun.
        int stored = Util::GetPrefsValueInt("InGameCharacterType");
        for (int i = 0; i < kChoiceCount; ++i) {
            if (int(kChoices[i]) == stored) choice = i;
        }
        // BuildLoby leaves the portraits hidden and the name empty, so this first call is what
        // makes the choice visible.
        Show();
    }
    // Adding kChoiceCount before the remainder keeps the result from going negative, because % in
    // C++ keeps the sign: from 0 with by = -1, (0 - 1 + 5) % 5 = 4, the last character. This holds
    // for steps down to -kChoiceCount.
    void Step(int by) {
        choice = (choice + by + kChoiceCount) % kChoiceCount;
        Show();
    }
    // The only place the choice is saved, so browsing with the arrows changes no preference. It is
    // written before the scene load is requested, under the same key Start reads.
    void StartRun() {
        Util::SetPrefsValueInt("InGameCharacterType", int(kChoices[choice]));
        engine::World::Get().LoadScene("SampleScene");
    }
    bool HandleEvent(std::string_view name) override {
        if (name == "Btn_Start")
            StartRun();
        else if (name == "Btn_Prev")
            Step(-1);
        else if (name == "Btn_Next")
            Step(1);
        else
            return false;
        // Reached only for a name that was acted on; an unknown one has already returned false.
        return true;
    }

private:
    void Show() {
        if (GameObject* p = portraits.Get()) {
            // Sets each portrait on or off rather than swapping two, so no record of the previous
            // choice is needed.
            for (int i = 0; i < kChoiceCount; ++i) {
                if (auto* t = p->transform().Find(ToString(kChoices[i])))
                    t->gameObject().SetActive(i == choice);
            }
        }
        if (auto* label = nameLabel ? nameLabel->GetComponent<ui::UILabel>() : nullptr) {
            label->SetText(DataManager::Instance()->GetUIName(kChoices[choice]));
        }
    }
};

void BuildLoby() {
    auto* camObject = GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->transform().SetPosition({0, 0, -10});
    auto* camera = camObject->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(6.4f);
    // Every layer except the UI one. The widgets get that layer at the end of BuildLoby, which
    // keeps this camera from drawing them.
    camera->SetCullingMask(~(1u << ui::kUILayer));
    camera->SetBackgroundColor(content::art::SkyBottomColor(0));
    GameObject::Create("Permission")->AddComponent<scPermission>();

    ui::UIRoot* uiRoot = ui::UIRoot::Create("UI Root");
    GameObject* root = &uiRoot->gameObject();
    Picture("Background", root, 0, 0, ui::UIRoot::kWidth, ui::UIRoot::kHeight, "loby/background",
            [] { return content::art::DrawBackground(0, 360, 640); })
        ->SetDepth(-10);
    auto* lobby = root->AddComponent<LobyPlaceholder>();

    Picture("Emblem", root, 0, 420, 240, 240, "ui/logo_emblem",
            [] { return content::art::DrawLogoEmblem(256); });
    Hero("Title", root, 0, 270, "Combo Climb", 76, Color::White(), 6);

    // Coins and best height.
    Panel("Stats", root, 0, 140, 560, 120);
    IconPicture("Icon_Coin", root, -220, 140, 60, Icon::Coin)->SetDepth(2);
    // The preference is read once, while the scene is built; nothing here refreshes the text
    // afterwards.
    auto* coins =
        Label("Label_Coin", root, -110, 140, std::to_string(Util::GetPrefsValueInt("Coin")), 40,
              look::kText, {.bold = true});
    coins->SetDepth(2);
    IconPicture("Icon_Best", root, 40, 140, 60, Icon::Trophy)->SetDepth(2);
    auto* best = Label("Label_Best", root, 150, 140,
                       HeightFormat::Text(Util::GetPrefsValueFloat("BestScore")), 40,
                       look::kText, {.bold = true});
    best->SetDepth(2);

    // The character choice.
    Panel("Choice", root, 0, -160, 560, 420);
    GameObject* portraits = Node("Portraits", root, 0, -130);
    for (ELobyCharacterType type : kChoices) {
        // Copied into an int that the drawing function captures by value and that also ends the
        // cache key, giving each character its own texture.
        int t = int(type);
        auto* pic = Picture(
            ToString(type), portraits, 0, 0, 260, 260, "loby/character/" + std::to_string(t),
            [t] { return content::art::DrawCharacter(t, content::art::CharacterPose::Idle, 256); },
            true);
        pic->SetDepth(2);
        pic->gameObject().SetActive(false);
    }
    lobby->portraits = engine::Ref<GameObject>(portraits);
    auto* name = Label("Label_Name", root, 0, -320, "", 34, look::kText, {.bold = true});
    name->SetDepth(2);
    lobby->nameLabel = engine::Ref<GameObject>(&name->gameObject());
    Button("Btn_Prev", root, -220, -130, 90, 120, ButtonStyle::Secondary, {.text = "<", .size = 54},
           Call(lobby, "Btn_Prev"));
    Button("Btn_Next", root, 220, -130, 90, 120, ButtonStyle::Secondary, {.text = ">", .size = 54},
           Call(lobby, "Btn_Next"));
    Button("Btn_Start", root, 0, -480, 420, 130, ButtonStyle::Primary,
           {.text = "PLAY", .term = "Loby_Play", .size = 56}, Call(lobby, "Btn_Start"));
    // Comes last because it reaches only what already hangs under the root; a widget added after
    // it would keep its old layer and show up in the main camera.
    root->SetLayerRecursively(ui::kUILayer);
}

const content::SceneRegistration kScene("Loby", &BuildLoby);

}  // namespace
