#pragma once
#include "engine/animation/AnimatorController.h"

namespace content::run {

// The character models' animator states: "Run", "JumpUp", "Fever" and "Dead" (which ends in
// the "DoDead" event). Every state keys all animated properties, so no pose leaks from one
// state into the next. Shared by all 26 models.
engine::AnimatorControllerPtr CharacterController();

// The pose pictures under each model's "Body", in CharacterPose order after Idle.
constexpr const char* kPoseChildren[] = {"Run1",     "Run2",  "JumpStretch",
                                         "JumpTuck", "Fever", "Dead"};

}  // namespace content::run
