#pragma once
// Controls: buttons, toggles with their groups, and sliders. Each tints its target graphic by
// state (normal, pressed, disabled) and, with `pressScale` below 1, shrinks a little while held.

#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool v);
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::white();
  Color pressedColor{0.85f, 0.85f, 0.85f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  /// Scale of the element while held (1: no press animation).
  float pressScale = 1.0f;

  /// Interactable here and in every canvas group above.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData&) override {}
  void OnPointerExit(PointerEventData&) override {}
  void Reflect(FieldVisitor& v) override;

 protected:
  void UpdateVisual();
  bool interactable_ = true;
  bool pressed_ = false;
  bool scaled_ = false;
  Vector3 restScale_{1.0f};
};

class Button : public Script<Button, Selectable>, public IPointerClickHandler {
 public:
  Event<> onClick;
  void OnPointerClick(PointerEventData& e) override;
  /// What a tap does; for code and tests that press the button without a pointer.
  void Press();
};

class ToggleGroup;

class Toggle : public Script<Toggle, Selectable>, public IPointerClickHandler {
 public:
  /// Shown while on.
  Ref<Graphic> graphic;
  Ref<ToggleGroup> group;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool v) { Set(v, true); }
  /// Changes the state without raising onValueChanged.
  void SetIsOnWithoutNotify(bool v) { Set(v, false); }
  void setGroup(ToggleGroup* g);

  void OnPointerClick(PointerEventData& e) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(FieldVisitor& v) override;

 private:
  void Set(bool v, bool notify);
  bool isOn_ = true;
};

/// At most one toggle of the group is on (exactly one unless switching off is allowed).
class ToggleGroup : public Script<ToggleGroup> {
 public:
  bool allowSwitchOff = false;

  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  /// Turns the others off.
  void NotifyToggleOn(Toggle* t, bool notify = true);
  bool AnyTogglesOn() const;
  Toggle* ActiveToggle() const;
  void SetAllTogglesOff(bool notify = true);
  const std::vector<Toggle*>& toggles() const { return toggles_; }

  void Reflect(FieldVisitor& v) override { v.Field("allowSwitchOff", allowSwitchOff); }

 private:
  std::vector<Toggle*> toggles_;
};

class Slider : public Script<Slider, Selectable>, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Event<float> onValueChanged;

  float value() const { return value_; }
  void setValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void setNormalizedValue(float n);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData&) override {}
  void Awake() override;
  void Reflect(FieldVisitor& v) override;

 private:
  void Set(float v, bool notify);
  void FromPointer(Vector2 screen);
  void UpdateVisuals();
  float value_ = 0.0f;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::Slider::Direction> {
  using D = engine::ui::Slider::Direction;
  static constexpr EnumName<D> values[] = {{"LeftToRight", D::LeftToRight},
                                           {"RightToLeft", D::RightToLeft},
                                           {"BottomToTop", D::BottomToTop},
                                           {"TopToBottom", D::TopToBottom}};
};
