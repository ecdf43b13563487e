#pragma once
// A house beside the road: its model is built at creation, a little smaller or larger each time.

#include <string>
#include <vector>

#include "game/stage/MapObject.h"

class House : public engine::Script<House, Korvane::MapObject> {
 public:
  void Awake() override;
  const engine::Vector3& InitScale() const { return initScale; }
  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Vector3 initScale{1.0f};
  /// The house model template.
  std::string templatePath;
  /// When set, each house picks one of these instead.
  std::vector<std::string> templateList;
};
