#pragma once
// SeIcon (sound effects) and VibrationIcon (vibration): a tappable icon for one of the player's
// switches. On activation it takes the value stored under its own key into Config; a tap flips
// the switch, stores it under both keys and shows the new state (the "on" image tinted
// activeColor, or the "off" image tinted deactiveColor).

#include <string>

#include "engine/core/Color.h"
#include "engine/ui/Image.h"
#include "game/ui/ImageParts.h"

namespace Korvane {

class SwitchIcon : public engine::Script<SwitchIcon, IconParts> {
 public:
  engine::Ref<engine::ui::Image> enableState;
  engine::Ref<engine::ui::Image> disableState;
  engine::Color activeColor = engine::Color::white();
  engine::Color deactiveColor{0.55f, 0.58f, 0.66f, 1.0f};

  void OnEnable() override;
  void OnClick() override;
  /// Flips the switch, stores it and shows it.
  void ChangeMode();
  void ShowState(bool on);

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  /// The key of the icon's own stored value.
  virtual const char* StorageKey() const { return ""; }
  virtual bool Current() const { return true; }
  virtual void Apply(bool /*value*/) {}
};

class SeIcon : public engine::Script<SeIcon, SwitchIcon> {
 public:
  static constexpr const char* STORAGE_KEY = "SE";

 protected:
  const char* StorageKey() const override { return STORAGE_KEY; }
  bool Current() const override;
  void Apply(bool value) override;
};

class VibrationIcon : public engine::Script<VibrationIcon, SwitchIcon> {
 public:
  static constexpr const char* STORAGE_KEY = "Vibration";

 protected:
  const char* StorageKey() const override { return STORAGE_KEY; }
  bool Current() const override;
  /// Also switches the haptics manager, so no pulse plays anywhere while vibration is off.
  void Apply(bool value) override;
};

}  // namespace Korvane
