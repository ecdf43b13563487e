/*
 * Drives the on/off icons of the settings. SwitchIcon holds the shared flow of load or flip,
 * Apply, save and ShowState, and the derived icons supply the storage key and the Config option
 * behind it.
 */
#include "game/ui/settings/SwitchIcon.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/audio/Config.h"
#include "game/persistence/PlayerPrefsManager.h"
#include "game/services/Haptics.h"

namespace Korvane {

CROSSWAY_REGISTER_COMPONENT(SwitchIcon);
CROSSWAY_REGISTER_COMPONENT(SeIcon);
CROSSWAY_REGISTER_COMPONENT(VibrationIcon);

void SwitchIcon::OnEnable() {
  // A key not stored yet counts as on.
  const bool stored = PlayerPrefsManager::LoadEncryptedBool(StorageKey(), true);
  Apply(stored);
  ShowState(stored);
}

void SwitchIcon::OnClick() {
  IconParts::OnClick();
  ChangeMode();
}

void SwitchIcon::ChangeMode() {
  // The flip starts from the value in Config, not from the image shown, so a change made elsewhere
  // is respected.
  const bool value = !Current();
  Apply(value);
  PlayerPrefsManager::SaveEncryptedBool(StorageKey(), value);
  ShowState(value);
}

void SwitchIcon::ShowState(bool on) {
  if (enableState) {
    // Exactly one of the two images is enabled, and only that one is tinted.
    enableState->setEnabled(on);
    if (on) enableState->setColor(activeColor);
  }
  if (disableState) {
    disableState->setEnabled(!on);
    if (!on) disableState->setColor(deactiveColor);
  }
}

void SwitchIcon::Reflect(engine::FieldVisitor& v) {
  IconParts::Reflect(v);
  v.Field("enableState", enableState);
  v.Field("disableState", disableState);
  v.Field("activeColor", activeColor);
  v.Field("deactiveColor", deactiveColor);
}

bool SeIcon::Current() const { return Config::Instance()->CanPlaySound(); }
void SeIcon::Apply(bool value) { Config::Instance()->SetCanPlaySound(value); }

bool VibrationIcon::Current() const { return Config::Instance()->CanPlayVibration(); }
void VibrationIcon::Apply(bool value) {
  Config::Instance()->SetCanPlayVibration(value);
  Tessaly::HapticsManager::SetHapticsActive(value);
}

}  // namespace Korvane
