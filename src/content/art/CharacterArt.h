#pragma once
#include <string>

#include "data/ELobyCharacterType.h"
#include "engine/Image.h"

namespace content::art {

// The 26 playable characters are drawn by the game's own character type.
using CharacterArtId = ELobyCharacterType;
using ::kCharacterCount;

// One picture per animator key pose: "Run" alternates Run1 (legs apart) and Run2 (legs
// together, body up); "JumpUp" goes JumpStretch then JumpTuck; "Fever" is bright with a glow;
// "Dead" is squashed with dizzy eyes. Idle is the lobby preview and the fever face. The order is
// fixed (templates index poses by number).
enum class CharacterPose { Idle, Run1, Run2, JumpStretch, JumpTuck, Fever, Dead };
constexpr int kCharacterPoseCount = 7;

// The character type's name ("Cat_01" ... "Cat_03"); "" outside 0..25.
std::string CharacterArtName(int type);
const char* CharacterPoseName(CharacterPose pose);

// A size × size picture of the character facing right (the walking direction), feet on the
// bottom edge's margin (about 5 % of the size). A type outside 0..25 gives a transparent image.
engine::Image DrawCharacter(int type, CharacterPose pose, int size);

}  // namespace content::art
