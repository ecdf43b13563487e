/*
 * Turns finger touches, or the mouse when there are no touches, into UI events. Enabled systems
 * add themselves to one shared list, and the first of them in the current world does the work in
 * Update. Each pointer's state stays in pointers_ between frames, and ProcessPointer compares the
 * new sample with it: it finds the object under the pointer, settles enter and exit, then handles
 * press, drag and release in that order.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

CROSSWAY_REGISTER_COMPONENT(EventSystem);
CROSSWAY_REGISTER_COMPONENT(StandaloneInputModule);

namespace {

std::vector<EventSystem*>& Systems() {
  static std::vector<EventSystem*> list;
  return list;
}

bool IsAncestorOrSelf(GameObject* ancestor, GameObject* o) {
  for (; o; o = o->parentObject())
    if (o == ancestor) return true;
  return false;
}

}  // namespace

EventSystem* EventSystem::current() {
  World* w = World::Current();
  for (EventSystem* e : Systems())
    if (e->gameObject()->world() == w) return e;
  return nullptr;
}

void EventSystem::Awake() {
  if (World* w = gameObject()->world()) w->system<InputSystem>();
}

void EventSystem::OnEnable() {
  auto& l = Systems();
  if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}
void EventSystem::OnDisable() { std::erase(Systems(), this); }
void EventSystem::OnDestroy() { std::erase(Systems(), this); }

GameObject* EventSystem::RaycastTopmost(Vector2 screen) {
  World* w = World::Current();
  // Asked every frame a finger moves: the list keeps its room, and a few canvases are put in
  // order by insertion, stably, without the buffer std::stable_sort would take.
  static std::vector<Canvas*> canvases;
  canvases.clear();
  for (Canvas* c : Canvas::allCanvases()) {
    if (c->gameObject()->world() != w || !c->isActiveAndEnabled() || !c->GetComponent<GraphicRaycaster>()) continue;
    // Topmost first: the canvas drawn last.
    auto at = canvases.end();
    while (at != canvases.begin() && (*(at - 1))->drawDepth() < c->drawDepth()) --at;
    // A strict comparison keeps canvases of equal depth in the order they were found: depths 1, 3,
    // 2 become 3, 2, 1, and a second 3 goes behind the first.
    canvases.insert(at, c);
  }
  for (Canvas* c : canvases) {
    auto hits = c->RaycastAll(screen);
    if (!hits.empty()) return hits.front()->gameObject();
  }
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.pointerEnter.get() != nullptr;
}

void EventSystem::Update() {
  if (current() != this) return;
  const int touches = Input::touchCount();
  if (touches > 0) {
    for (int i = 0; i < touches; ++i) {
      Touch t = Input::GetTouch(i);
      const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      ProcessPointer(t.fingerId, t.position, t.phase == TouchPhase::Began, released, true);
      // If this id comes back, the new touch starts with fresh state, click count included; the
      // mouse entry is kept.
      if (released) pointers_.erase(t.fingerId);
    }
    return;
  }
  Vector3 m = Input::mousePosition();
  ProcessPointer(-1, {m.x, m.y}, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), false);
}

void EventSystem::HandleEnterExit(PointerEventData& e, GameObject* hit) {
  GameObject* old = e.pointerEnter.get();
  if (old == hit) return;
  // Objects of the old chain that are not above the new target get an exit; new ones an enter.
  for (GameObject* o = old; o; o = o->parentObject()) {
    // This object also contains the new target, and so does everything above it. Going from C in
    // A/B/C to D in A/D, C and B get an exit, D gets an enter and A hears nothing.
    if (hit && IsAncestorOrSelf(o, hit)) break;
    Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
  }
  e.pointerEnter = hit;
  for (GameObject* o = hit; o; o = o->parentObject()) {
    if (old && IsAncestorOrSelf(o, old)) break;
    Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
  }
}

void EventSystem::ProcessPointer(int pointerId, Vector2 position, bool pressedThisFrame, bool releasedThisFrame,
                                 bool isTouch) {
  PointerEventData& e = pointers_[pointerId];
  e.pointerId = pointerId;
  e.delta = e.pressed || pressedThisFrame ? position - e.position : Vector2(0.0f);
  const bool moved = position != e.position;
  e.position = position;
  e.used = false;

  // Hover costs a raycast: the mouse hovers, a finger only while down.
  GameObject* hit = nullptr;
  // A pointer that needs no raycast keeps its last target, so an element sliding under a still
  // mouse is noticed at the next move, press or release.
  const bool needHit = pressedThisFrame || releasedThisFrame || (!isTouch && moved) || (e.pressed && moved);
  if (needHit) hit = RaycastTopmost(position);
  else hit = e.pointerEnter.get();
  if (!isTouch || e.pressed || pressedThisFrame) HandleEnterExit(e, hit);

  if (pressedThisFrame) {
    e.pressed = true;
    e.pressPosition = position;
    e.eligibleForClick = true;
    e.dragging = false;
    e.delta = {0.0f, 0.0f};
    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // An element that handles clicks but not downs still has to be remembered, or the release
    // would find nothing to match.
    if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
    e.pointerPress = press;
    e.rawPointerPress = hit;
    e.pointerDrag = GetEventHandler<IDragHandler>(hit);
    if (e.pointerDrag)
      Execute<IInitializePotentialDragHandler>(
          e.pointerDrag.get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
  } else if (e.pressed && !releasedThisFrame && moved) {
    // The distance is measured from the press, so slow movement adds up: with a threshold of 10,
    // going from (100, 100) to (106, 108) is exactly 10 and starts the drag.
    if (e.pointerDrag && !e.dragging && glm::length(position - e.pressPosition) >= pixelDragThreshold) {
      Execute<IBeginDragHandler>(e.pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
      e.dragging = true;
      // A drag takes the gesture: the pressed element lets go without a click.
      if (e.pointerPress && e.pointerPress.get() != e.pointerDrag.get()) {
        Execute<IPointerUpHandler>(e.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.pointerPress = nullptr;
      }
      // Also covers an object that is both pressed and dragged: it keeps its press and gets its up
      // on release, but no click.
      e.eligibleForClick = false;
    }
    if (e.dragging && e.pointerDrag) Execute<IDragHandler>(e.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
  }

  // A press and release within one frame passes through both blocks, so a quick tap still clicks.
  if (releasedThisFrame && e.pressed) {
    // The drag branch above skips the release frame, so the last bit of movement is delivered
    // here.
    if (e.dragging && e.pointerDrag && moved) Execute<IDragHandler>(e.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
    if (e.pointerPress) Execute<IPointerUpHandler>(e.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(hit);
    // The click goes out when the release resolves to the object remembered at the press; the null
    // check keeps a press and release over nothing from matching.
    if (e.pointerPress && e.pointerPress.get() == clickTarget && e.eligibleForClick) {
      ++e.clickCount;
      Execute<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (e.dragging && e.pointerDrag) Execute<IEndDragHandler>(e.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    e.pressed = false;
    e.dragging = false;
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.pointerDrag = nullptr;
    // A lifted finger hovers over nothing, so the whole chain gets its exits here, before Update
    // drops the entry.
    if (isTouch) HandleEnterExit(e, nullptr);
  }
}

}  // namespace engine::ui
