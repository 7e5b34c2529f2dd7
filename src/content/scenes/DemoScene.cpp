// "Demo": a first scene that shows the engine layer at work — a cross-fading background quad,
// block and character sprites, a keyframed animation with an event, a coroutine, text in four
// scripts with outline and shadow, a second (UI) camera, a render-texture preview and sounds.
// Tap (or press space) to make the character hop.
#include <cmath>
#include <memory>
#include <string>

#include "content/ContentRegistry.h"
#include "content/art/BackgroundArt.h"
#include "content/art/BlockArt.h"
#include "content/art/CharacterArt.h"
#include "content/audio/SoundBank.h"
#include "content/kit/LazyTexture.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

namespace {

using namespace engine;

// Layers are plain indices for SetLayer but bit positions in a culling mask: layer 5 is the bit
// 32, layer 8 the bit 256.
constexpr int kUiLayer = 5;
constexpr int kPreviewLayer = 8;
// 100 pixels of the reference screen per world unit: an orthographic size of 6.4.
constexpr float kOrthoSize = 6.4f;

using content::kit::CachedTexture;

// Runs make only when Resources has no clip under this name, then stores the result there. The
// name alone decides: a second caller with the same name and another make gets the first clip.
AudioClipPtr CachedClip(const std::string& name, const std::function<AudioClip()>& make) {
    if (auto c = Resources::GetClip(name)) return c;
    auto c = std::make_shared<const AudioClip>(make());
    Resources::AddClip(name, c);
    return c;
}

// Fades the background quad from one theme to the next every few seconds.
class DemoBackground : public Behaviour {
public:
    void Start() override { StartCoroutine(Cycle()); }

private:
    // The material mixes two textures: _Alpha 1 shows _MainTex, 0 shows _BlendTex. A theme rests
    // for 2 seconds and fades for 1.5, so a round takes about 3.5 seconds per theme. The loop has
    // no end and relies on its co_awaits to hand control back to the frame.
    Coroutine Cycle() {
        int theme = 0;
        // Needs the renderer on the object before Start; BuildDemo adds the quad first. The
        // reference is kept across the waits, so the renderer has to live as long as the
        // coroutine.
        auto& material = GetComponent<MeshRenderer>()->GetMaterial();
        while (true) {
            co_await WaitForSeconds{2.0f};
            int next = (theme + 1) % content::art::kThemeCount;
            material.SetTexture("_BlendTex", Theme(next));
            // Dividing by 1.5 makes t run from 0 to 1 in 1.5 seconds at any frame rate: at 60
            // frames a second it grows by about 0.011 a frame, some 90 frames in all.
            for (float t = 0; t < 1; t += Time::DeltaTime() / 1.5f) {
                material.SetFloat("_Alpha", 1 - t);
                co_await NextFrame{};
            }
            // The faded-in theme becomes the main texture and _Alpha returns to 1 with no wait in
            // between, so no frame shows one change without the other.
            theme = next;
            material.SetTexture("_MainTex", Theme(theme));
            material.SetFloat("_Alpha", 1);
        }
    }
    static TexturePtr Theme(int i) {
        // Theme 0 has the same cache name and drawing size as the texture BuildDemo puts on the
        // quad at the start.
        return CachedTexture("Demo/Background" + std::to_string(i),
                             [i] { return content::art::DrawBackground(i, 360, 640); });
    }
};

// Walks the character between the walls and hops on a tap.
class DemoWalker : public Behaviour {
public:
    Ref<TextRenderer> counter;
    float speed = 1.6f;

