#pragma once
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Math.h"

// The effects a run (or a lobby) shows at its moments, in one place: which effect, how big a
// shake. Each call does nothing while the effects-off setting is on.
//
//   GameFx::EdgeJump(ui->ComboEffectUI.Get());   // a glint on the combo label
class GameFx {
public:
    // Templates of the UI-side effect objects (content registers them).
    static constexpr std::string_view kEdgeGlint = "UIPrefab/Fx_EdgeGlint";
    static constexpr std::string_view kFeverBurst = "UIPrefab/Fx_FeverBurst";
    static constexpr std::string_view kCoinSparkle = "UIPrefab/Fx_CoinSparkle";
    static constexpr std::string_view kMacaronSparkle = "UIPrefab/Fx_MacaronSparkle";

    enum class Pickup { Coin, Macaron };

    // A glint burst following the combo label.
    static void EdgeJump(engine::GameObject* comboLabel);
    // A burst on the fever shout and a short vertical shake of the scene camera.
    static void FeverStart(engine::GameObject* feverShout);
    // Sparkles where the item was, seen through the scene's main camera.
    static void Picked(Pickup kind, engine::Vector3 world);
    // A short shake: a falling block dropped under the character.
    static void BlockDrop();

    // The player's "effects" option (stored as "EffectOff"): switching the effects off takes
    // away what is showing at once (stage effects, a running shake); new ones are not made.
    // The lobby's option panel binds its switch to this.
    static void SetEffectsOff(bool off);

    // A pooled copy of an effect object under parent at a local position; null while the
    // effects are off or without a parent.
    static engine::GameObject* Show(std::string_view uiTemplate, engine::GameObject* parent,
                                    engine::Vector3 local = {});
    static bool Off();
};
