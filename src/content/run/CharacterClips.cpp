/*
 * Builds the one animator controller the character models share, from four clips that key the
 * "Body" node and the pose pictures below it. Pictures are switched on and off to change the pose,
 * while position, tilt and scale on "Body" add the motion. Each clip first calls HideOthers with
 * the pictures it keys itself, then adds its own tracks. The controller is put together on the
 * first call of CharacterController, and later calls return the same pointer.
 */
#include "content/run/CharacterClips.h"

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"

namespace content::run {
namespace {

using engine::AnimationClip;
using engine::Ease;
using engine::Vector3;

// Hides every pose picture but the ones keyed by the clip itself.
void HideOthers(AnimationClip& clip, std::initializer_list<std::string_view> keyed) {
    // The names are compared as text, since k is a string_view. A picture added to kPoseChildren
    // is thus hidden in each clip that does not list it.
    for (const char* child : kPoseChildren) {
        bool own = false;
        for (auto k : keyed) own = own || k == child;
        if (!own) clip.Active(std::string("Body/") + child, {{0, false}});
    }
}

// Keys the neutral value at time 0 for the chosen channels. A clip that animates a channel itself
// passes false for it, as the jump does for scale, so the channel is not keyed twice.
void Rest(AnimationClip& clip, bool position = true, bool rotation = true, bool scale = true) {
    if (position) clip.Position("Body", {{0, Vector3{0, 0, 0}}});
    if (rotation) clip.RotationZ("Body", {{0, 0}});
    if (scale) clip.Scale("Body", {{0, Vector3{1, 1, 1}}});
}

}  // namespace

engine::AnimatorControllerPtr CharacterController() {
    static const engine::AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();

        auto run = std::make_shared<AnimationClip>("Run", true);
        HideOthers(*run, {"Run1", "Run2"});
        run->Active("Body/Run1", {{0, true}, {0.18f, false}});
        run->Active("Body/Run2", {{0, false}, {0.18f, true}});
        // Two hops a cycle, one for each 0.18 s step: the body is highest at 0.09 and 0.27 and
        // down again when the picture changes.
        run->Position("Body", {{0, Vector3{0, 0, 0}, Ease::EaseOut},
                               {0.09f, Vector3{0, 0.06f, 0}, Ease::EaseIn},
                               {0.18f, Vector3{0, 0, 0}, Ease::EaseOut},
                               {0.27f, Vector3{0, 0.06f, 0}, Ease::EaseIn},
                               {0.36f, Vector3{0, 0, 0}}});
        run->RotationZ("Body", {{0, -4}, {0.18f, 4}, {0.36f, -4}});
        run->Scale("Body", {{0, Vector3{1, 1, 1}}});
        run->SetLength(0.36f);

        auto jump = std::make_shared<AnimationClip>("JumpUp");
        HideOthers(*jump, {"JumpStretch", "JumpTuck"});
        jump->Active("Body/JumpStretch", {{0, true}, {0.18f, false}});
        jump->Active("Body/JumpTuck", {{0, false}, {0.18f, true}});
        Rest(*jump, true, true, false);
        // The stretch keeps the body's area: 0.8 x 1.25 = 1.
        jump->Scale("Body", {{0, Vector3{0.8f, 1.25f, 1}, Ease::EaseOut},
                             {0.18f, Vector3{1, 1, 1}},
                             {0.45f, Vector3{1.06f, 0.94f, 1}}});

        auto fever = std::make_shared<AnimationClip>("Fever", true);
        HideOthers(*fever, {"Fever"});
        fever->Active("Body/Fever", {{0, true}});
        fever->Position("Body", {{0, Vector3{0, 0.35f, 0}}});
        // 0 and 360 degrees look the same, so the loop restarts without a visible jump.
        fever->RotationZ("Body", {{0, 0}, {0.45f, 360}});
        fever->Scale("Body", {{0, Vector3{1.15f, 1.15f, 1}},
                              {0.225f, Vector3{1.25f, 1.25f, 1}},
                              {0.45f, Vector3{1.15f, 1.15f, 1}}});

        auto dead = std::make_shared<AnimationClip>("Dead");
        HideOthers(*dead, {"Dead"});
        dead->Active("Body/Dead", {{0, true}});
        // The fall ends below the screen's bottom edge: the dead pose hops back up into view,
        // spins and drops away before the run's end is shown.
        dead->Position("Body", {{0, Vector3{0, 0, 0}, Ease::EaseOut},
                                {0.45f, Vector3{0, 2.4f, 0}, Ease::EaseIn},
                                {1.1f, Vector3{0, -0.8f, 0}}});
        dead->Scale("Body", {{0, Vector3{1, 1, 1}, Ease::EaseOut},
                             {0.12f, Vector3{1.35f, 0.6f, 1}, Ease::EaseOut},
                             {0.3f, Vector3{1, 1, 1}},
                             {0.8f, Vector3{1, 1, 1}},
                             {1.1f, Vector3{0.4f, 0.4f, 1}}});
        // Upright until 0.3, then one and a half turns (540 degrees) by 1.1.
        dead->RotationZ("Body", {{0, 0}, {0.3f, 0, Ease::EaseIn}, {1.1f, 540}});
        dead->Alpha("Body/Dead", {{0, 1}, {0.75f, 1}, {1.1f, 0}});
        dead->Event(1.1f, "DoDead");

        c->AddState("Run", run);
        c->AddState("JumpUp", jump);
        c->AddState("Fever", fever);
        c->AddState("Dead", dead);
        // The player controller plays every state itself.
        c->SetDefaultState("");
        return c;
    }();
    return controller;
}

}  // namespace content::run
