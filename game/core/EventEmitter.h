#pragma once
// The event bus: integer event ids, listeners as (component, handler name). The registry is
// shared by every emitter and lives for the whole process, across scene loads.

#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/Singleton.h"

struct EventItem {
  engine::Ref<engine::Component> target;
  std::string methodName;
};

class EventEmitter {
 public:
  void AddListener(int32_t eventName, engine::Component* target, const std::string& methodName);
  /// Removes every entry of that event whose target is the component.
  void RemoveListener(int32_t eventName, engine::Component* target);
  /// Removes the first entry with that target and handler name.
  void RemoveListener(int32_t eventName, engine::Component* target, const std::string& methodName);
  /// Calls each listener's handler on its target's object, on a snapshot of the list; destroyed
  /// targets are skipped and stay listed until removed.
  void Emit(int32_t eventName, const std::any& data = {});

  static std::map<int32_t, std::vector<EventItem>>& s_EventItems();

 private:
  friend class Korvane::Singleton<EventEmitter>;
  EventEmitter() = default;
  static EventItem* GetEventItem(std::vector<EventItem>& list, engine::Component* target,
                                 const std::string& methodName);
};
