#pragma once
// The player's three switches: sound effects, music and vibration, kept in the encrypted store.

#include "game/core/SingletonMono.h"

namespace Korvane {

class Config : public SingletonMono<Config> {
 public:
  static constexpr const char* CONFIG_SE = "CONFIG_SE";
  static constexpr const char* CONFIG_BGM = "CONFIG_BGM";
  static constexpr const char* CONFIG_VIRATION = "CONFIG_VIRATION";

  bool CanPlaySound() const { return canPlaySound; }
  bool CanPlayBackgroundMusic() const { return canPlayBackgroundMusic; }
  bool CanPlayVibration() const { return canPlayVibration; }
  /// A changed value is saved at once; setting the current value writes nothing.
  void SetCanPlaySound(bool value);
  void SetCanPlayBackgroundMusic(bool value);
  void SetCanPlayVibration(bool value);

 protected:
  void OnAwake() override;

 private:
  static void Store(bool& field, bool value, const char* key);

  bool canPlaySound = true;
  bool canPlayBackgroundMusic = true;
  bool canPlayVibration = true;
};

}  // namespace Korvane
