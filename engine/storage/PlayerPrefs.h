#pragma once
// The process's preference store: a static facade over the KeyValueStore of
// <data folder>/prefs.sqlite3 (opened on first use). Save() writes pending changes to disk.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore;

class PlayerPrefs {
 public:
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, int value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  /// Flushes pending changes in one transaction.
  static void Save();

  /// The store in use, opened on first use.
  static KeyValueStore& store();
  /// Uses this database file from now on (the previous store is flushed and closed).
  static void Open(const std::filesystem::path& file);
  /// Flushes and closes; the next use opens the data folder's store again.
  static void Close();
  static std::filesystem::path DefaultFile();
};

}  // namespace engine
