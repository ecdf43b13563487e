/*
 * Drives a bar's fill, either set directly or animated over a duration. An animation is stepped
 * once in the call that starts it, then once a frame through AdvanceFill, until it arrives and its
 * callback runs. Starting another replaces the running one.
 */
#include "game/player/input/GaugeParts.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Time.h"

namespace Korvane {

CROSSWAY_REGISTER_COMPONENT(GaugeParts);

float GaugeParts::FillAmount() const { return fillArea && fillArea->image ? fillArea->image->fillAmount() : 0.0f; }

void GaugeParts::SetFill(float value) {
  if (fillArea) fillArea->UpdateFillAmount(value);
}

void GaugeParts::Show() {
  ImageParts::Show();
  if (fillArea) fillArea->Show();
  if (progressText) progressText->Show();
}

void GaugeParts::Hide() {
  ImageParts::Hide();
  if (fillArea) fillArea->Hide();
  if (progressText) progressText->Hide();
}

void GaugeParts::UpdateProgressText(const std::string& message) {
  if (progressText) progressText->UpdateText(message);
}

void GaugeParts::StopFill() {
  filling_ = arrived_ = false;
  onFinish_ = nullptr;
}

void GaugeParts::UpdateFillAmount(float idealFillAmount, float duration, std::function<void()> onFinish) {
  startFillAmount = FillAmount();
  endFillAmount = engine::Mathf::Clamp01(idealFillAmount);
  // Already at the target: nothing starts and onFinish is not called.
  if (startFillAmount == endFillAmount) return;
  // StepFill divides by the duration, so it must stay above zero.
  if (duration <= 0.0f) duration = 0.01f;
  // Must come before onFinish_ is set, as it clears it; a replaced animation's callback is dropped
  // uncalled.
  StopFill();
  filling_ = true;
  elapsed_ = 0.0f;
  duration_ = duration;
  onFinish_ = std::move(onFinish);
  startedFrame_ = engine::Time::frameCount();
  StepFill();  // the first step belongs to the frame of the call
}

void GaugeParts::StepFill() {
  elapsed_ += engine::Time::deltaTime();
  const float rate = engine::Mathf::Clamp01(elapsed_ / duration_);
  // From 0.2 to 0.6 over 0.1 s, a first frame of 0.02 s gives rate 0.2 and fill 0.28.
  SetFill(engine::Mathf::LerpUnclamped(startFillAmount, endFillAmount, rate));
  arrived_ = rate >= 1.0f;
}

void GaugeParts::AdvanceFill() {
  if (!filling_ || startedFrame_ == engine::Time::frameCount()) return;
  if (!arrived_) {
    StepFill();
    return;
  }
  // Reported in the first frame after arriving.
  filling_ = arrived_ = false;
  // Moved out and the state cleared first, so the callback can start a new animation without it
  // being wiped afterwards.
  std::function<void()> done = std::move(onFinish_);
  onFinish_ = nullptr;
  if (done) done();
}

void GaugeParts::Reflect(engine::FieldVisitor& v) {
  ImageParts::Reflect(v);
  v.Field("fillArea", fillArea);
  v.Field("progressText", progressText);
  v.Field("minValue", minValue);
  v.Field("maxValue", maxValue);
}

}  // namespace Korvane
