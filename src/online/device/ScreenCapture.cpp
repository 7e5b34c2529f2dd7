/*
 * Draws the given cameras into an off-screen target, copies the result onto a fixed-size opaque
 * picture, writes it as a PNG and hands the file to the device's share service. The return value
 * tells whether the picture was written, while the outcome of sharing goes to shown. A caller with
 * a file of its own can share it without any rendering.
 */
#include "online/device/ScreenCapture.h"

#include <algorithm>
#include <memory>

#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "engine/render/RenderSystem.h"
#include "platform/device/DeviceServices.h"

// Joined as text because path's operator/ would discard the folder in front of a part that begins
// with '/'.
std::filesystem::path ScreenCapture::CaptureFile() {
    return platform::device::Services().PersistentDataPath().string() + "/MyImage.png";
}

bool ScreenCapture::RenderToTexture(engine::Camera* gameCamera, engine::Camera* uiCamera,
                                    int renderSizeX, int renderSizeY, bool* shown) {
    // Cleared first, so the early returns leave it false.
    if (shown) *shown = false;
    // Keeps the target between 1 x 1 and the picture's size: a request for 1000 x 0 becomes 720 x
    // 1.
    renderSizeX = std::clamp(renderSizeX, 1, kImageWidth);
    renderSizeY = std::clamp(renderSizeY, 1, kImageHeight);
    auto target = std::make_shared<engine::RenderTexture>("Capture", renderSizeX, renderSizeY);
    auto& renderer = engine::RenderSystem::Get();
    bool rendered = true;
    for (engine::Camera* camera : {gameCamera, uiCamera}) {
        if (!camera) continue;
        auto previous = camera->TargetTexture();
        camera->SetTargetTexture(target);
        // The render call stands left of &&, so the second camera is still drawn after the first
        // has failed. The camera's earlier target is put back in either case.
        rendered = renderer.RenderCamera(*camera) && rendered;
        camera->SetTargetTexture(previous);
    }
    if (!rendered) {
        engine::LogError("Capture: the cameras could not be rendered");
        return false;
    }

    // The capture image is opaque RGB; the rendered rectangle lands at its top-left corner.
    const engine::Image& pixels = target->GetImage();
    engine::Image image(kImageWidth, kImageHeight, engine::Color::Black());
    // The image read back sets its own bounds, so the copy stays inside both pictures; what it
    // does not cover remains black.
    int w = std::min(renderSizeX, pixels.Width());
    int h = std::min(renderSizeY, pixels.Height());
    for (int y = 0; y < h; ++y) {
        // The two images can differ in width, so each row's start is worked out from its own
        // image's width.
        const uint32_t* src = pixels.Data() + size_t(y) * size_t(pixels.Width());
        uint32_t* dst = image.Data() + size_t(y) * size_t(kImageWidth);
        for (int x = 0; x < w; ++x) dst[x] = src[x] | 0xFF000000u;
    }

    std::filesystem::path file = CaptureFile();
    if (!image.SavePng(file.string())) {
        engine::LogError("Capture: " + file.string() + " could not be written");
        // Returning before the share keeps a picture from an earlier capture from being offered as
        // this one.
        return false;
    }
    bool opened = platform::device::Services().ShareImage(file, "Test Share", "....");
    if (shown) *shown = opened;
    return true;
}

void ScreenCapture::OnShareImage(const std::filesystem::path& path, std::string_view title,
                                 std::string_view text) {
    engine::LogDebug("OnShareImage");
    std::error_code ec;
    // The error_code overload gives false instead of throwing. The result only goes to the log;
    // the path is handed on either way.
    bool exists = std::filesystem::is_regular_file(path, ec);
    engine::LogDebug(std::string("[GeneralShare] File exist : ") + (exists ? "True" : "False"));
    engine::LogDebug("[GeneralShare] file path : " + path.string());
    platform::device::Services().ShareImage(path, title, text);
}
