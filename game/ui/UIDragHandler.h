#pragma once
// Forwards each drag over its element as the horizontal movement of the finger (screen pixels).

#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"

class UIDragHandler : public engine::Script<UIDragHandler>, public engine::ui::IDragHandler {
 public:
  engine::Event<float> onDrag;
  void OnDrag(engine::ui::PointerEventData& e) override { onDrag.Invoke(e.delta.x); }
};
