/*
 * Layers click handling over a common image part: the base holds the image and the colour
 * animation, and the two derived classes add an event and a way to reach it. OnPointerClick is the
 * entry point from the event system, and OnClick is the virtual step that raises the event.
 * Subclasses can replace that last step without touching the input handling.
 */
#pragma once
// Animated images, and the tappable parts built on them: ButtonParts (a button whose inner image
// dips when tapped, then reports the click) and IconParts (a tappable icon with a light haptic).

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "game/ui/uGUIParts.h"

namespace Korvane {

class ImageParts : public engine::Script<ImageParts, uGUIParts> {
 public:
  // May be left empty, in which case Awake looks for an image on the same object.
  engine::Ref<engine::ui::Image> image;

  void Awake() override;
  void Show() override;
  void Hide() override;
  void ChangeColor(const engine::Color& c) override;
  void ChangeColor(const engine::Color& target, float duration, const engine::AnimationCurve& curve, Callback done = {});
  void ChangeColor(const engine::Color& start, const engine::Color& target, float duration,
                   const engine::AnimationCurve& curve, Callback done = {});
  void ChangeImage(std::shared_ptr<engine::Sprite> sprite);
  void UpdateFillAmount(float rate);
  void UpdateRaycastTarget(bool value);
  bool isColoring() const { return colorRoutine_.running; }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  // Ends of the current timed fade, overwritten when another one starts.
  engine::Color colorStart_, colorEnd_;
  Animation colorRoutine_;
};

class ButtonParts : public engine::Script<ButtonParts, ImageParts>, public engine::ui::IPointerClickHandler {
 public:
  // The part that dips and takes instant colour changes; the inherited image takes the clicks.
  engine::Ref<ImageParts> buttonImage;
  // When set, the first accepted click disables further ones until Enable is called.
  bool isOnlyOnce = false;
  // When false, a click reaches OnClick without the press delay.
  bool useAniamtion = true;
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;
  engine::Event<> onClick;

  // Downward travel of the dip; the inner image moves from y = 0 to y = -10.
  static constexpr float kPressDepth = 10.0f;
  static constexpr float kPressSeconds = 0.125f;

  void OnPointerClick(engine::ui::PointerEventData& e) override;
  virtual void PlayAnimation();
  virtual void OnClick();
  // Ignore and Enable switch click acceptance only and leave the look unchanged.
  virtual void Ignore();
  virtual void Enable();
  void Show() override;
  void Hide() override;
  using ImageParts::ChangeColor;
  void ChangeColor(const engine::Color& c) override;

  void Reflect(engine::FieldVisitor& v) override;
};

// Has no press animation and no one-time lock, so each click delivered to it raises onClick.
class IconParts : public engine::Script<IconParts, ImageParts>, public engine::ui::IPointerClickHandler {
 public:
  bool vibrateOnTap = true;
  engine::Event<> onClick;

  void OnPointerClick(engine::ui::PointerEventData& e) override;
  virtual void OnClick();
  void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace Korvane
