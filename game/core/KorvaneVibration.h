#pragma once
// The vibration gate: pulses reach the haptics manager only while the player allows vibration.

#include "game/audio/Config.h"
#include "game/core/SceneSingleton.h"
#include "game/services/Haptics.h"

namespace Korvane {

class KorvaneVibration : public SceneSingleton<KorvaneVibration> {
 public:
  void Awake() override;

  /// Plays a haptics kind (1 light, 2 medium, 3 heavy, 4 success, 7 plain); false when
  /// vibration is off or the manager refused.
  // Inline so that game_core itself does not link the switches or the haptics manager.
  bool Vibrate(int type) {
    if (!Config::Instance()->CanPlayVibration()) return false;
    return Tessaly::HapticsManager::Play(static_cast<Tessaly::HapticTypes>(type));
  }
  bool LightVibrate() { return Vibrate(1); }
  bool MediumVibrate() { return Vibrate(2); }
  bool HeavyVibrate() { return Vibrate(3); }
  bool SuccessVibrate() { return Vibrate(4); }
  bool PlainVibrate() { return Vibrate(7); }
};

}  // namespace Korvane
