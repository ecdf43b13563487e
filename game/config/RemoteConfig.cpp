/*
 * Fetches values in the background and answers typed reads from them. Init starts the fetch; its
 * callback activates the values, then stores their keys and a message under lock_. Each typed
 * getter goes through Has, which logs waiting messages and looks for the key, so a read made
 * before the fetch has finished simply gets the caller's default.
 */
#include "game/config/RemoteConfig.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/RemoteConfigService.h"

using engine::RemoteConfigService;

void RemoteConfig::Init() {
  RemoteConfigService::Instance().SetDefaults({});
  FetchDataAsync();
}

void RemoteConfig::FetchDataAsync() {
  RemoteConfigService::Instance().FetchAsync(DataFetchTimeSpan, [this] { FetchComplete(); });
}

void RemoteConfig::FetchComplete() {
  auto& service = RemoteConfigService::Instance();
  switch (service.lastFetchStatus()) {
    case RemoteConfigService::FetchStatus::Success: {
      // Activation comes before the keys are listed, so a reader that finds a key there reads
      // activated values.
      service.Activate();
      auto keys = service.Keys();
      std::lock_guard<std::mutex> g(lock_);
      for (auto& k : keys)
        if (std::find(allKeys_.begin(), allKeys_.end(), k) == allKeys_.end()) allKeys_.push_back(std::move(k));
      // The strings may have been moved out above, but the vector keeps its length, so the count
      // still holds.
      messages_.push_back("Remote config: fetched " + std::to_string(keys.size()) + " values");
      break;
    }
    case RemoteConfigService::FetchStatus::Failure: {
      std::lock_guard<std::mutex> g(lock_);
      // The leading "!" marks a warning for Poll, which strips it before logging.
      messages_.push_back("!Remote config: fetch failed (" + service.lastFailureReason() +
                          "); remote values stay at their defaults");
      break;
    }
    default:
      break;
  }
}

void RemoteConfig::Poll() {
  std::vector<std::string> out;
  {
    std::lock_guard<std::mutex> g(lock_);
    // Swapping empties the queue in one short step, so the lock is not held while logging.
    out.swap(messages_);
  }
  for (const auto& m : out) {
    if (m.starts_with("!"))
      engine::Log::Warning(std::string_view(m).substr(1));
    else
      engine::Log::Info(m);
  }
}

void RemoteConfig::WaitForFetch() {
  RemoteConfigService::Instance().Wait();
  Poll();
}

// The fetch callback holds a pointer to this object, so it must finish before the object goes
// away.
void RemoteConfig::OnDestroy() { RemoteConfigService::Instance().Wait(); }

std::vector<std::string> RemoteConfig::allKeys() const {
  std::lock_guard<std::mutex> g(lock_);
  return allKeys_;
}

bool RemoteConfig::Has(std::string_view key) {
  // Poll takes lock_ itself and std::mutex is not recursive, so this call has to stay above the
  // guard.
  Poll();
  std::lock_guard<std::mutex> g(lock_);
  return std::find(allKeys_.begin(), allKeys_.end(), key) != allKeys_.end();
}

std::string RemoteConfig::GetString(std::string_view key, std::string_view defaultValue) {
  if (!Has(key)) return std::string(defaultValue);
  return RemoteConfigService::Instance().GetString(std::string(key)).value_or(std::string(defaultValue));
}

int RemoteConfig::GetInt32(std::string_view key, int defaultValue) {
  int64_t v = GetLong(key, defaultValue);
  // Only the low 32 bits survive: 4294967301 becomes 5.
  return static_cast<int>(static_cast<uint32_t>(v));  // narrowed as a 64-bit integer would be
}

int64_t RemoteConfig::GetLong(std::string_view key, int64_t defaultValue) {
  if (!Has(key)) return defaultValue;
  return RemoteConfigService::Instance().GetLong(std::string(key));
}

bool RemoteConfig::GetBoolean(std::string_view key, bool defaultValue) {
  if (!Has(key)) return defaultValue;
  return RemoteConfigService::Instance().GetBoolean(std::string(key));
}

double RemoteConfig::GetDouble(std::string_view key, double defaultValue) {
  if (!Has(key)) return defaultValue;
  return RemoteConfigService::Instance().GetDouble(std::string(key));
}
