#pragma once
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

// The achievement panel: the first time it is shown it makes one entry per row of the
// achievement table under "Content_Achievement_List"; each later showing refreshes them.
class AchievementUI : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Grid_Achievement_Obj;

    void OnEnable() override;
    void UpdateUI();
    void SetAchievement(int index, engine::GameObject* entry);
};
