#pragma once
// The time to the next unit of oil, "mm:ss", shown while the tank is below the refill threshold.
// Hiding switches off `content` (the label and its backing) and leaves this object running, so
// the 1 s tick goes on and can show the label again.

#include "engine/scene/Script.h"
#include "engine/ui/Text.h"

class UIOilCoolDown : public engine::Script<UIOilCoolDown> {
 public:
  engine::Ref<engine::ui::Text> text;
  engine::Ref<engine::GameObject> content;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Tick();

  bool shown() const;

  static void DeclareHandlers(engine::Handlers<UIOilCoolDown>& h) { h.Add("Tick", &UIOilCoolDown::Tick); }
  void Reflect(engine::FieldVisitor& v) override;

 private:
  void SetShown(bool shown);
};
