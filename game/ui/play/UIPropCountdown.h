#pragma once
// The icon of a prop working during a run, with a fill that empties as its time runs out. It
// removes itself when the time is up or as soon as the prop stops working (a crash ends them).

#include <string>

#include "engine/scene/Script.h"
#include "engine/ui/Image.h"
#include "game/economy/PropType.h"

class UIPropCountdown : public engine::Script<UIPropCountdown> {
 public:
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Image> countdownImage;
  std::string coinMagnet;
  std::string doubleCoin;
  std::string invincible;
  int countdown = 30;
  /// Distance between widgets shown side by side.
  static constexpr float kSpacing = 150.0f;
  PropType type = PropType::CoinMagnet;

  void InitUI(PropType propType);
  void Start() override;

  int duration() const { return duration_; }

  static void DeclareHandlers(engine::Handlers<UIPropCountdown>& h) { h.Add("InitUI", &UIPropCountdown::InitUI); }
  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Routine Countdown();
  int duration_ = 30;
};
