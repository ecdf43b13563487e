/*
 * Turns pointer input into button clicks, toggle states and slider values, and shows each
 * control's state by colour and scale. Selectable keeps the pressed flag and redraws through
 * UpdateVisual; Button and Toggle act on a click, Slider on press and drag. Toggle and ToggleGroup
 * call each other: a toggle going on tells its group, which switches the others off through their
 * own Set. The order of steps there matters, because a toggle may refuse to go off while no other
 * one is on.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

CROSSWAY_REGISTER_COMPONENT(Button);
CROSSWAY_REGISTER_COMPONENT(Toggle);
CROSSWAY_REGISTER_COMPONENT(ToggleGroup);
CROSSWAY_REGISTER_COMPONENT(Slider);

namespace {

// A screen point in an element's rect space.
Vector2 ScreenToLocal(const Component* c, Vector2 screen) {
  // Without a canvas or rect the result is the origin, which is the element's pivot.
  auto* canvas = c->GetComponentInParent<Canvas>();
  auto* rt = c->GetComponent<RectTransform>();
  if (!canvas || !rt) return {0.0f, 0.0f};
  Vector3 world = canvas->transform()->TransformPoint(Vector3(canvas->ScreenToCanvas(screen), 0.0f));
  return rt->WorldToLocal({world.x, world.y});
}

}  // namespace

void Selectable::setInteractable(bool v) {
  interactable_ = v;
  // Ends a press in progress, so UpdateVisual also gives back the resting scale.
  if (!v) pressed_ = false;
  UpdateVisual();
}

bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  // The walk starts at the control's own object, so a group placed there counts too. Disabled
  // groups are passed over.
  for (GameObject* o = gameObject(); o; o = o->parentObject())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->isActiveAndEnabled() && !g->interactable) return false;
  return true;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  restScale_ = transform()->localScale();
  UpdateVisual();
}

void Selectable::OnDisable() {
  // A control hidden while held may get no pointer-up; without this it would come back still
  // pressed and shrunk.
  pressed_ = false;
  UpdateVisual();
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  UpdateVisual();
}

// Doesn't ask IsInteractable, so a control that was locked while held is still released.
void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  UpdateVisual();
}

void Selectable::UpdateVisual() {
  if (Graphic* g = targetGraphic.get())
    g->setColor(!IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
  if (pressScale != 1.0f && transform()) {
    // scaled_ lets the scale change once per press. UpdateVisual can run several times while held,
    // and without the flag a pressScale of 0.9 would give 0.9, then 0.81. The resting scale is
    // taken at the press, so a size set since Awake survives.
    if (pressed_ && !scaled_) {
      restScale_ = transform()->localScale();
      transform()->setLocalScale(restScale_ * pressScale);
      scaled_ = true;
    } else if (!pressed_ && scaled_) {
      transform()->setLocalScale(restScale_);
      scaled_ = false;
    }
  }
}

void Selectable::Reflect(FieldVisitor& v) {
  v.Field("interactable", interactable_);
  v.Field("targetGraphic", targetGraphic);
  v.Field("normalColor", normalColor);
  v.Field("pressedColor", pressedColor);
  v.Field("disabledColor", disabledColor);
  v.Field("pressScale", pressScale);
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

// Toggles.

void Toggle::Awake() {
  Selectable::Awake();
  if (graphic) graphic->gameObject()->SetActive(isOn_);
}

void Toggle::OnEnable() {
  // Registration must come first: the others go off only if they find this toggle, already on, in
  // the group's list. The toggle enabled last therefore wins, and no events are raised.
  if (group) group->RegisterToggle(this);
  if (group && isOn_) group->NotifyToggleOn(this, false);
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  // The group holds plain pointers, so a disabled toggle must leave the list. Its own state is
  // kept for the next OnEnable.
  if (group) group->UnregisterToggle(this);
}

void Toggle::setGroup(ToggleGroup* g) {
  if (group) group->UnregisterToggle(this);
  group = g;
  // An inactive toggle only stores the group; OnEnable registers it later.
  if (g && isActiveAndEnabled()) {
    g->RegisterToggle(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::Set(bool v, bool notify) {
  if (isOn_ == v) return;
  // The last one on stays on unless the group allows none.
  if (!v && group && group->isActiveAndEnabled() && !group->allowSwitchOff && isActiveAndEnabled()) {
    bool othersOn = false;
    for (Toggle* t : group->toggles())
      if (t != this && t->isOn()) othersOn = true;
    if (!othersOn) return;
  }
  // The state changes before the group hears of it. If A is on and B is tapped, B is on first, so
  // A finds another toggle on and agrees to go off. A's onValueChanged(false) comes before B's
  // onValueChanged(true).
  isOn_ = v;
  if (graphic) graphic->gameObject()->SetActive(v);
  if (v && group && isActiveAndEnabled()) group->NotifyToggleOn(this, notify);
  if (notify) onValueChanged.Invoke(v);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  setIsOn(!isOn_);
}

void Toggle::Reflect(FieldVisitor& v) {
  Selectable::Reflect(v);
  v.Field("isOn", isOn_);
  v.Field("graphic", graphic);
  v.Field("group", group);
}

void ToggleGroup::RegisterToggle(Toggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  // Loops over a copy, because onValueChanged handlers may enable or disable toggles and so change
  // the list.
  for (Toggle* t : std::vector<Toggle*>(toggles_)) {
    if (t == on || !t->isOn()) continue;
    if (notify) {
      // The one turned on is already on, so the others may go off.
      t->setIsOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
  for (Toggle* t : toggles_)
    if (t->isOn()) return t;
  return nullptr;
}

// Lifts the rule that one must stay on for the length of the loop; otherwise the last toggle would
// refuse. The group's own setting is put back afterwards.
void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool allow = allowSwitchOff;
  allowSwitchOff = true;
  for (Toggle* t : std::vector<Toggle*>(toggles_)) {
    if (notify) t->setIsOn(false);
    else t->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff = allow;
}

// Sliders.

float Slider::normalizedValue() const {
  return maxValue == minValue ? 0.0f : Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::setNormalizedValue(float n) { setValue(Mathf::Lerp(minValue, maxValue, n)); }

void Slider::Set(float v, bool notify) {
  // Sorting the bounds lets minValue be the larger one: with 10 and 0, an input of 12 gives 10.
  float clamped = Mathf::Clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) clamped = std::round(clamped);
  if (clamped == value_) {
    // An unchanged value still redraws, since the range or direction may have changed, but raises
    // no event.
    UpdateVisuals();
    return;
  }
  value_ = clamped;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

// Moves the fill and handle by their anchors, so they follow when their parent is resized; the
// other axis is left alone. At n = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  if (RectTransform* f = fillRect.get()) {
    Vector2 mn = f->anchorMin(), mx = f->anchorMax();
    if (reverse) mn[axis] = 1.0f - n, mx[axis] = 1.0f;
    else mn[axis] = 0.0f, mx[axis] = n;
    f->setAnchorMin(mn);
    f->setAnchorMax(mx);
  }
  if (RectTransform* h = handleRect.get()) {
    Vector2 mn = h->anchorMin(), mx = h->anchorMax();
    mn[axis] = mx[axis] = reverse ? 1.0f - n : n;
    h->setAnchorMin(mn);
    h->setAnchorMax(mx);
  }
}

void Slider::FromPointer(Vector2 screen) {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->rect();
  Vector2 p = ScreenToLocal(this, screen);
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  // The rect is measured from the pivot, so its edge is subtracted first: at width 400 with a
  // centred pivot, p.x = 100 gives (100 + 200) / 400 = 0.75, or 0.25 from right to left. An empty
  // rect gives 0 before any reversal.
  float n = horizontal ? (r.width > 0 ? (p.x - r.x) / r.width : 0.0f) : (r.height > 0 ? (p.y - r.y) / r.height : 0.0f);
  n = Mathf::Clamp01(n);
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1.0f - n;
  setNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  // A press alone moves the value to the pointer, before any drag.
  if (IsInteractable()) FromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) FromPointer(e.position);
}

void Slider::Awake() {
  Selectable::Awake();
  // Brings a loaded value into range without telling listeners.
  Set(value_, false);
  UpdateVisuals();
}

void Slider::Reflect(FieldVisitor& v) {
  Selectable::Reflect(v);
  v.Field("fillRect", fillRect);
  v.Field("handleRect", handleRect);
  v.Field("direction", direction);
  v.Field("minValue", minValue);
  v.Field("maxValue", maxValue);
  v.Field("wholeNumbers", wholeNumbers);
  v.Field("value", value_);
}

}  // namespace engine::ui
