/*
 * Draws a ring with a text in its middle and can run a countdown on it in real time.
 * StartCountdown sets the times, Update lowers the remaining time, and Show turns it into ring
 * fill and text. Without a countdown, SetFraction and SetText can be used directly; a running one
 * overwrites them on each update.
 */
#include "content/kit/Timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/kit/Label.h"
#include "content/kit/Look.h"
#include "content/kit/Panel.h"
#include "engine/Time.h"

namespace content::kit {

Timer* Timer::Create(std::string_view name, engine::GameObject* parent, float x, float y,
                     float size) {
    engine::GameObject* o = Node(name, parent, x, y);
    // 15 % of the diameter, but at least 6: a ring of 100 gets 15, and one of 30 gets 6.
    float thickness = std::max(6.0f, size * 0.15f);
    ui::UISprite* track = Disc("Track", o, 0, 0, size, look::kTrack);
    track->SetShape(ui::SpriteShape::Ring);
    track->SetRingThickness(thickness);
    ui::UISprite* fill = Disc("Fill", o, 0, 0, size, look::kPrimary);
    fill->SetShape(ui::SpriteShape::Ring);
    fill->SetRingThickness(thickness);
    fill->SetFillDirection(ui::FillDirection::Radial360);
    fill->SetDepth(1);
    ui::UILabel* label =
        Label("Label", o, 0, 0, "", size < 90 ? look::kSmallSize * 0.8f : look::kSmallSize,
              look::kText, {.bold = true});
    label->SetDepth(2);
    auto* timer = o->AddComponent<Timer>();
    timer->fill_ = fill;
    timer->label_ = label;
    return timer;
}

void Timer::SetFraction(float fraction) {
    if (ui::UISprite* f = fill_.Get()) f->SetFillAmount(std::clamp(fraction, 0.0f, 1.0f));
}

void Timer::SetText(std::string_view text) {
    if (ui::UILabel* l = label_.Get()) l->SetText(text);
}

std::string Timer::Format(double seconds) {
    // Rounded up, so 0:00 appears only when no time is left: 0.2 gives 0:01, 125 gives 2:05 and
    // 3599.5 gives 1:00:00.
    long long s = seconds > 0 ? (long long)std::ceil(seconds) : 0;
    char text[32];
    if (s >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    }
    return text;
}

void Timer::StartCountdown(double seconds, double total) {
    remaining_ = std::max(0.0, seconds);
    // The total is at least the remaining time, so the fraction stays within 1. With 30 of 120
    // seconds the ring starts a quarter full; with a total of 0 it starts full.
    total_ = std::max(total, remaining_);
    // A start with no time left shows 0:00 and does not run onDone.
    running_ = remaining_ > 0;
    Show();
}

void Timer::Show() {
    SetFraction(total_ > 0 ? float(remaining_ / total_) : 0.0f);
    SetText(Format(remaining_));
}

void Timer::Update() {
    if (!running_) return;
    remaining_ = std::max(0.0, remaining_ - engine::Time::UnscaledDeltaTime());
    Show();
    if (remaining_ > 0) return;
    // Cleared before onDone, so the callback can start a new countdown that keeps running.
    running_ = false;
    if (onDone) onDone();
}

}  // namespace content::kit
