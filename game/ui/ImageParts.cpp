/*
 * Drives an image's visibility, colour and sprite, and turns pointer clicks into onClick events
 * for buttons and icons. Setters skip their work when the image reference is empty. A button click
 * passes from OnPointerClick through the optional press animation to OnClick, while an icon goes
 * to OnClick at once. The raycast flag of the button's own image doubles as its lock.
 */
#include "game/ui/ImageParts.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/services/Haptics.h"

namespace Korvane {

CROSSWAY_REGISTER_COMPONENT(ImageParts);
CROSSWAY_REGISTER_COMPONENT(ButtonParts);
CROSSWAY_REGISTER_COMPONENT(IconParts);

void ImageParts::Awake() {
  // An image assigned beforehand is kept; otherwise the one on the same object is used.
  if (!image) image = GetComponent<engine::ui::Image>();
  uGUIParts::Awake();
}

void ImageParts::Show() {
  // Only the image component is switched; the object's active state is not touched.
  if (image) image->setEnabled(true);
}

void ImageParts::Hide() {
  if (image) image->setEnabled(false);
}

void ImageParts::ChangeColor(const engine::Color& c) {
  if (image) image->setColor(c);
}

void ImageParts::ChangeColor(const engine::Color& target, float duration, const engine::AnimationCurve& curve,
                             Callback done) {
  // Without an image the start equals the target, so there is no colour change to play, but done
  // is still handed on.
  ChangeColor(image ? image->color() : target, target, duration, curve, std::move(done));
}

void ImageParts::ChangeColor(const engine::Color& start, const engine::Color& target, float duration,
                             const engine::AnimationCurve& curve, Callback done) {
  // Both ends live in members because the lambda reads them on later steps, after the reference
  // parameters may be gone. At v = 0.25 a channel going from 0.2 to 1.0 is set to 0.4.
  colorStart_ = start;
  colorEnd_ = target;
  Animate(colorRoutine_, duration, curve,
          [this](float v) {
            if (image)
              image->setColor({colorStart_.r + (colorEnd_.r - colorStart_.r) * v,
                               colorStart_.g + (colorEnd_.g - colorStart_.g) * v,
                               colorStart_.b + (colorEnd_.b - colorStart_.b) * v,
                               colorStart_.a + (colorEnd_.a - colorStart_.a) * v});
          },
          std::move(done));
}

void ImageParts::ChangeImage(std::shared_ptr<engine::Sprite> sprite) {
  if (image) image->setSprite(std::move(sprite));
}

void ImageParts::UpdateFillAmount(float rate) {
  if (image) image->setFillAmount(rate);
}

void ImageParts::UpdateRaycastTarget(bool value) {
  if (image) image->setRaycastTarget(value);
}

void ImageParts::Reflect(engine::FieldVisitor& v) {
  uGUIParts::Reflect(v);
  v.Field("image", image);
}

// Buttons.

void ButtonParts::OnPointerClick(engine::ui::PointerEventData&) {
  // This also rejects a click that arrives after Ignore or after a one-time button has been used.
  if (image && !image->raycastTarget()) return;
  // Locking comes before the animation, so a second tap during the dip cannot fire onClick again.
  // Enable lifts the lock.
  if (isOnlyOnce) UpdateRaycastTarget(false);
  if (useAniamtion) PlayAnimation();
  else OnClick();
}

void ButtonParts::PlayAnimation() {
  // With no inner image to move, the click is reported at once instead of being lost.
  if (!buttonImage) {
    OnClick();
    return;
  }
  // OnClick is the completion callback, so listeners hear of the click after the dip and not at
  // the tap.
  buttonImage->MovePosition({0.0f, 0.0f}, {0.0f, -kPressDepth}, kPressSeconds, buttonImage->movementCurve,
                            [this] { OnClick(); });
}

void ButtonParts::OnClick() { onClick.Invoke(); }

void ButtonParts::Ignore() { UpdateRaycastTarget(false); }

void ButtonParts::Enable() { UpdateRaycastTarget(true); }

void ButtonParts::Show() {
  ImageParts::Show();
  if (buttonImage) buttonImage->Show();
  // Alpha is set beside the two images so that other content under the group appears and
  // disappears with them.
  if (canvasGroup) canvasGroup->alpha = 1.0f;
}

void ButtonParts::Hide() {
  ImageParts::Hide();
  if (buttonImage) buttonImage->Hide();
  if (canvasGroup) canvasGroup->alpha = 0.0f;
}

// The instant change goes to the inner image, whereas the inherited timed overloads write to the
// button's own image.
void ButtonParts::ChangeColor(const engine::Color& c) {
  if (buttonImage) buttonImage->ChangeColor(c);
}

void ButtonParts::Reflect(engine::FieldVisitor& v) {
  ImageParts::Reflect(v);
  v.Field("buttonImage", buttonImage);
  v.Field("isOnlyOnce", isOnlyOnce);
  v.Field("useAniamtion", useAniamtion);
  v.Field("canvasGroup", canvasGroup);
}

// Icons.

void IconParts::OnPointerClick(engine::ui::PointerEventData&) { OnClick(); }

void IconParts::OnClick() {
  if (vibrateOnTap) Tessaly::HapticsManager::Play(Tessaly::HapticTypes::LightImpact);
  onClick.Invoke();
}

void IconParts::Reflect(engine::FieldVisitor& v) {
  ImageParts::Reflect(v);
  v.Field("vibrateOnTap", vibrateOnTap);
}

}  // namespace Korvane
