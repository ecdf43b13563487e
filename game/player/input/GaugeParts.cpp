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
  StopCoroutine(fillCor);
  fillCor = {};
}

void GaugeParts::UpdateFillAmount(float idealFillAmount, float duration, std::function<void()> onFinish) {
  startFillAmount = FillAmount();
  endFillAmount = engine::Mathf::Clamp01(idealFillAmount);
  if (startFillAmount == endFillAmount) return;
  if (duration <= 0.0f) duration = 0.01f;
  StopFill();
  fillCor = StartCoroutine(Fill(duration, std::move(onFinish)));
}

engine::Routine GaugeParts::Fill(float duration, std::function<void()> onFinish) {
  float elapsed = 0.0f;
  float rate = 0.0f;
  while (rate < 1.0f) {
    elapsed += engine::Time::deltaTime();
    rate = engine::Mathf::Clamp01(elapsed / duration);
    SetFill(engine::Mathf::LerpUnclamped(startFillAmount, endFillAmount, rate));
    co_await engine::NextFrame{};
  }
  fillCor = {};
  if (onFinish) onFinish();
}

void GaugeParts::Reflect(engine::FieldVisitor& v) {
  ImageParts::Reflect(v);
  v.Field("fillArea", fillArea);
  v.Field("progressText", progressText);
  v.Field("minValue", minValue);
  v.Field("maxValue", maxValue);
}

}  // namespace Korvane
