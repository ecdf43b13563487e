#pragma once
// Pointer events for UI elements. Each frame the event system reads the touches (or the mouse as
// the finger), finds the topmost tappable graphic over all canvases (the highest canvas that has
// one wins, so a tap on an upper canvas never reaches a lower one) and delivers enter, exit, down,
// up, click and drag events to the components that implement the handler interfaces, starting at
// the graphic's object and going up to the first object that handles the event.

#include <functional>
#include <map>

#include "engine/core/Math.h"
#include "engine/scene/Script.h"

namespace engine::ui {

struct PointerEventData {
  int pointerId = -1;  // -1 the mouse; touches by finger id
  Vector2 position{0.0f};  // screen pixels, origin bottom-left
  Vector2 delta{0.0f};
  Vector2 pressPosition{0.0f};
  // Held by Ref: a tap may close (destroy) the window it landed on.
  Ref<GameObject> pointerEnter;
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> pointerDrag;
  bool dragging = false;
  bool eligibleForClick = false;
  bool pressed = false;
  int clickCount = 0;
  bool used = false;
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

/// The input settings of the event system.
class StandaloneInputModule : public Script<StandaloneInputModule> {
 public:
  void Reflect(FieldVisitor&) override {}
};

class EventSystem : public Script<EventSystem> {
 public:
  /// The event system that delivers events (the first one enabled), or none.
  static EventSystem* current();

  /// Screen pixels a finger must travel before a drag starts.
  float pixelDragThreshold = 10.0f;

  /// The topmost tappable object under a screen point, or none.
  static GameObject* RaycastTopmost(Vector2 screen);
  /// Whether a pointer (-1 the mouse) is over a tappable UI element.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  /// Feeds one pointer's state for this frame (what Update does with the real input).
  void ProcessPointer(int pointerId, Vector2 position, bool pressedThisFrame, bool releasedThisFrame, bool isTouch);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void Reflect(FieldVisitor& v) override { v.Field("pixelDragThreshold", pixelDragThreshold); }

  /// Finds the first object from `start` upwards with an enabled handler of that kind.
  template <class H>
  static GameObject* GetEventHandler(GameObject* start);
  /// Calls every handler of that kind on the first object upwards that has one; that object.
  template <class H>
  static GameObject* ExecuteHierarchy(GameObject* start, const std::function<void(H&)>& call);
  /// Calls the handlers of that kind on one object; whether there were any.
  template <class H>
  static bool Execute(GameObject* target, const std::function<void(H&)>& call);

 private:
  void HandleEnterExit(PointerEventData& e, GameObject* hit);
  std::map<int, PointerEventData> pointers_;
};

template <class H>
bool EventSystem::Execute(GameObject* target, const std::function<void(H&)>& call) {
  if (!target || !target->activeInHierarchy()) return false;
  bool any = false;
  // Handlers may destroy or add components: collect first.
  std::vector<H*> found;
  for (const auto& c : target->components())
    if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) found.push_back(h);
  for (H* h : found) {
    call(*h);
    any = true;
  }
  return any;
}

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* start) {
  for (GameObject* o = start; o; o = o->parentObject()) {
    for (const auto& c : o->components())
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return o;
  }
  return nullptr;
}

template <class H>
GameObject* EventSystem::ExecuteHierarchy(GameObject* start, const std::function<void(H&)>& call) {
  GameObject* target = GetEventHandler<H>(start);
  if (target) Execute<H>(target, call);
  return target;
}

}  // namespace engine::ui
