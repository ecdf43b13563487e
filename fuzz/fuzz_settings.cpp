// settings.json and store-secret.json: any file gives settings or the defaults, and a secret
// that is valid or replaced, never an abort.
#include <cstdint>

#include "engine/assets/Paths.h"
#include "fuzz/FuzzSupport.h"
#include "game/persistence/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto dir = fuzzing::Scratch() / "data";
  std::filesystem::remove_all(dir);
  engine::Paths::SetDataDir(dir);
  fuzzing::WriteFile(dir / "settings.json", fuzzing::Text(data, size));
  fuzzing::WriteFile(dir / "store-secret.json", fuzzing::Text(data, size));
  Settings::Reload();
  (void)Settings::Get("store.password");
  (void)Settings::Get("remoteConfig.source", "");
  StoreSecret secret = StoreSecret::Resolve();
  if (!StoreSecret::IsValid(secret.password) || !StoreSecret::IsValid(secret.salt)) __builtin_trap();
  return 0;
}
