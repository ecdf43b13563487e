#pragma once
// Builds one level table in a viewing scene: the stage is built without goal handling and
// without map objects reporting themselves near the player.

#include <string>

#include "engine/scene/Script.h"

class StageLoader : public engine::Script<StageLoader> {
 public:
  /// Asset path of the level table to build.
  std::string level;

  void Start() override;
  void Reflect(engine::FieldVisitor& v) override { v.Field("level", level); }

  /// A new object with a loader for that level table, for the viewing mode of the command line.
  static StageLoader* Open(const std::string& levelPath);
};
