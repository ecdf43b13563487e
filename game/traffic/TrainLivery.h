#pragma once
// The train wears its level's colour scheme, as the railway under it does: its body in the
// scheme's tree colour and its roofs in that colour's shade. The model tool paints those parts in
// marker colours; the rest (glass, trim, stripes, lamps) keeps its own.

#include <vector>

#include "engine/scene/Object.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

class TrainLivery {
 public:
  enum class Part { Own, Body, Roof };
  /// Which scheme material a part painted in `rgb` (0xRRGGBB) takes.
  static Part PartOf(unsigned rgb);

  /// Sorts the model's parts by their marker colours.
  void Collect(engine::GameObject* model);
  /// Gives the sorted parts the current scheme's materials.
  void Apply() const;

 private:
  std::vector<engine::Ref<engine::MeshRenderer>> body, roof;
};
