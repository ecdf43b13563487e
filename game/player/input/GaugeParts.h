#pragma once
// A fillable bar: an image whose fill amount is the value, with an optional text beside it.

#include <functional>
#include <string>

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
  bool IsFilling() const { return filling_; }
  /// Runs the fill animation one frame on; the animation started in this frame has had its step.
  void Update() override { AdvanceFill(); }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void SetFill(float value);
  void AdvanceFill();

 private:
  // A frame-stepped animation rather than a routine: the hold gauge starts one every frame, and
  // this keeps that from costing an allocation each time.
  void StepFill();
  bool filling_ = false;
  bool arrived_ = false;
  int startedFrame_ = -1;
  float elapsed_ = 0.0f;
  float duration_ = 0.0f;
  std::function<void()> onFinish_;
};

}  // namespace Korvane
