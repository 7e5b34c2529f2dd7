#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Texture.h"

namespace ui {

// Flips the sprite on its object through a list of textures at a frame rate.
class UISpriteAnimation : public engine::Behaviour {
public:
    void SetFrames(std::vector<engine::TexturePtr> frames) { frames_ = std::move(frames); }
    size_t FrameCount() const { return frames_.size(); }
    int FramesPerSecond() const { return fps_; }
    void SetFramesPerSecond(int fps) { fps_ = fps; }
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    size_t CurrentFrame() const { return index_; }
    bool IsPlaying() const { return playing_; }

    void Play() { playing_ = true; }
    void Pause() { playing_ = false; }
    // Back to the first frame (shown at once), playing.
    void ResetToBeginning();

    void Update() override;

private:
    void Show();

    std::vector<engine::TexturePtr> frames_;
    int fps_ = 12;
    bool loop_ = true;
    bool playing_ = true;
    size_t index_ = 0;
    float time_ = 0;
};

}  // namespace ui