    void Update() override {
        Vector3 p = transform().LocalPosition();
        p.x += speed * Time::DeltaTime();
        if (std::fabs(p.x) > 2.8f) {
            // Put back exactly on the limit, the character does not count as outside in the next
            // frame, so the speed turns once per wall: 2.81 becomes 2.8 and 1.6 becomes -1.6.
            p.x = std::copysign(2.8f, p.x);
            speed = -speed;
            if (auto* s = GetComponent<SpriteRenderer>()) s->SetFlipX(speed < 0);
        }
        if (Input::GetMouseButtonDown(0) || Input::GetKeyDown("space")) Hop();
        // vy_ goes on falling while the character stands. The max below holds the height at
        // kGround, and Hop replaces vy_ instead of adding to it, so the time spent standing does
        // not weaken a hop.
        vy_ -= 20 * Time::DeltaTime();
        p.y = std::max(kGround, p.y + vy_ * Time::DeltaTime());
        transform().SetLocalPosition(p);
        // The text is rebuilt on one frame in 30, so a new hop can take up to 29 frames to show.
        // Without a counter the walker runs all the same.
        if (counter && Time::FrameCount() % 30 == 0) {
            counter->SetText("Frame " + std::to_string(Time::FrameCount()) + " · hops " +
                             std::to_string(hops_));
        }
    }
    bool HandleEvent(std::string_view name) override {
        // The animation's event: a soft coin tone at the top of each step.
        if (name == "DemoStep" && stepSound_ % 4 == 0) {
            if (auto* a = GetComponent<AudioSource>())
                a->PlayOneShot(CachedClip("Demo/Coin", content::audio::MakeCoin), 0.3f);
        }
        // Counted after the test above, so steps 0, 4, 8 and so on sound. With a step every 0.36
        // seconds that is a tone about every 1.44 seconds.
        if (name == "DemoStep") ++stepSound_;
        return name == "DemoStep";
    }

private:
    static constexpr float kGround = -3.05f;  // the floor's top
    void Hop() {
        // No second hop in the air; the 0.01 allows for rounding in the height. The position read
        // is the last frame's, as Update stores the new one later.
        if (transform().LocalPosition().y > kGround + 0.01f) return;
        // Against the gravity of 20 this rises about 8 * 8 / (2 * 20) = 1.6 units and lands after
        // some 0.8 seconds.
        vy_ = 8;
        ++hops_;
        if (auto* a = GetComponent<AudioSource>())
            a->PlayOneShot(CachedClip("Demo/Jump", content::audio::MakeJump));
    }
    float vy_ = 0;
    int hops_ = 0;
    int stepSound_ = 0;
};

// Pulses the title's size with a coroutine.
class DemoPulse : public Behaviour {
public:
    void Start() override { StartCoroutine(Pulse()); }

private:
    Coroutine Pulse() {
        while (true) {
            // Swings between 0.94 and 1.06, once in about 2.1 seconds. Taken from the elapsed
            // time, not added up, so it gathers no error.
            float s = 1 + 0.06f * std::sin(float(Time::Elapsed()) * 3);
            transform().SetLocalScale({s, s, 1});
            co_await NextFrame{};
        }
    }
};

TextRenderer* AddText(GameObject* parent, const char* name, Vector3 at, std::string text,
                      float size, Color color, float outline = 0) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetLayer(kUiLayer);
    o->transform().SetLocalPosition(at);
    auto* t = o->AddComponent<TextRenderer>();
    t->SetText(std::move(text));
    // Run gives the label's own style by reference. Bold is set for all texts here; callers that
    // want a lighter one switch it off on the returned renderer.
    TextRun& r = t->Run();
    r.fontSize = size;
    r.color = color;
    r.bold = true;
    r.outlineWidth = outline;
    r.outlineColor = Color::Hex(0x2B2140);
    // The shadow comes with the outline: plain texts get neither.
    r.shadowOffset = outline > 0 ? Vector2{0, 4} : Vector2{};
    t->SetSortingOrder(10);
    return t;
}

