/*
 * Adds up scaled frame time and moves one frame on for each full 1 / fps_, handing the texture to
 * the UISprite on the same object.
 */
#include "ui/UISpriteAnimation.h"

#include "engine/Time.h"
#include "ui/UISprite.h"

namespace ui {

void UISpriteAnimation::Show() {
    // SetFrames leaves index_ alone, so a shorter list can put it past the end.
    if (index_ >= frames_.size()) return;
    if (auto* s = GetComponent<UISprite>()) s->SetTexture(frames_[index_]);
}

void UISpriteAnimation::ResetToBeginning() {
    index_ = 0;
    time_ = 0;
    playing_ = true;
    Show();
}

void UISpriteAnimation::Update() {
    if (!playing_ || frames_.empty() || fps_ <= 0) return;
    time_ += engine::Time::DeltaTime();
    float step = 1.0f / float(fps_);
    // Catches up after a slow frame: at 12 fps, 0.2 s advances two frames and carries about 0.033
    // s over.
    while (time_ >= step) {
        time_ -= step;
        if (index_ + 1 < frames_.size()) {
            ++index_;
        } else if (loop_) {
            index_ = 0;
        } else {
            playing_ = false;
            break;
        }
        Show();
    }
}

}  // namespace ui
