#pragma once
// The gear that unfolds a column of buttons: a tap turns it a quarter and slides the buttons of
// both groups out beneath it, with the panel behind them popping up; another tap folds it all
// back.

#include "engine/scene/Transform.h"
#include "game/ui/ImageParts.h"

namespace Korvane {

class SettingIcon : public engine::Script<SettingIcon, IconParts> {
 public:
  engine::Ref<engine::Transform> iconListParent;
  engine::Ref<engine::Transform> languageParent;
  engine::Ref<engine::GameObject> window;
  bool isShown = false;

  static constexpr float kUnfoldSeconds = 0.25f;
  static constexpr float kIconSpacing = 130.0f;
  static constexpr float kLanguageSpacing = 120.0f;
  static constexpr float kShownAngle = 90.0f;
  static constexpr float kWindowOvershoot = 1.1f;

  void OnEnable() override;
  void OnClick() override;
  void ChangeMode();
  void Show() override;
  void Hide() override;

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void Unfold(engine::Transform* group, float spacing);
  void Fold(engine::Transform* group);
  static uGUIParts* PartsOf(engine::GameObject* go);
};

}  // namespace Korvane