// Sets up three views kept apart by layers: the game, a preview filmed into a texture, and the UI
// that shows this texture on a card. The walker is made before its counter text, so the two are
// joined at the end.
void BuildDemo() {
    using content::art::CharacterPose;

    // --- the game view: world units, 100 px each ---
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographicSize(kOrthoSize);
    // Everything but the UI and preview layers. The UI shares the world's origin with the game, so
    // without this mask its pixel-sized objects would fill the game view.
    camera->SetCullingMask(~((1u << kUiLayer) | (1u << kPreviewLayer)));
    camera->SetBackgroundColor(content::art::SkyBottomColor(0));

    GameObject* bg = GameObject::Create("test_background_00");
    bg->transform().SetPosition({0, 0, 5});
    auto* quad = bg->AddComponent<QuadRenderer>();
    // The orthographic size is half the view's height, so 6.4 shows 12.8 units, and the quad just
    // fills a 9:16 screen.
    quad->SetSize({7.2f, 12.8f});
    quad->SetSortingOrder(-100);
    auto& material = quad->GetMaterial();
    material.SetTexture("_MainTex", CachedTexture("Demo/Background0", [] {
                            return content::art::DrawBackground(0, 360, 640);
                        }));
    material.SetFloat("_Alpha", 1);
    bg->AddComponent<DemoBackground>();

    // A little staircase of the first four block looks.
    for (int i = 0; i < 4; ++i) {
        GameObject* block = GameObject::Create("Block" + std::to_string(i));
        block->transform().SetPosition({-2.4f + i * 1.6f, -2.1f + i * 0.9f, 0});
        auto* s = block->AddComponent<SpriteRenderer>();
        // The image has the sprite's proportions (300 by 80 for 1.5 by 0.4), so the block is not
        // stretched. The floor below keeps to this as well.
        s->SetTexture(CachedTexture("Demo/Block" + std::to_string(i),
                                    [i] { return content::art::DrawBlock(i, 300, 80); }));
        s->SetSize({1.5f, 0.4f});
    }
    GameObject* floor = GameObject::Create("Floor");
    floor->transform().SetPosition({0, -3.4f, 0});
    auto* floorSprite = floor->AddComponent<SpriteRenderer>();
    floorSprite->SetTexture(
        CachedTexture("Demo/Floor", [] { return content::art::DrawBlock(0, 720, 80); }));
    floorSprite->SetSize({7.2f, 0.8f});
    floorSprite->SetSortingOrder(-1);

    GameObject* player = GameObject::Create("PlayerObj");
    // The same height as DemoWalker::kGround, so the character starts out standing.
    player->transform().SetPosition({0, -3.05f, 0});
    // The sprite sits on a child: the clip moves and tilts Model while the walker moves the
    // parent, and neither overwrites the other's position.
    GameObject* model = GameObject::Create("Model", player);
    auto* body = model->AddComponent<SpriteRenderer>();
    body->SetTexture(CachedTexture(
        "Demo/Cat", [] { return content::art::DrawCharacter(1, CharacterPose::Run1, 256); }));
    body->SetSize({1.4f, 1.4f});
    // With the pivot at the feet, the object's y is where the character stands, and the tilt turns
    // about the feet.
    body->SetPivot({0.5f, 0.0f});
    auto clip = std::make_shared<AnimationClip>("Run", true);
    // First and last keys are equal, so the cycle repeats without a jump. The event falls at 0.18,
    // the highest point, and reaches DemoWalker::HandleEvent on the animator's object.
    clip->PositionY("Model", {{0, 0, Ease::EaseOut}, {0.18f, 0.12f, Ease::EaseIn}, {0.36f, 0}})
        .RotationZ("Model", {{0, -4}, {0.18f, 4}, {0.36f, -4}})
        .Event(0.18f, "DemoStep");
    auto* animator = player->AddComponent<Animator>();
    animator->AddState("Run", clip);
    animator->Play("Run");
    player->AddComponent<AudioSource>()->SetPlayOnAwake(false);
    auto* walker = player->AddComponent<DemoWalker>();
    // Keep the sprite facing the walk: the walker flips the model's sprite.
    walker->speed = 1.6f;

    // --- a render-texture preview: a camera far away films a second character ---
    auto preview = std::make_shared<RenderTexture>("Demo/PreviewTarget", 256, 256);
    GameObject* stage = GameObject::Create("PreviewStage");
    // Far from the game along z; the preview layer also hides the dog from the main camera.
    stage->transform().SetPosition({0, 0, 10000});
    GameObject* stageCam = GameObject::Create("Camera", stage);
    stageCam->transform().SetLocalPosition({0, 0, -10});
    auto* previewCamera = stageCam->AddComponent<Camera>();
    // Shows 2.4 units in height, which leaves 0.2 above and below the dog's 2. Its clip scales it
    // down to 0.85 and never above 1, so it stays in the picture.
    previewCamera->SetOrthographicSize(1.2f);
    previewCamera->SetCullingMask(1u << kPreviewLayer);
    previewCamera->SetBackgroundColor(Color::Hex(0xFFF0F7));
    previewCamera->SetTargetTexture(preview);
    GameObject* dog = GameObject::Create("Dog", stage);
    dog->SetLayer(kPreviewLayer);
    auto* dogSprite = dog->AddComponent<SpriteRenderer>();
    dogSprite->SetTexture(CachedTexture(
        "Demo/Dog", [] { return content::art::DrawCharacter(3, CharacterPose::Idle, 256); }));
    dogSprite->SetSize({2, 2});
    auto spin = std::make_shared<AnimationClip>("Spin", true);
    spin->UniformScale("", {{0, 1, Ease::EaseInOut}, {0.6f, 0.85f, Ease::EaseInOut}, {1.2f, 1}});
    auto* dogAnimator = dog->AddComponent<Animator>();
    dogAnimator->AddState("Idle", spin);
    dogAnimator->Play("Idle");

    // --- the UI camera: pixels, drawn last over the game view ---
    GameObject* uiRoot = GameObject::Create("UI Root");
    uiRoot->SetLayer(kUiLayer);
    uiRoot->transform().SetPosition({0, 0, 0});
    GameObject* uiCamObject = GameObject::Create("UICamera", uiRoot);
    uiCamObject->SetLayer(kUiLayer);
    uiCamObject->transform().SetLocalPosition({0, 0, -100});
    auto* uiCamera = uiCamObject->AddComponent<Camera>();
    // 1280 units in height, one per pixel of the reference screen, with 0 in the middle: the title
    // at y = 520 is 120 below the top edge.
    uiCamera->SetOrthographicSize(640);
    uiCamera->SetDepth(10);
    // Keeps the colours the game camera has drawn; clearing them would leave the UI on an empty
    // ground.
    uiCamera->SetClearFlags(CameraClear::DepthOnly);
    uiCamera->SetCullingMask(1u << kUiLayer);

    GameObject* card = GameObject::Create("PreviewCard", uiRoot);
    card->SetLayer(kUiLayer);
    card->transform().SetLocalPosition({220, 300, 0});
    auto* cardSprite = card->AddComponent<SpriteRenderer>();
    // The card uses the render texture itself, not a copy, so it shows what the preview camera
    // draws.
    cardSprite->SetTexture(preview);
    cardSprite->SetSize({220, 220});

    auto* title = AddText(uiRoot, "Title", {0, 520, 0}, "Combo Climb", 84, Color::White(), 6);
    title->gameObject().AddComponent<DemoPulse>();
    AddText(uiRoot, "Languages", {0, 410, 0}, "English · 한국어 · 日本語 · 中文", 36,
            Color::Hex(0x2B2140));
    auto* counter =
        AddText(uiRoot, "Counter", {0, -470, 0}, "Frame 0 · hops 0", 30, Color::White(), 3);
    auto* hint = AddText(uiRoot, "Hint", {0, -540, 0}, "Tap or press space to hop", 26,
                         Color::Hex(0x2B2140, 0.8f));
    hint->Run().bold = false;
    AddText(uiRoot, "Height", {-130, 300, 0}, "123.4m", 96, Color::White(), 6);
    auto* caption = AddText(uiRoot, "PreviewCaption", {220, 170, 0}, "render texture", 22,
                            Color::Hex(0x2B2140));
    caption->Run().bold = false;
    walker->counter = Ref<TextRenderer>(counter);
}

// Constructing this object registers the scene, so BuildDemo can stay private to the unnamed
// namespace.
const content::SceneRegistration kDemo("Demo", &BuildDemo);

}  // namespace
