#pragma once
// Named layers (0..31) and masks of them. Physics matrices and camera culling read the same names.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  static constexpr int kCount = 32;

  /// Layer index of a name, or -1.
  static int NameToLayer(std::string_view name);
  /// Name of a layer index, or "" for an unnamed one.
  static const std::string& LayerToName(int layer);
  /// Mask of the named layers; unknown names add nothing.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static void SetLayerName(int layer, std::string name);

  static constexpr uint32_t Everything = 0xFFFFFFFFu;
  static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < kCount ? 1u << layer : 0u; }
};

}  // namespace engine
