// Configuration tables: any file is read into rows or refused in one line.
#include <cstdint>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "fuzz/FuzzSupport.h"
#include "game/config/ConfigManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The assets folder is set once per process; only the table's contents change between inputs.
  static const bool ready = [] {
    engine::Paths::SetAssetsDir(fuzzing::Scratch() / "assets");
    return true;
  }();
  (void)ready;
  fuzzing::WriteFile(fuzzing::Scratch() / "assets" / "Config" / "Fuzz.json", fuzzing::Text(data, size));
  engine::Assets::Clear();
  if (auto doc = ConfigManager::GetJsonNodeFromFile("Fuzz")) {
    ForEachConfigRow(*doc, [](const ConfigRow& row) {
      // Reads one column past the end as well: a row of 3 is asked for columns 0 to 3, which
      // covers out-of-range access.
      for (size_t c = 0; c < row.size() + 1; ++c) {
        (void)row.Int(c);
        (void)row.Float(c);
        (void)row.Text(c);
        (void)row.IntList(c);
      }
    });
  }
  return 0;
}
