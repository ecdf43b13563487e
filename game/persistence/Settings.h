#pragma once
// The game's settings: environment variables (CROSSWAY_<KEY>, "store.password" ->
// CROSSWAY_STORE_PASSWORD, "remoteConfig.source" -> CROSSWAY_REMOTE_CONFIG_SOURCE) over
// settings.json in the data folder (flat dotted keys or nested objects). Values are never logged:
// several of them are secrets.

#include <optional>
#include <string>
#include <string_view>

class Settings {
 public:
  static std::optional<std::string> Get(std::string_view key);
  static std::string Get(std::string_view key, std::string_view fallback);
  static std::string EnvironmentName(std::string_view key);
  /// Reads settings.json again on the next Get (the data folder or the file changed).
  static void Reload();
};

/// The password and salt of the save cipher: the settings "store.password" and "store.salt"
/// (each 24 ASCII letters and digits), else a pair made once for this installation and kept in
/// store-secret.json in the data folder (readable by the owner only).
struct StoreSecret {
  std::string password;
  std::string salt;

  static StoreSecret Resolve();
  static bool IsValid(std::string_view text);
};
