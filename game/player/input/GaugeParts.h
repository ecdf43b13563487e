#pragma once
// A fillable bar: an image whose fill amount is the value, with an optional text beside it.

#include <functional>
#include <string>

#include "engine/scene/Routine.h"
#include "game/ui/ImageParts.h"
#include "game/ui/TextParts.h"

namespace Korvane {

class GaugeParts : public engine::Script<GaugeParts, ImageParts> {
 public:
  engine::Ref<ImageParts> fillArea;
  engine::Ref<BaseTextParts> progressText;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float startFillAmount = 0.0f;
  float endFillAmount = 0.0f;

  float FillAmount() const;
  void Show() override;
  void Hide() override;
  void UpdateProgressText(const std::string& message);
  void ResetFillAmount() { SetFill(minValue); }
  void UpdateFullFillAmount() { SetFill(maxValue); }
  void UpdateFillAmount(float rate) { SetFill(rate); }
  /// Animates toward idealFillAmount (clamped to [0, 1]); the first step is taken at once.
  void UpdateFillAmount(float idealFillAmount, float duration, std::function<void()> onFinish = {});
  void StopFill();
  bool IsFilling() const { return static_cast<bool>(fillCor); }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void SetFill(float value);
  engine::RoutineHandle fillCor;

 private:
  engine::Routine Fill(float duration, std::function<void()> onFinish);
};

}  // namespace Korvane
