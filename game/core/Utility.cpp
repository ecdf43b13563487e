/*
 * Forwards named calls to a component's handlers, ignoring a null target, and turns Unix seconds
 * into local calendar fields.
 */
#include "game/core/Utility.h"

#include <ctime>

#include "engine/scene/Component.h"
#include "engine/scene/WallClock.h"

void Utility::InvokeMethod(engine::Component* target, std::string_view methodName) {
  if (target) target->CallHandler(methodName, nullptr);
}

void Utility::InvokeMethod(engine::Component* target, std::string_view methodName, const std::any& paramaters) {
  if (target) target->CallHandler(methodName, &paramaters);
}

int64_t Utility::GetCurrentTimeStamp() { return engine::WallClock::Now(); }

DateTime Utility::GetDateTime(int64_t timeStamp) {
  std::time_t t = static_cast<std::time_t>(timeStamp);
  std::tm local{};
  localtime_r(&t, &local);
  // The C library counts years from 1900 and months and days of the year from 0: 124 becomes 2024,
  // month 2 becomes 3.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
          local.tm_min,         local.tm_sec,     local.tm_wday, local.tm_yday + 1};
}
