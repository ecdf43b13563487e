/*
 * Separates colour logic from the text component: the base class animates through virtual
 * accessors, and TextParts supplies the real ones. The effect classes derive from TextParts and
 * differ in what starts them: activation for the fade-in and the flashing, an explicit Display
 * call for messages. Overrides of Awake and the activation hooks have to call their base version,
 * because InitColor and the component reference are set up there.
 */
#pragma once
// Animated texts: colour fades, a fade-in on activation, a flashing loop, a rising and fading
// message, and a forwarder that lets other code set a TextParts' text.

#include <memory>
#include <string>

#include "engine/text/Font.h"
#include "engine/ui/Text.h"
#include "game/ui/uGUIParts.h"

namespace Korvane {

class BaseTextParts : public engine::Script<BaseTextParts, uGUIParts> {
 public:
  // Localization key used by ResetText; 0 stands for none.
  int languageKey = 0;
  // Overwritten in Awake with the colour the text has then, so a value set earlier does not last
  // for a TextParts with a text component.
  engine::Color InitColor = engine::Color::white();

  void Awake() override;
  void ChangeTextColor(const engine::Color& target, float duration, Callback done = {});
  void ChangeTextColor(const engine::Color& start, const engine::Color& target, float duration, Callback done = {});
  /// Back to the text of languageKey (when it has one).
  virtual void ResetText();
  // The base versions hold no text: updates are dropped and the colour reads as InitColor.
  virtual void UpdateText(const std::string&) {}
  virtual engine::Color textColor() const { return InitColor; }
  virtual void setTextColor(const engine::Color&) {}
  // Covers ChangeTextColor only; a running Fade does not use this routine.
  bool isColoring() const { return colorRoutine_.running; }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  engine::Routine Fade(engine::Color from, engine::Color to, float duration);
  engine::Color colorStart_, colorEnd_;
  Animation colorRoutine_;
};

class TextParts : public engine::Script<TextParts, BaseTextParts> {
 public:
  engine::Ref<engine::ui::Text> text;

  void Awake() override;
  void Show() override;
  void Hide() override;
  void UpdateText(const std::string& newText) override;
  void UpdateFont(std::shared_ptr<engine::Font> font);
  engine::Color textColor() const override;
  void setTextColor(const engine::Color& c) override;
  void Reflect(engine::FieldVisitor& v) override;
};

class FadeInText : public engine::Script<FadeInText, TextParts> {
 public:
  // Seconds from transparent to InitColor, replayed on each activation.
  float fadeDuration = 0.5f;
  void OnActivate() override;
  void Reflect(engine::FieldVisitor& v) override;
};

class FrashingText : public engine::Script<FrashingText, TextParts> {
 public:
  // Seconds for one direction of the flash, so out and back take twice as long.
  float frashDuration = 0.3f;
  static constexpr float kPause = 0.1f;
  void OnActivate() override;
  void OnDeactivate() override;
  // True between activation and deactivation, since OnDeactivate clears the handle.
  bool flashing() const { return static_cast<bool>(loop_); }
  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Routine Loop();
  engine::RoutineHandle loop_;
};

class Message : public engine::Script<Message, TextParts> {
 public:
  // Maps a message's progress to its transparency, apart from the movement curve.
  engine::AnimationCurve colorCurve;
  // Distance below the resting position at which a message starts.
  static constexpr float kRise = 150.0f;

  void Awake() override;
  void Display(const std::string& message, float duration);
  engine::Vector2 basePosition() const { return basePosition_; }
  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Routine Run(float duration);
  // End point of the rise, read from the rect in Awake.
  engine::Vector2 basePosition_{0.0f};
  // The current message's coroutine, kept so that the next Display can stop it.
  engine::RoutineHandle running_;
};

class TextSynchronizer : public engine::Script<TextSynchronizer> {
 public:
  void SyncText(std::string text);
  // Registers the method under a string, so renaming the C++ method alone leaves the handler name
  // as it is.
  static void DeclareHandlers(engine::Handlers<TextSynchronizer>& h) { h.Add("SyncText", &TextSynchronizer::SyncText); }
};

}  // namespace Korvane
