#pragma once
// Names of the advert placements. Nothing else in the game reads them.

#include "game/core/SceneSingleton.h"

namespace Korvane {

class KorvaneAdManager : public SceneSingleton<KorvaneAdManager> {
 public:
  static constexpr const char* GetLevelClearKey = "LevelClear";
  static constexpr const char* GetCrashKey = "Crashed";
  static constexpr const char* GetSubmergedKey = "Submerged";
  static constexpr const char* GetFrameOutKey = "FrameOut";
  static constexpr const char* GetAddCoinKey = "AddCoin";
  static constexpr const char* GetMoreCoinKey = "MoreCoin";
  static constexpr const char* GetNewColorKey = "NewColor";
  static constexpr const char* GetChangeCarKey = "ChangeCar";

  void Awake() override;
  void Init(int /*adType*/) {}
};

}  // namespace Korvane
