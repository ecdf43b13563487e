#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <map>
#include <unordered_map>
#include <variant>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Value = std::variant<std::string, int64_t>;

struct Entry {
  Value value;
  int64_t id;
};

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return rc_ == SQLITE_OK; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_;
};

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (id INTEGER PRIMARY KEY, key TEXT NOT NULL UNIQUE, value)";

}  // namespace

struct KeyValueStore::Impl {
  std::filesystem::path file;
  sqlite3* db = nullptr;
  bool damaged = false;
  bool writeFailed = false;  // the last flush failed; its error was logged once
  std::unordered_map<std::string, Entry, StringHash, std::equal_to<>> entries;
  // Pending changes by key: a value to write, or none to delete. Ordered for a stable write.
  std::map<std::string, std::optional<Entry>, std::less<>> pending;
  bool clearAll = false;
  int64_t nextId = 1;
  int64_t commits = 0;

  std::string Name() const { return file.string(); }

  // The flush's statements, prepared at its first write and kept while the file is open: a save
  // in play then parses nothing.
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;

  bool PrepareWrites() {
    if (upsert) return true;
    const bool ok =
        sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db,
                           "INSERT INTO prefs (id, key, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &upsert, nullptr) == SQLITE_OK;
    if (!ok) FinalizeWrites();
    return ok;
  }

  void FinalizeWrites() {
    for (sqlite3_stmt** s : {&begin, &commit, &upsert, &remove}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
  }

  /// Runs a prepared statement without results.
  bool Step(sqlite3_stmt* s, std::string& error) {
    const bool done = sqlite3_step(s) == SQLITE_DONE;
    if (!done) error = sqlite3_errmsg(db);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return done;
  }

  void Close(bool checkpoint) {
    if (!db) return;
    FinalizeWrites();
    if (!checkpoint) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db);
    db = nullptr;
  }

