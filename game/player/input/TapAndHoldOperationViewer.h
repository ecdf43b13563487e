#pragma once
// The animated "tap and hold / release" hint shown as a level starts: a finger pressing a growing
// circle, then lifting, with the matching phrase lit each time.

#include <vector>

#include "engine/scene/Routine.h"
#include "game/ui/ImageParts.h"
#include "game/ui/TextParts.h"
#include "game/ui/uGUIParts.h"

class TapAndHoldOperationViewer : public engine::Script<TapAndHoldOperationViewer, Korvane::uGUIParts> {
 public:
  static constexpr float kPoseSeconds = 1.5f;
  static constexpr float kFadeSeconds = 1.0f;
  static constexpr float kPressAngle = 30.0f;
  static constexpr float kDimAlpha = 0.4f;

  int repeatCount = 100;
  engine::Ref<Korvane::ImageParts> finger;
  engine::Ref<Korvane::ImageParts> tapArea;
  std::vector<engine::Ref<Korvane::BaseTextParts>> messageList;

  void Awake() override;
  /// Refused, and hidden, in the tutorial level: that level teaches the control itself.
  bool CanActivate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  bool IsRunning() const { return static_cast<bool>(cor); }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Routine Hint();
  void StopHint();
  engine::RoutineHandle cor;
};
