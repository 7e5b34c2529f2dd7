#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/DrawList.h"
#include "engine/Input.h"
#include "engine/Renderer.h"
#include "engine/World.h"
#include "ui/Localization.h"
#include "ui/UICamera.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"
#include "ui/UISprite.h"

// A UI root with its camera, frames stepped with scripted touches, and drawing into a list
// the way the render system hands it to panels.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Get().Reset();
        engine::Input::Reset();
        ui::UICamera::LockClickEvent = false;
        ui::Localization::Reset();
        root = ui::UIRoot::Create();
    }
    void TearDown() override {
        engine::World::Get().Reset();
        engine::Input::Reset();
        ui::UICamera::LockClickEvent = false;
        ui::Localization::Reset();
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine::Input::BeginFrame();
            engine::World::Get().Step();
        }
    }
    // Screen space: reference pixels, y down. Local: root units, centre origin, y up.
    static engine::Vector2 Screen(float localX, float localY) {
        return ui::UIRoot::LocalToScreen({localX, localY});
    }
    void Down(engine::Vector2 p) {
        engine::Input::Queue({engine::InputEvent::Type::Down, 0, p, {}});
    }
    void Move(engine::Vector2 p) {
        engine::Input::Queue({engine::InputEvent::Type::Move, 0, p, {}});
    }
    void Up(engine::Vector2 p) { engine::Input::Queue({engine::InputEvent::Type::Up, 0, p, {}}); }
    void Tap(engine::Vector2 p) {
        Down(p);
        Up(p);
        Frame(2);
    }

    engine::GameObject* RootObject() { return &root->gameObject(); }

    // A sprite of the given size at a local position under parent (the root by default).
    ui::UISprite* Sprite(const char* name, float x, float y, float w, float h,
                         engine::GameObject* parent = nullptr) {
        auto* go = engine::GameObject::Create(name, parent ? parent : RootObject());
        go->transform().SetLocalPosition({x, y, 0});
        auto* s = go->AddComponent<ui::UISprite>();
        s->SetSize(w, h);
        return s;
    }

    // Every panel drawn by the UI camera, by depth, into one list.
    engine::DrawList Draw() {
        engine::DrawList list;
        engine::Camera* cam = root->Camera()->GetCamera();
        engine::RenderContext ctx{list, *cam, cam->TargetSize(),
                                  [cam](engine::Vector3 w) { return cam->WorldToScreenPoint(w); },
                                  cam->PixelsPerUnit()};
        auto panels = engine::World::Get().FindObjectsOfType<ui::UIPanel>();
        std::stable_sort(
            panels.begin(), panels.end(),
            [](const ui::UIPanel* a, const ui::UIPanel* b) { return a->Depth() < b->Depth(); });
        for (ui::UIPanel* p : panels) p->Render(ctx);
        return list;
    }

    ui::UIRoot* root = nullptr;
};
