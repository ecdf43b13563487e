/*
 * Implements text parts whose colour, and for messages also position, changes over time. The base
 * class works only through the virtual textColor and setTextColor, and TextParts connects those to
 * a real text component. InitColor, captured in Awake, is the resting colour that the fade-in,
 * flashing and message effects start from or return to. One-shot colour changes go through
 * Animate, while flashing and messages run their own coroutines, whose handles are kept so that
 * they can be stopped.
 */
#include "game/ui/TextParts.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Time.h"
#include "game/localization/Localization.h"

namespace Korvane {

CROSSWAY_REGISTER_COMPONENT(BaseTextParts);
CROSSWAY_REGISTER_COMPONENT(TextParts);
CROSSWAY_REGISTER_COMPONENT(FadeInText);
CROSSWAY_REGISTER_COMPONENT(FrashingText);
CROSSWAY_REGISTER_COMPONENT(Message);
CROSSWAY_REGISTER_COMPONENT(TextSynchronizer);

namespace {
engine::Color Mix(const engine::Color& a, const engine::Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void BaseTextParts::Awake() {
  uGUIParts::Awake();
  // Reads through the virtual getter, so a subclass must have its text component ready before
  // calling this Awake.
  InitColor = textColor();
}

void BaseTextParts::ChangeTextColor(const engine::Color& target, float duration, Callback done) {
  ChangeTextColor(textColor(), target, duration, std::move(done));
}

void BaseTextParts::ChangeTextColor(const engine::Color& start, const engine::Color& target, float duration,
                                    Callback done) {
  colorStart_ = start;
  colorEnd_ = target;
  // The lambda runs after this call returns, so it reads the ends from members and not from the
  // reference parameters.
  Animate(colorRoutine_, duration, {}, [this](float v) { setTextColor(Mix(colorStart_, colorEnd_, v)); },
          std::move(done));
}

// Colours are taken by value because the coroutine outlives the call that started it. Unlike
// ChangeTextColor, it can be awaited, which lets Loop chain fades.
engine::Routine BaseTextParts::Fade(engine::Color from, engine::Color to, float duration) {
  duration = SafeDuration(duration);
  float timer = 0.0f, rate = 0.0f;
  while (rate < 1.0f) {
    timer += engine::Time::deltaTime();
    rate = engine::Mathf::Clamp01(timer / duration);
    setTextColor(Mix(from, to, rate));
    // Leaving before the yield ends the fade in the frame that sets the final colour, without
    // waiting one more.
    if (rate >= 1.0f) break;
    co_await engine::NextFrame{};
  }
}

void BaseTextParts::ResetText() {
  // Key 0 means the text has no localized string, so its current content stays.
  if (languageKey != 0) UpdateText(Localization::Instance()->GetString(languageKey));
}

void BaseTextParts::Reflect(engine::FieldVisitor& v) {
  uGUIParts::Reflect(v);
  v.Field("languageKey", languageKey);
}

void TextParts::Awake() {
  // The component is found before the base Awake, which samples its colour into InitColor.
  if (!text) text = GetComponent<engine::ui::Text>();
  BaseTextParts::Awake();
}

void TextParts::Show() {
  if (text) text->setEnabled(true);
}

void TextParts::Hide() {
  if (text) text->setEnabled(false);
}

void TextParts::UpdateText(const std::string& newText) {
  if (text) text->setText(newText);
}

void TextParts::UpdateFont(std::shared_ptr<engine::Font> font) {
  if (text) text->setFont(std::move(font));
}

engine::Color TextParts::textColor() const { return text ? text->color() : InitColor; }

void TextParts::setTextColor(const engine::Color& c) {
  if (text) text->setColor(c);
}

void TextParts::Reflect(engine::FieldVisitor& v) {
  BaseTextParts::Reflect(v);
  v.Field("text", text);
}

void FadeInText::OnActivate() {
  TextParts::OnActivate();
  engine::Color from = InitColor;
  // For an opaque InitColor the fade runs from alpha 0 to alpha 1 with the colour channels
  // unchanged.
  from.a -= 1.0f;
  ChangeTextColor(from, InitColor, fadeDuration);
}

void FadeInText::Reflect(engine::FieldVisitor& v) {
  TextParts::Reflect(v);
  v.Field("fadeDuration", fadeDuration);
}

void FrashingText::OnActivate() {
  TextParts::OnActivate();
  // Stopping the old loop keeps two of them from writing the colour at once.
  StopCoroutine(loop_);
  loop_ = StartCoroutine(Loop());
}

void FrashingText::OnDeactivate() {
  TextParts::OnDeactivate();
  StopCoroutine(loop_);
  loop_ = {};
  // The loop may be stopped halfway through a fade, so the full colour is put back here.
  setTextColor(InitColor);
}

// With the default times one round is 0.1 + 0.3 + 0.3 + 0.1, about 0.8 seconds. The pauses at its
// end and start join into 0.2 seconds of full colour between flashes.
engine::Routine FrashingText::Loop() {
  engine::Color clear = InitColor;
  clear.a = 0.0f;
  for (;;) {
    co_await engine::WaitForSeconds(kPause);
    co_await Fade(InitColor, clear, frashDuration);
    co_await Fade(clear, InitColor, frashDuration);
    co_await engine::WaitForSeconds(kPause);
  }
}

void FrashingText::Reflect(engine::FieldVisitor& v) {
  TextParts::Reflect(v);
  v.Field("frashDuration", frashDuration);
}

void Message::Awake() {
  TextParts::Awake();
  // The resting place is taken once, before any run moves the text, so repeated messages do not
  // drift.
  if (rect_) basePosition_ = rect_->anchoredPosition();
}

void Message::Display(const std::string& message, float duration) {
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  UpdateText(message);
  // Needed for reuse, since the previous run ended by hiding the text.
  Show();
  // A new message replaces the one in progress and restarts from the lower position.
  StopCoroutine(running_);
  running_ = StartCoroutine(Run(SafeDuration(duration)));
}

engine::Routine Message::Run(float duration) {
  // With a resting y of 400 the text starts at 250; a movement curve value of 0.5 puts it at 325.
  const engine::Vector2 from = basePosition_ - engine::Vector2(0.0f, kRise);
  engine::Color clear = InitColor;
  clear.a = 0.0f;
  float timer = 0.0f, rate = 0.0f;
  while (rate < 1.0f) {
    timer += engine::Time::deltaTime();
    rate = engine::Mathf::Clamp01(timer / duration);
    SetAnchoredPosition(from + (basePosition_ - from) * Evaluate(movementCurve, rate));
    // The colour curve gives the share of fading: 0 shows InitColor, 1 is fully transparent.
    setTextColor(Mix(InitColor, clear, Evaluate(colorCurve, rate)));
    if (rate >= 1.0f) break;
    co_await engine::NextFrame{};
  }
  Hide();
}

void Message::Reflect(engine::FieldVisitor& v) {
  TextParts::Reflect(v);
  v.Field("colorCurve", colorCurve);
}

void TextSynchronizer::SyncText(std::string text) {
  // Without a TextParts on the same object the call does nothing.
  if (auto* parts = GetComponent<TextParts>()) parts->UpdateText(text);
}

}  // namespace Korvane
