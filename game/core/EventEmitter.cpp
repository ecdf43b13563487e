/*
 * Keeps a list of listeners for each event id and calls them by handler name, in the order they
 * were added. AddListener and the two RemoveListener forms edit the stored list, while Emit works
 * from a copy of it.
 */
#include "game/core/EventEmitter.h"

#include "engine/scene/GameObject.h"

std::map<int32_t, std::vector<EventItem>>& EventEmitter::s_EventItems() {
  static std::map<int32_t, std::vector<EventItem>> items;
  return items;
}

EventItem* EventEmitter::GetEventItem(std::vector<EventItem>& list, engine::Component* target,
                                      const std::string& methodName) {
  for (auto& item : list)
    if (item.target.get() == target && item.methodName == methodName) return &item;
  return nullptr;
}

void EventEmitter::AddListener(int32_t eventName, engine::Component* target, const std::string& methodName) {
  // Creates an empty list for a new event id; removing and emitting use find instead, so they add
  // no entries.
  auto& list = s_EventItems()[eventName];
  // A pair of target and handler is stored once, so adding it twice still gives one call per Emit.
  if (GetEventItem(list, target, methodName)) return;
  list.push_back({engine::Ref<engine::Component>(target), methodName});
}

void EventEmitter::RemoveListener(int32_t eventName, engine::Component* target) {
  auto it = s_EventItems().find(eventName);
  if (it == s_EventItems().end()) return;
  std::erase_if(it->second, [&](const EventItem& e) { return e.target.get() == target; });
}

void EventEmitter::RemoveListener(int32_t eventName, engine::Component* target, const std::string& methodName) {
  auto it = s_EventItems().find(eventName);
  if (it == s_EventItems().end()) return;
  auto& list = it->second;
  for (auto e = list.begin(); e != list.end(); ++e)
    if (e->target.get() == target && e->methodName == methodName) {
      list.erase(e);
      // The erase has invalidated the iterator, so the loop must not go on.
      return;
    }
}

void EventEmitter::Emit(int32_t eventName, const std::any& data) {
  auto it = s_EventItems().find(eventName);
  if (it == s_EventItems().end()) return;
  // Handlers may add or remove listeners as they run, which could invalidate a loop over the live
  // list. Such changes take effect from the next Emit.
  std::vector<EventItem> snapshot = it->second;
  for (const auto& item : snapshot) {
    // Resolved just before each call, because an earlier handler may have destroyed this target.
    engine::Component* target = item.target.get();
    if (!target || !target->gameObject()) continue;
    target->gameObject()->SendMessage(item.methodName, data);
  }
}
