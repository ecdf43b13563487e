/*
 * Keeps one shared table of layer names and maps between names, indices and bit masks.
 * SetLayerName edits that table, so a rename affects every later lookup.
 */
#include "engine/core/LayerMask.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, LayerMask::kCount>& Names() {
  // Built on first use, so callers running during static initialisation also find it filled.
  static std::array<std::string, LayerMask::kCount> names = [] {
    std::array<std::string, LayerMask::kCount> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    n[8] = "Floor";
    n[9] = "PlayerRoad";
    n[10] = "Player";
    n[11] = "Obstacle";
    n[12] = "CrashedObstacle";
    n[13] = "Collectable";
    n[14] = "Scenery";
    n[15] = "Garage";
    return n;
  }();
  return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  const auto& names = Names();
  // Unnamed slots are skipped, so an empty name gives -1 and not the first free slot. If two
  // layers share a name, the lower index wins.
  for (int i = 0; i < kCount; ++i)
    if (!names[i].empty() && names[i] == name) return i;
  return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
  static const std::string none;
  return layer >= 0 && layer < kCount ? Names()[layer] : none;
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  // Bit turns the -1 of an unknown name into 0. "Water" and "Player" give 1 << 4 | 1 << 10 =
  // 0x410.
  for (auto n : names) mask |= Bit(NameToLayer(n));
  return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) Names()[layer] = std::move(name);
}

}  // namespace engine
