#pragma once
// Shown at the goal: the level just passed, the score and this level's earnings, the way to the
// next mystery award, and the next-level button (after an interstitial where one is due). Opening
// it saves the score and moves the level counter on.

#include <functional>

#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/UIWindow.h"

class UILevelClearWindow : public engine::Script<UILevelClearWindow, UIWindow> {
 public:
  static constexpr int kMysteryAwardEvery = 5;
  static constexpr const char* UI_MYSTERY_AWARD = "UI/UIMysteryAward";

  /// How a share ended, as the sharing layer reports it.
  enum class ShareState { Unknow = -1, Success = 0, Defeat = 1, Cancel = 2 };
  using ShareCallback = std::function<void(ShareState)>;
  /// Starts a native share and reports its end; installed by the sharing layer. Without one the
  /// share button stays hidden.
  static inline std::function<void(ShareCallback)> shareStarter;

  engine::Ref<engine::ui::Button> nextLevelBtn;
  engine::Ref<engine::ui::Button> shareBtn;
  engine::Ref<engine::ui::Text> levelTxt;
  engine::Ref<engine::ui::Text> scoreTxt;
  engine::Ref<engine::ui::Text> goldTxt;
  engine::Ref<engine::ui::Text> chipTxt;
  engine::Ref<engine::ui::Text> keyTxt;
  engine::Ref<engine::ui::Slider> awardSlider;
  engine::Ref<engine::ui::Text> awardTxt;
  engine::Ref<engine::Transform> lightTrans;
  engine::Ref<engine::GameObject> Ltr;
  engine::Ref<engine::GameObject> Rtl;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnNextLevelButtonClicked();
  /// Back moves on, the window's only way out.
  void OnBack() override { OnNextLevelButtonClicked(); }
  void OnShareButtonClicked();
  void OnShareResult(ShareState state);

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void ChooseLayout();
  void FillTexts();
  engine::TweenRef lightTween_;
  bool leaving_ = false;
};
