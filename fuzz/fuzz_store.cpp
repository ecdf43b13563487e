// The save store on any file: it opens (damaged or not), reads, takes a save and opens again,
// without crashing or running anything the file carries.
#include <cstdint>

#include "engine/storage/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto dir = fuzzing::Scratch() / "store";
  std::filesystem::remove_all(dir);
  const auto file = dir / "prefs.sqlite3";
  fuzzing::WriteFile(file, fuzzing::Text(data, size));
  {
    engine::KeyValueStore store(file);
    store.ForEachKey([&](const std::string& key) {
      (void)store.GetString(key);
      (void)store.GetInt(key);
    });
    store.SetInt("level", 3);
    store.Flush();
  }
  engine::KeyValueStore again(file);
  if (again.writable() && again.GetInt("level") != 3) __builtin_trap();
  return 0;
}
