/*
 * Gates pulses with one on/off flag and records the accepted ones in one list, both shared by the
 * whole process.
 */
#include "game/services/Haptics.h"

namespace Tessaly {
namespace {
bool g_active = true;
// A function-local static is built on first use, so the order of static initialisation does not
// matter.
std::vector<HapticTypes>& Played() {
  static std::vector<HapticTypes> played;
  return played;
}
}  // namespace

bool HapticsManager::Play(HapticTypes type) {
  if (!g_active) return false;
  switch (type) {
    case HapticTypes::LightImpact:
    case HapticTypes::MediumImpact:
    case HapticTypes::HeavyImpact:
    case HapticTypes::Success:
    case HapticTypes::Vibrate:
      // Keeps memory bounded in long runs; the newest pulses are the interesting ones.
      if (Played().size() >= 4096) Played().erase(Played().begin(), Played().begin() + 2048);
      // The trim comes before this append: at 4096 entries the oldest 2048 go, and the list then
      // holds 2049.
      Played().push_back(type);
      return true;
  }
  return false;
}

bool HapticsManager::HapticsActive() { return g_active; }
void HapticsManager::SetHapticsActive(bool active) { g_active = active; }
const std::vector<HapticTypes>& HapticsManager::played() { return Played(); }
void HapticsManager::ClearPlayed() { Played().clear(); }

}  // namespace Tessaly
