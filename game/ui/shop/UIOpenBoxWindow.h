#pragma once
// Shows one prize just credited: the chest bursting open, the prize rising out of it with its
// name and amount. A tap anywhere closes it. The prize is in the wallet before this window opens.

#include <string>

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/UIWindow.h"

class UIOpenBoxWindow : public engine::Script<UIOpenBoxWindow, UIWindow> {
 public:
  static constexpr const char* UI_OPEN_BOX = "UI/UIOpenBox";
  static constexpr float kRiseSeconds = 0.45f;

  engine::Ref<engine::ui::Button> backgroundBtn;
  engine::Ref<engine::ui::Image> iconImg;
  engine::Ref<engine::ui::Text> nameTxt;
  engine::Ref<engine::Transform> prizeTrans;
  engine::Ref<engine::Transform> lightTrans;
  std::string openSound;

  /// Pushes the window on the top stack with this prize; null if the template is missing.
  static UIOpenBoxWindow* Show(int prop, int num, const std::string& tex);

  /// The localized name of the prize kind, "x" and the amount.
  static std::string PrizeText(int prop, int num);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void SetPrize(int prop, int num, const std::string& tex);
  void OnBackgroundClicked();

  int prop() const { return prop_; }
  int num() const { return num_; }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  int prop_ = 0;
  int num_ = 0;
  bool closing_ = false;
  engine::TweenRef lightTween_, riseTween_, scaleTween_;
};
