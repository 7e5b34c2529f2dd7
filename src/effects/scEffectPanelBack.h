#pragma once
#include "runtime/SingleTone.h"

// Marks the effect layer behind the UI.
class scEffectPanelBack : public Vesk::scSingleToneForMB<scEffectPanelBack> {};
