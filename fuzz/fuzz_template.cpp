// Templates (the scene reader): any file loads, loads in part with reports, or is refused.
#include <cstdint>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/scene/World.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::World* world = [] {
    engine::Paths::SetAssetsDir(fuzzing::Scratch() / "assets");
    static engine::World w;
    return &w;
  }();
  (void)world;
  fuzzing::WriteFile(fuzzing::Scratch() / "assets" / "Things" / "Fuzz.prefab.json", fuzzing::Text(data, size));
  engine::Assets::Clear();
  if (const engine::GameObject* t = engine::Assets::LoadTemplate("Things/Fuzz")) engine::Object::Instantiate(t);
  return 0;
}
