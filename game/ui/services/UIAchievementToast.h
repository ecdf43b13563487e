#pragma once
// A short note that an achievement was unlocked: it drops in from the top of the screen, stays
// a moment and rises away, then removes itself. It runs on unscaled time, so a slowed or frozen
// game does not hold it on screen.

#include <string>

#include "engine/ui/Text.h"
#include "engine/scene/Script.h"

class UIAchievementToast : public engine::Script<UIAchievementToast> {
 public:
  static constexpr float kSlideSeconds = 0.3f;
  static constexpr float kShownSeconds = 2.5f;
  /// How far above its place it starts and ends, in canvas units.
  static constexpr float kRise = 260.0f;

  engine::Ref<engine::ui::Text> titleTxt;
  engine::Ref<engine::ui::Text> descriptionTxt;

  /// Names the achievement of a game-service key and starts the drop.
  void Show(const std::string& achievement);
  /// The player-facing line for an achievement key ("Reach level 10"); the key itself if unknown.
  static std::string Describe(const std::string& achievement);

  void Update() override;
  void Reflect(engine::FieldVisitor& v) override;

  float elapsed() const { return elapsed_; }

 private:
  float restY_ = 0.0f;
  float elapsed_ = 0.0f;
  bool showing_ = false;
};
