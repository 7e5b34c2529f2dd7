#pragma once
// The whole UI toolkit in one include.
//
// A screen is a tree of objects under a UIRoot: local units are reference pixels (720 x 1280,
// origin at the screen centre, y up). Widgets draw in the nearest UIPanel; a panel's depth
// orders it against other panels, a widget's depth orders it inside its panel. The UICamera
// under the root turns touches into presses, clicks and drags.
//
//   ui::UIRoot* root = ui::UIRoot::Create("UI Root");
//   engine::GameObject* popup = engine::GameObject::Create("Popup", &root->gameObject());
//   auto* back = popup->AddComponent<ui::UISprite>();          // a rounded white panel
//   back->SetSize(600, 400);
//   back->SetColor(ui::style::kPanel);
//   engine::GameObject* ok = engine::GameObject::Create("Btn_OK", popup);
//   ok->transform().SetLocalPosition({0, -120, 0});
//   auto* okBack = ok->AddComponent<ui::UISprite>();
//   okBack->SetSize(220, 80);
//   okBack->SetColor(ui::style::kPrimary);
//   okBack->SetDepth(1);
//   auto* button = ok->AddComponent<ui::UIButton>();
//   button->onClick.push_back(ui::EventDelegate::Bind(screen, &Screen::OpenBox, 2));
//   engine::GameObject* text = engine::GameObject::Create("Label", ok);
//   auto* label = text->AddComponent<ui::UILabel>();
//   label->SetDepth(2);
//   text->AddComponent<ui::UILocalize>()->SetKey("Gallery_Play");
//
// See UiGallery (src/content/scenes/UiGallery.cpp) for every widget in use.
#include "ui/EventDelegate.h"
#include "ui/Localization.h"
#include "ui/TweenAlpha.h"
#include "ui/TweenColor.h"
#include "ui/TweenPosition.h"
#include "ui/TweenScale.h"
#include "ui/UIButton.h"
#include "ui/UICamera.h"
#include "ui/UICenterOnChild.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"
#include "ui/UILocalize.h"
#include "ui/UIPanel.h"
#include "ui/UIProgressBar.h"
#include "ui/UIRoot.h"
#include "ui/UIScrollView.h"
#include "ui/UISlider.h"
#include "ui/UISprite.h"
#include "ui/UISpriteAnimation.h"
#include "ui/UIStyle.h"
#include "ui/UITexture.h"
#include "ui/UIToggle.h"
#include "ui/UITweener.h"
#include "ui/UIWidget.h"
