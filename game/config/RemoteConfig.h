#pragma once
// Remote values with defaults at the reader: a key reads from the service only once a fetch that
// listed it has been activated. The fetch completes on a worker thread; the keys it activated
// are handed over under a lock, and its messages are logged on the main thread.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Singleton.h"

class RemoteConfig {
 public:
  static constexpr std::chrono::minutes DataFetchTimeSpan{5};

  /// Empty service-side defaults, then a fetch.
  void Init();

  std::string GetString(std::string_view key, std::string_view defaultValue);
  int GetInt32(std::string_view key, int defaultValue);
  int64_t GetLong(std::string_view key, int64_t defaultValue);
  bool GetBoolean(std::string_view key, bool defaultValue);
  double GetDouble(std::string_view key, double defaultValue);

  /// The keys the last successful fetch activated.
  std::vector<std::string> allKeys() const;
  /// Writes what the worker left to say (main thread; readers call it too).
  void Poll();
  /// Waits for a fetch under way (shutdown, tests).
  void WaitForFetch();

  void OnDestroy();

 private:
  friend class Korvane::Singleton<RemoteConfig>;
  RemoteConfig() = default;

  void FetchDataAsync();
  /// Runs on the worker thread.
  void FetchComplete();
  bool Has(std::string_view key);

  mutable std::mutex lock_;
  std::vector<std::string> allKeys_;
  std::vector<std::string> messages_;  // guarded by lock_
};
