/*
 * Supplies shared numbers, a flag and a link as inline static variables, so many source files can
 * include the header and still share one copy of each. They are not const: a write in one place
 * changes what later readers everywhere get.
 */
#pragma once
// Game constants, set once at start. SHARE_LINK may be replaced by the setting "share.link".

#include <string>

struct AppConst {
  static inline bool IsStageEditor = false;
  static inline int CONSUME_OIL_LEVEL = 2;
  static inline int COIN_DEFAULT_COUNT = 0;
  static inline int CHIP_DEFAULT_COUNT = 0;
  static inline int OIL_DEFAULT_COUNT = 20;
  static inline int MAGNET_DEFAULT_COUNT = 3;
  static inline int DOUBLE_COIN_DEFAULT_COUNT = 3;
  static inline int INVINCIBLE_DEFAULT_COUNT = 3;
  static inline int DEFAULT_CAR_ID = 100010;
  // As a skin id this lands in slot 0 of ConfigVehicleItem, since 100010 % 10 is 0.
  static inline int DEFUALT_CAR_SKIN_ID = 100010;
  static inline int AUTO_RECOVERY_THRESHOLD = 20;
  static inline int RECOVERY_OIL_PER_UNIT = 1;
  static inline int RECOVERY_OIL_UNIT_TIME = 60;
  static inline int CLEAR_LEVEL_EARN_OIL_COUNT = 2;
  static inline int DAILY_AD_LOTTERY_COUNT = 10;
  static inline int INVINCIBLE_TIME_RELIVE = 10;
  static inline int SHOW_INTERSTIAL_LEVEL = 3;
  static inline int SHARE_COOLING_TIME = 3600;
  static inline std::string SHARE_LINK = "https://crossway.example/store";
};
