#pragma once
// Our remote-configuration service: values from a JSON object (a file, or an http:// address)
// named by the game's settings, fetched on a worker thread, activated on request. Until a fetch
// has been activated it serves nothing but its defaults.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class RemoteConfigService {
 public:
  enum class FetchStatus { None, Pending, Success, Failure };

  static RemoteConfigService& Instance();
  RemoteConfigService();
  ~RemoteConfigService();
  RemoteConfigService(const RemoteConfigService&) = delete;
  RemoteConfigService& operator=(const RemoteConfigService&) = delete;

  /// A file path, "file://<path>" or "http://host[:port]/path"; empty for none.
  void SetSource(std::string source);
  std::string source() const;
  /// Whether there is anywhere to fetch from.
  bool reachable() const;
  /// "available", or what is missing.
  std::string CheckDependencies() const;

  void SetDefaults(std::map<std::string, std::string> defaults);
  /// Reads the source on a worker thread (or reuses the last values while younger than
  /// `cacheExpiration`), then calls `done` on that thread.
  void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void()> done);
  FetchStatus lastFetchStatus() const;
  std::string lastFailureReason() const;
  /// The fetched values become the ones served; false if there was nothing to activate.
  bool Activate();
  /// Keys of the values served (activated and defaults).
  std::vector<std::string> Keys() const;

  std::optional<std::string> GetString(const std::string& key) const;
  int64_t GetLong(const std::string& key) const;
  bool GetBoolean(const std::string& key) const;
  double GetDouble(const std::string& key) const;

  /// Waits for a fetch under way.
  void Wait();
  /// Back to a new service (no source, no values).
  void Reset();

  // Conversions of a served text, as every reader sees them.
  static int64_t ToLong(const std::string& text);
  static bool ToBoolean(const std::string& text);
  static double ToDouble(const std::string& text);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
