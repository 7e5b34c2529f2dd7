#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include "run/RandomObject.h"

// A platform block of a chunk. Child i is its look for background theme i, child 6 the ice
// look; fire items it makes become its children too.
class Block : public engine::Behaviour {
public:
    enum class EBlockType : int { None = 0, Fire = 1, Ice = 2 };

    EBlockType BlockType = EBlockType::None;
    bool isNormal = true;
    engine::Vector3 InitPosition;
    engine::Ref<CoinObject> Coin;
    engine::Ref<MacaronObject> Macaron;

    void Start() override;
    // Back to its first place, free again; the type and looks stay.
    void Init();
    void ChangeBlock(int CurrentIndex);
    void MakeTrap();

private:
    bool positionTaken_ = false;
};
