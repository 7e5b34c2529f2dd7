#pragma once
// The game's look, built on the UI toolkit (ui/): not a second toolkit. Widgets, touch, tweens,
// panels and localisation are ui's; the kit only makes ui's widgets in the art direction's
// sizes, colours, shapes and captions (Look.h holds them), so every screen of the game is built
// from the same few calls and looks alike. A new kind of widget belongs in ui/; a new way the
// game draws an existing one belongs here. Each header says which part of the look it makes.
#include "content/kit/Button.h"
#include "content/kit/Counter.h"
#include "content/kit/KeepClear.h"
#include "content/kit/Label.h"
#include "content/kit/LazyTexture.h"
#include "content/kit/ListEntry.h"
#include "content/kit/Look.h"
#include "content/kit/Node.h"
#include "content/kit/Notice.h"
#include "content/kit/Overlay.h"
#include "content/kit/Panel.h"
#include "content/kit/Picture.h"
#include "content/kit/Popup.h"
#include "content/kit/Ribbon.h"
#include "content/kit/TapRelay.h"
#include "content/kit/TextField.h"
#include "content/kit/Timer.h"
#include "content/kit/Toast.h"
