/*
 * Opens and closes the settings column from a single icon. A click flips isShown, and then Show or
 * Hide turns the icon, moves the buttons of both groups and scales the panel behind them. Buttons
 * and panel are activated before they animate in, and deactivated only by the callback that ends
 * their closing animation.
 */
#include "game/ui/settings/SettingIcon.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

namespace Korvane {

CROSSWAY_REGISTER_COMPONENT(SettingIcon);

using engine::Vector2;
using engine::Vector3;

// Adds the animation component on first use, so buttons and panel need not carry one beforehand.
uGUIParts* SettingIcon::PartsOf(engine::GameObject* go) {
  if (auto* parts = go->GetComponent<uGUIParts>()) return parts;
  return go->AddComponent<uGUIParts>();
}

void SettingIcon::OnEnable() {
  for (engine::Transform* group : {iconListParent.get(), languageParent.get()}) {
    if (!group) continue;
    for (int i = 0; i < group->childCount(); ++i) group->GetChild(i)->gameObject()->SetActive(false);
  }
}

void SettingIcon::OnClick() {
  IconParts::OnClick();
  ChangeMode();
}

void SettingIcon::ChangeMode() {
  isShown = !isShown;
  if (isShown)
    Show();
  else
    Hide();
}

void SettingIcon::Unfold(engine::Transform* group, float spacing) {
  if (!group) return;
  for (int i = 0; i < group->childCount(); ++i) {
    engine::GameObject* button = group->GetChild(i)->gameObject();
    button->SetActive(true);
    uGUIParts* parts = PartsOf(button);
    // The move starts from where the button stands, so a tap during a fold turns it back without a
    // jump.
    Vector2 from = parts->rect() ? parts->rect()->anchoredPosition() : Vector2(0.0f);
    // Targets are measured from the anchor, not from the start: with spacing 130, buttons 0, 1 and
    // 2 end at y 0, -130 and -260.
    parts->MovePosition(from, {0.0f, -spacing * static_cast<float>(i)}, kUnfoldSeconds, movementCurve);
  }
}

void SettingIcon::Fold(engine::Transform* group) {
  if (!group) return;
  for (int i = 0; i < group->childCount(); ++i) {
    engine::GameObject* button = group->GetChild(i)->gameObject();
    if (!button->activeSelf()) continue;
    uGUIParts* parts = PartsOf(button);
    Vector2 from = parts->rect() ? parts->rect()->anchoredPosition() : Vector2(0.0f);
    // The button may be destroyed before the move ends, so the callback holds a Ref and checks it.
    engine::Ref<engine::GameObject> held = button;
    parts->MovePosition(from, {0.0f, 0.0f}, kUnfoldSeconds, movementCurve, [held] {
      if (held) held->SetActive(false);
    });
  }
}

void SettingIcon::Show() {
  Rotate({0.0f, 0.0f, kShownAngle}, kUnfoldSeconds, rotationCurve);
  Unfold(iconListParent.get(), kIconSpacing);
  Unfold(languageParent.get(), kLanguageSpacing);
  if (!window) return;
  window->SetActive(true);
  if (auto* g = window->GetComponent<engine::ui::Graphic>()) g->setRaycastTarget(true);
  uGUIParts* parts = PartsOf(window.get());
  parts->SetLocalScale(Vector3(0.0f));
  // The panel grows from 0 to 1.1 in 0.25 seconds, then settles at 1.0 in another 0.1.
  parts->ChangeScale(Vector3(kWindowOvershoot), kUnfoldSeconds, [parts] { parts->ChangeScale(Vector3(1.0f), 0.1f); });
}

void SettingIcon::Hide() {
  Rotate({0.0f, 0.0f, 0.0f}, kUnfoldSeconds, rotationCurve);
  Fold(iconListParent.get());
  Fold(languageParent.get());
  if (!window || !window->activeSelf()) return;
  uGUIParts* parts = PartsOf(window.get());
  engine::Ref<engine::GameObject> held = window;
  // Closing starts from full size even if the opening had not finished: up to 1.1 in 0.1 seconds,
  // then down to 0 in 0.2, and only then inactive.
  parts->SetLocalScale(Vector3(1.0f));
  parts->ChangeScale(Vector3(kWindowOvershoot), 0.1f, [parts, held] {
    parts->ChangeScale(Vector3(0.0f), 0.2f, [held] {
      if (held) held->SetActive(false);
    });
  });
}

void SettingIcon::Reflect(engine::FieldVisitor& v) {
  IconParts::Reflect(v);
  v.Field("iconListParent", iconListParent);
  v.Field("languageParent", languageParent);
  v.Field("window", window);
  v.Field("isShown", isShown);
}

}  // namespace Korvane
