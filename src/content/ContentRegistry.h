#pragma once
#include <string>
#include <utility>

#include "engine/World.h"

namespace content {

// Scene and template builders register themselves from their own source file:
//
//   static const content::SceneRegistration kScene("UiGallery", &BuildUiGallery);
//
// The content library is linked whole, so every registration runs before main.
struct SceneRegistration {
    SceneRegistration(std::string name, engine::SceneBuilder builder) {
        engine::World::RegisterScene(std::move(name), std::move(builder));
    }
};

struct TemplateRegistration {
    TemplateRegistration(std::string path, engine::TemplateBuilder builder) {
        engine::World::RegisterTemplate(std::move(path), std::move(builder));
    }
};

}  // namespace content
