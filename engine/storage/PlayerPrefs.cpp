/*
 * Keeps one KeyValueStore in a function-local slot and sends each preference call through store(),
 * which fills the slot when it is empty. Open and Close replace or empty that slot, so a reference
 * taken from store() is dead after either call.
 */
#include "engine/storage/PlayerPrefs.h"

#include <limits>
#include <memory>

#include "engine/assets/Paths.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {
namespace {
std::unique_ptr<KeyValueStore>& Slot() {
  static std::unique_ptr<KeyValueStore> store;
  return store;
}
}  // namespace

std::filesystem::path PlayerPrefs::DefaultFile() { return Paths::DataDir() / "prefs.sqlite3"; }

KeyValueStore& PlayerPrefs::store() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<KeyValueStore>(DefaultFile());
  return *slot;
}

void PlayerPrefs::Open(const std::filesystem::path& file) {
  // The old store is destroyed before the new one is built, so the two never overlap, even on the
  // same file. If building throws, the slot stays empty and the next use opens DefaultFile().
  Close();
  Slot() = std::make_unique<KeyValueStore>(file);
}

void PlayerPrefs::Close() { Slot().reset(); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  auto v = store().GetString(key);
  return v ? *v : std::string(defaultValue);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  auto v = store().GetInt(key);
  // A stored number too wide for int counts as missing instead of being cut: 3000000000 gives
  // defaultValue.
  if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return defaultValue;
  return static_cast<int>(*v);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { store().SetString(key, value); }
void PlayerPrefs::SetInt(std::string_view key, int value) { store().SetInt(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { store().DeleteAll(); }
void PlayerPrefs::Save() { store().Flush(); }

}  // namespace engine
