#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {
class Camera;
}

// The run's screenshot: the game view with the UI over it, saved as "/MyImage.png" in the
// persistent data folder and offered to the share sheet.
class ScreenCapture {
public:
    static constexpr int kImageWidth = 720;
    static constexpr int kImageHeight = 1280;

    // The persistent data folder followed by "/MyImage.png".
    static std::filesystem::path CaptureFile();

    // Renders the game camera, then the UI camera, into a renderSizeX x renderSizeY target,
    // writes the PNG (replacing an earlier one) and opens the share sheet. False, with a logged
    // reason, when nothing could be rendered or written (nothing is shared then). shown, when
    // given, tells whether the share sheet (or the picture's folder) opened for it.
    static bool RenderToTexture(engine::Camera* gameCamera, engine::Camera* uiCamera,
                                int renderSizeX, int renderSizeY, bool* shown = nullptr);

    // Offers a file to the share sheet directly.
    static void OnShareImage(const std::filesystem::path& path, std::string_view title,
                             std::string_view text);
};
