#pragma once
// The in-house haptics manager. Phones pulse their vibration motor; this desktop build has no
// motor, so it keeps the kinds it was asked to play (tests and the bot's report read them).

#include <vector>

namespace Tessaly {

enum class HapticTypes {
  LightImpact = 1,
  MediumImpact = 2,
  HeavyImpact = 3,
  Success = 4,
  Vibrate = 7,
};

class HapticsManager {
 public:
  /// Plays one pulse; false when haptics are switched off or the kind is unknown.
  static bool Play(HapticTypes type);
  static bool HapticsActive();
  static void SetHapticsActive(bool active);

  /// The pulses played since the last ClearPlayed, oldest first.
  static const std::vector<HapticTypes>& played();
  static void ClearPlayed();
};

}  // namespace Tessaly