  bool Exec(const char* sql, std::string* error) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK && error) *error = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return rc == SQLITE_OK;
  }

  static int OnCommit(void* self) {
    ++static_cast<Impl*>(self)->commits;
    return 0;
  }

  /// Opens the file and reads every entry. On a damaged file nothing is written to it.
  bool OpenAndLoad(std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
      Close(false);
      return false;
    }
    // Until the file is known to be sound, closing must not checkpoint into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 2000);
    {
      Statement check(db, "PRAGMA quick_check");
      if (!check.ok()) {
        error = sqlite3_errmsg(db);
        return false;
      }
      int step = sqlite3_step(check.get());
      if (step != SQLITE_ROW) {
        error = sqlite3_errmsg(db);
        return false;
      }
      auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
      if (!text || std::string_view(text) != "ok") {
        error = text ? text : "integrity check failed";
        return false;
      }
    }
    bool hasTable = false;
    {
      Statement probe(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='prefs'");
      if (!probe.ok()) {
        error = sqlite3_errmsg(db);
        return false;
      }
      hasTable = sqlite3_step(probe.get()) == SQLITE_ROW;
    }
    if (hasTable) {
      Statement read(db, "SELECT id, key, value FROM prefs");
      if (!read.ok()) {
        error = sqlite3_errmsg(db);
        return false;
      }
      int step;
      while ((step = sqlite3_step(read.get())) == SQLITE_ROW) {
        int64_t id = sqlite3_column_int64(read.get(), 0);
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 1)),
                        static_cast<size_t>(sqlite3_column_bytes(read.get(), 1)));
        Value value;
        if (sqlite3_column_type(read.get(), 2) == SQLITE_INTEGER) {
          value = static_cast<int64_t>(sqlite3_column_int64(read.get(), 2));
        } else {
          const void* blob = sqlite3_column_blob(read.get(), 2);
          int n = sqlite3_column_bytes(read.get(), 2);
          value = std::string(blob ? static_cast<const char*>(blob) : "", static_cast<size_t>(n));
        }
        entries[std::move(key)] = Entry{std::move(value), id};
        if (id >= nextId) nextId = id + 1;
      }
      if (step != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        entries.clear();
        return false;
      }
    }
    // Sound: from here on the file may be written.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // Commits only append to the log; folding it into the file waits, with its disk syncs, for
    // Checkpoint at a quiet moment, rather than falling on whichever commit fills a page count.
    if (!Exec("PRAGMA journal_mode=WAL", &error) || !Exec("PRAGMA synchronous=NORMAL", &error) ||
        !Exec("PRAGMA wal_autocheckpoint=0", &error) ||
        (!hasTable && !Exec(kSchema, &error))) {
      entries.clear();
      return false;
    }
    sqlite3_commit_hook(db, &Impl::OnCommit, this);
    return true;
  }

  /// Moves a damaged file (and its write-ahead log) to the first free "<name>.broken-<n>".
  bool MoveAside() {
    std::error_code ec;
    std::filesystem::path target;
    for (int n = 1;; ++n) {
      target = file;
      target += ".broken-" + std::to_string(n);
      if (!std::filesystem::exists(target, ec)) break;
    }
    std::filesystem::rename(file, target, ec);
    if (ec) {
      Log::Error(Name() + ": cannot move the damaged save aside (" + ec.message() + "); nothing is saved");
      return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
      std::filesystem::path side = file;
      side += suffix;
      if (!std::filesystem::exists(side, ec)) continue;
      std::filesystem::path sideTarget = target;
      sideTarget += suffix;
      std::filesystem::rename(side, sideTarget, ec);
    }
    Log::Warning(Name() + ": the damaged save was moved to " + target.string() + "; saving to a new file");
    return true;
  }

  bool Write() {
    if (damaged) {
      if (!MoveAside()) return false;
      std::string error;
      // What is in memory is the whole save now.
      auto keep = std::move(entries);
      entries.clear();
      if (!OpenAndLoad(error)) {
        Log::Error(Name() + ": cannot create a new save (" + error + ")");
        Close(false);
        entries = std::move(keep);
        return false;
      }
      entries = std::move(keep);
      damaged = false;
    }
    if (!db) {
      if (!writeFailed) Log::Error(Name() + ": the save is not open; the changes are kept in memory");
      writeFailed = true;
      return false;
    }
    std::string error;
    bool ok = PrepareWrites();
    if (!ok) error = sqlite3_errmsg(db);
    if (ok) ok = Step(begin, error);
    if (ok && clearAll) ok = Exec("DELETE FROM prefs", &error);
    if (ok) {
      for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
        sqlite3_stmt* s;
        if (it->second) {
          s = upsert;
          sqlite3_bind_int64(s, 1, it->second->id);
          sqlite3_bind_text(s, 2, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
          if (const auto* text = std::get_if<std::string>(&it->second->value))
            sqlite3_bind_text(s, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
          else
            sqlite3_bind_int64(s, 3, std::get<int64_t>(it->second->value));
        } else {
          s = remove;
          sqlite3_bind_text(s, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
        }
        ok = Step(s, error);
      }
    }
    if (ok) ok = Step(commit, error);
    if (!ok) {
      Exec("ROLLBACK", nullptr);
      if (!writeFailed) Log::Error(Name() + ": cannot write the save (" + error + "); the changes are kept in memory");
      writeFailed = true;
      return false;
    }
    if (writeFailed) Log::Info(Name() + ": the save is written again");
    writeFailed = false;
    pending.clear();
    clearAll = false;
    return true;
  }

  void Put(std::string_view key, Value value) {
    auto it = entries.find(key);
    if (it == entries.end()) it = entries.emplace(std::string(key), Entry{Value{}, nextId++}).first;
    it->second.value = std::move(value);
    pending.insert_or_assign(std::string(key), it->second);
  }
};

KeyValueStore::KeyValueStore(std::filesystem::path file) : impl_(std::make_unique<Impl>()) {
  impl_->file = std::move(file);
  std::string error;
  if (!impl_->OpenAndLoad(error)) {
    impl_->Close(false);
    std::error_code ec;
    if (std::filesystem::exists(impl_->file, ec)) {
      impl_->damaged = true;
      Log::Error(impl_->Name() + ": the save cannot be read (" + error +
                 "); starting with an empty store and leaving the file untouched");
    } else {
      Log::Error(impl_->Name() + ": cannot open the save (" + error + "); nothing will be saved");
    }
  }
}

KeyValueStore::~KeyValueStore() {
  if (dirty()) Flush();
  impl_->Close(!impl_->damaged);
}

const std::filesystem::path& KeyValueStore::path() const { return impl_->file; }
bool KeyValueStore::damaged() const { return impl_->damaged; }

std::optional<std::string> KeyValueStore::GetString(std::string_view key) const {
  auto it = impl_->entries.find(key);
  if (it == impl_->entries.end()) return std::nullopt;
  if (const auto* s = std::get_if<std::string>(&it->second.value)) return *s;
  return std::nullopt;
}

std::optional<int64_t> KeyValueStore::GetInt(std::string_view key) const {
  auto it = impl_->entries.find(key);
  if (it == impl_->entries.end()) return std::nullopt;
  if (const auto* i = std::get_if<int64_t>(&it->second.value)) return *i;
  return std::nullopt;
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) { impl_->Put(key, std::string(value)); }
void KeyValueStore::SetInt(std::string_view key, int64_t value) { impl_->Put(key, value); }
bool KeyValueStore::HasKey(std::string_view key) const { return impl_->entries.contains(key); }

void KeyValueStore::DeleteKey(std::string_view key) {
  auto it = impl_->entries.find(key);
  if (it == impl_->entries.end()) return;
  impl_->entries.erase(it);
  impl_->pending.insert_or_assign(std::string(key), std::nullopt);
}

void KeyValueStore::DeleteAll() {
  impl_->entries.clear();
  impl_->pending.clear();
  impl_->clearAll = true;
}

size_t KeyValueStore::size() const { return impl_->entries.size(); }

std::optional<int64_t> KeyValueStore::Position(std::string_view key) const {
  auto it = impl_->entries.find(key);
  if (it == impl_->entries.end()) return std::nullopt;
  return it->second.id;
}

void KeyValueStore::ForEachKey(const std::function<void(const std::string&)>& fn) const {
  for (const auto& [key, entry] : impl_->entries) fn(key);
}

bool KeyValueStore::dirty() const { return impl_->clearAll || !impl_->pending.empty(); }

bool KeyValueStore::Flush() {
  if (!dirty()) return true;
  return impl_->Write();
}

int64_t KeyValueStore::commitCount() const { return impl_->commits; }

bool KeyValueStore::Checkpoint() {
  if (!impl_->db || impl_->damaged) return false;
  return sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace engine
