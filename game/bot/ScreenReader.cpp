/*
 * Turns interface objects into screen points that a tap would really land on. FindButton narrows
 * the buttons by state and name, then hands each match to Reachable, which takes the point from
 * ScreenCenter and asks the event system what lies topmost there. Nothing is remembered between
 * calls, so a result holds only for the interface as it stood when asked.
 */
#include "game/bot/ScreenReader.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace bot {

namespace {

engine::ui::Canvas* CanvasOf(const engine::GameObject* go) {
  engine::ui::Canvas* found = nullptr;
  for (const engine::Transform* t = go->transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<engine::ui::Canvas>()) found = c;  // the root canvas draws
  return found;
}

// The topmost hit may be a child such as a label, so its ancestors are climbed; a null hit is
// within nothing.
bool IsWithin(const engine::GameObject* hit, const engine::GameObject* element) {
  for (const engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == element) return true;
  return false;
}

// Matches anywhere in the name, so "play" also finds "Replay".
bool ContainsWord(std::string_view name, std::string_view word) {
  auto lower = [](std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
  };
  return lower(name).find(lower(word)) != std::string::npos;
}

}  // namespace

std::optional<engine::Vector2> ScreenReader::ScreenCenter(const engine::GameObject* element) {
  if (!element) return std::nullopt;
  auto* rect = element->GetComponent<engine::ui::RectTransform>();
  engine::ui::Canvas* canvas = CanvasOf(element);
  if (!rect || !canvas) return std::nullopt;
  engine::Vector3 corners[4];
  rect->GetWorldCorners(corners);
  const engine::Vector3 mid = (corners[0] + corners[2]) * 0.5f;
  return canvas->CanvasToScreen({mid.x, mid.y});
}

std::optional<Tappable> ScreenReader::Reachable(engine::GameObject* element) {
  if (!element || !element->activeInHierarchy()) return std::nullopt;
  auto at = ScreenCenter(element);
  if (!at) return std::nullopt;
  // Only the centre is tested: an element covered there is refused even if its edges show.
  if (!IsWithin(engine::ui::EventSystem::RaycastTopmost(*at), element)) return std::nullopt;
  return Tappable{element, *at};
}

std::optional<Tappable> ScreenReader::FindButton(std::string_view word) {
  for (engine::ui::Button* b : OnCanvases<engine::ui::Button>()) {
    if (!b->isActiveAndEnabled() || !b->interactable()) continue;
    if (!ContainsWord(b->gameObject()->name(), word)) continue;
    // A covered match does not end the search, as a later button with the same word may be
    // reachable.
    if (auto tap = Reachable(b->gameObject())) return tap;
  }
  return std::nullopt;
}

bool ScreenReader::IsOpenGround(engine::Vector2 screen) { return engine::ui::EventSystem::RaycastTopmost(screen) == nullptr; }

}  // namespace bot
