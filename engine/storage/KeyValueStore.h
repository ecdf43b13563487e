#pragma once
// The persistent key-value store: strings and integers in one SQLite table (WAL). Every entry is
// held in memory; writes stay pending until Flush, which writes them all in one transaction, so
// a crash leaves either the old or the new values on disk.
//
// A file that cannot be opened or written now (disk full, read-only, locked) is left untouched:
// the store plays on from memory, says so once and tries again at each flush. A file proven
// damaged (or holding anything but the store's own table) is moved aside once, at the first
// flush, and the store starts fresh. A save is never replaced by one holding less otherwise.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
 public:
  /// Opens (or creates) the database file; never fails: problems are logged and the store then
  /// runs on what it could read (nothing for a damaged file).
  explicit KeyValueStore(std::filesystem::path file);
  /// Writes what is still pending.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  const std::filesystem::path& path() const;
  /// The file on disk was found damaged (and was not yet moved aside).
  bool damaged() const;
  /// The last flush (or the opening) reached the file.
  bool writable() const;
  /// Moves the file aside as "<file>.<label>-<n>" and starts an empty store in its place (a save
  /// this run cannot read). None, with nothing written from now on, when it cannot be moved.
  std::optional<std::filesystem::path> SetAside(std::string_view label);

  /// None when absent or of the other kind.
  std::optional<std::string> GetString(std::string_view key) const;
  std::optional<int64_t> GetInt(std::string_view key) const;
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int64_t value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  size_t size() const;
  /// The entry's ordinal in the table (stable while it exists), for messages that must not show
  /// the key itself.
  std::optional<int64_t> Position(std::string_view key) const;
  void ForEachKey(const std::function<void(const std::string&)>& fn) const;

  /// Changes waiting for a flush.
  bool dirty() const;
  /// Writes every pending change in one transaction. False (with one error line) if the file
  /// could not be written; the changes then stay pending.
  bool Flush();
  /// Folds the write-ahead log into the file. Commits never do it themselves; call it where a
  /// pause costs nothing (a scene change). Closing the store does it too.
  bool Checkpoint();
  /// Transactions this store committed to disk.
  int64_t commitCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
