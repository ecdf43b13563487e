// The save store: one flush of 100 changed keys, and opening a save of 500 keys.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/persistence/PlayerPrefsManager.h"

namespace {

// Times the save store at two levels: KeyValueStore directly, and PlayerPrefsManager's encrypted
// values on top of PlayerPrefs. Each benchmark works in a new temporary folder from FreshDir, so
// no earlier save affects it. The store is closed before the folder is removed.
std::filesystem::path FreshDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "crossway-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the string itself becomes the folder's path.
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

void BM_FlushOf100ChangedKeys(benchmark::State& state) {
  auto dir = FreshDir();
  {
    engine::KeyValueStore store(dir / "prefs.sqlite3");
    int round = 0;
    for (auto _ : state) {
      state.PauseTiming();
      // A new round number changes all 100 values, so each flush has real work; setting them is
      // left out of the timing.
      ++round;
      for (int k = 0; k < 100; ++k) store.SetString("key" + std::to_string(k), "value " + std::to_string(round));
      state.ResumeTiming();
      store.Flush();
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FlushOf100ChangedKeys)->Unit(benchmark::kMicrosecond);

void BM_100EncryptedSavesAndTheirFlush(benchmark::State& state) {
  auto dir = FreshDir();
  engine::PlayerPrefs::Open(dir / "prefs.sqlite3");
  PlayerPrefsManager::UseCipher("Q7mK2xP9vR4tL8wN3bY6cZ1d", "H5jT0sF8gA3kE6uW9nM2pV4q");
  int round = 0;
  for (auto _ : state) {
    ++round;
    // Here the sets are timed too, so the figure includes encrypting 100 values as well as writing
    // them.
    for (int k = 0; k < 100; ++k) PlayerPrefsManager::SetEncryptedInt("KEY." + std::to_string(k), round);
    PlayerPrefsManager::Save();
    PlayerPrefsManager::FlushIfModified();
  }
  engine::PlayerPrefs::Close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_100EncryptedSavesAndTheirFlush)->Unit(benchmark::kMicrosecond);

void BM_OpenAndLoadASaveOf500Keys(benchmark::State& state) {
  auto dir = FreshDir();
  auto file = dir / "prefs.sqlite3";
  {
    engine::KeyValueStore store(file);
    // Values are 44 characters of one letter, cycling through the alphabet: key27 holds B's.
    for (int k = 0; k < 500; ++k) store.SetString("key" + std::to_string(k), std::string(44, 'A' + k % 26));
    store.Flush();
  }
  for (auto _ : state) {
    // Built and destroyed in every iteration, so closing the store is timed along with opening it.
    engine::KeyValueStore store(file);
    benchmark::DoNotOptimize(store.size());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OpenAndLoadASaveOf500Keys)->Unit(benchmark::kMicrosecond);

}  // namespace
