/*
 * Loads three on/off switches from the encrypted preferences on awake and writes one back when a
 * setter changes it; the getters read the copies in memory.
 */
#include "game/audio/Config.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/persistence/PlayerPrefsManager.h"

CROSSWAY_REGISTER_COMPONENT(Korvane::Config);

namespace Korvane {

void Config::OnAwake() {
  SingletonMono<Config>::OnAwake();
  canPlaySound = PlayerPrefsManager::LoadEncryptedBool(CONFIG_SE, true);
  canPlayBackgroundMusic = PlayerPrefsManager::LoadEncryptedBool(CONFIG_BGM, true);
  canPlayVibration = PlayerPrefsManager::LoadEncryptedBool(CONFIG_VIRATION, true);
}

// Shared by the setters: an equal value returns before the save, otherwise the member changes
// first and its own key is written.
void Config::Store(bool& field, bool value, const char* key) {
  if (field == value) return;
  field = value;
  PlayerPrefsManager::SaveEncryptedBool(key, value);
}

void Config::SetCanPlaySound(bool value) { Store(canPlaySound, value, CONFIG_SE); }
void Config::SetCanPlayBackgroundMusic(bool value) { Store(canPlayBackgroundMusic, value, CONFIG_BGM); }
void Config::SetCanPlayVibration(bool value) { Store(canPlayVibration, value, CONFIG_VIRATION); }

}  // namespace Korvane
