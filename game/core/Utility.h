#pragma once
// Small shared utilities.

#include <any>
#include <cstdint>
#include <string_view>

namespace engine {
class Component;
class GameObject;
}

struct DateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int dayOfWeek = 4;  // 0 = Sunday
  int dayOfYear = 1;  // 1-based
};

class Utility {
 public:
  /// Calls the named handler of that one component, with or without the argument; nothing
  /// happens if it has none.
  static void InvokeMethod(engine::Component* target, std::string_view methodName);
  static void InvokeMethod(engine::Component* target, std::string_view methodName, const std::any& paramaters);
  /// UTC now in whole Unix seconds (the game's wall clock).
  static int64_t GetCurrentTimeStamp();
  /// The local date and time of 1970-01-01 plus that many seconds.
  static DateTime GetDateTime(int64_t timeStamp);
  /// A screen-space UI root named "UICanvas" drawn by its own camera of that depth (defined
  /// with the window manager, which links the UI toolkit).
  static engine::GameObject* CreateUICanvas(float cameraDepth);
};
