/*
 * Names the integer ids passed to EventEmitter as eventName. Each needs its own number, since
 * listeners are grouped by number alone.
 */
#pragma once
// Event identifiers of the event bus.

#include <cstdint>

struct GMessage {
  static constexpr int32_t STAGE_PROGRESS_CHANGED = 10000;
  static constexpr int32_t GAME_START = 20000;
  static constexpr int32_t GAME_FAIL_THREE_TIMES = 20001;
  static constexpr int32_t CAR_CHANGED = 30000;
  static constexpr int32_t OPEN_NORMAL_BOX = 4000;
};
