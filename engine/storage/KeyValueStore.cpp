#include "engine/storage/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <limits>
#include <algorithm>
#include <set>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/StoreFaults.h"

namespace engine {
namespace {

using Value = std::variant<std::string, int64_t>;

struct Entry {
  Value value;
  int64_t id;
  bool queued = false;  // listed in the pending writes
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
// The schema as SQLite keeps it; an opened file holding anything else is not ours.
constexpr std::string_view kStoredSchema =
    "CREATE TABLE prefs (id INTEGER PRIMARY KEY, key TEXT NOT NULL UNIQUE, value)";
constexpr std::string_view kKeyIndex = "sqlite_autoindex_prefs_1";

/// Damage is what the file holds; everything else (full, read-only, locked, I/O) may pass.
bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

enum class Outcome { Ok, Damaged, Unavailable };

/// Save files hold the player's progress: readable by their owner only.
void MakeOwnerOnly(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    return;
  }
  using std::filesystem::perms;
  auto p = std::filesystem::status(file, ec).permissions();
  if (!ec && (p & (perms::group_all | perms::others_all)) != perms::none)
    std::filesystem::permissions(file, p & ~(perms::group_all | perms::others_all), ec);
}

}  // namespace

struct KeyValueStore::Impl {
  // Open: written at each flush. Damaged: proven damaged, moved aside at the first flush.
  // Unavailable: what is in memory is the whole save, the file cannot be written now; each flush
  // tries again. Unread: the file could not even be read, so this run must not write over it.
  enum class Mode { Open, Damaged, Unavailable, Unread };

  std::filesystem::path file;
  sqlite3* db = nullptr;
  Mode mode = Mode::Open;
  bool writeFailed = false;  // the last flush failed; its error was logged once
  std::unordered_map<std::string, Entry, StringHash, std::equal_to<>> entries;
  // Pending writes point into `entries` (whose elements stay put), so a save in play copies its
  // text into the entry's kept string and allocates nothing; deletions are rare and keyed apart.
  using Slot = std::unordered_map<std::string, Entry, StringHash, std::equal_to<>>::value_type;
  std::vector<Slot*> queued;
  std::set<std::string, std::less<>> removed;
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
    const bool ok = sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr) == SQLITE_OK &&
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
  bool Step(sqlite3_stmt* s, std::string& error, int& code) {
    const bool done = sqlite3_step(s) == SQLITE_DONE;
    if (!done) {
      error = sqlite3_errmsg(db);
      code = sqlite3_extended_errcode(db);
    }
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

  bool Exec(const char* sql, std::string* error, int* code = nullptr) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
      if (error) *error = msg ? msg : sqlite3_errstr(rc);
      if (code) *code = sqlite3_extended_errcode(db);
    }
    sqlite3_free(msg);
    return rc == SQLITE_OK;
  }

  static int OnCommit(void* self) {
    ++static_cast<Impl*>(self)->commits;
    return 0;
  }

  Outcome Fail(std::string& error, int rc) {
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    Close(false);
    return IsDamage(code) ? Outcome::Damaged : Outcome::Unavailable;
  }

  /// Checks the whole file (indexes included) and that it holds our table and nothing else.
  Outcome Check(std::string& error, bool& hasTable) {
    {
      Statement check(db, "PRAGMA integrity_check(1)");
      if (!check.ok()) return Fail(error, SQLITE_ERROR);
      int step = sqlite3_step(check.get());
      if (step != SQLITE_ROW) return Fail(error, step);
      auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
      if (!text || std::string_view(text) != "ok") {
        error = text ? text : "integrity check failed";
        return Outcome::Damaged;
      }
    }
    hasTable = false;
    Statement schema(db, "SELECT type, name, sql FROM sqlite_master");
    if (!schema.ok()) return Fail(error, SQLITE_ERROR);
    int step;
    while ((step = sqlite3_step(schema.get())) == SQLITE_ROW) {
      auto column = [&](int i) {
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), i));
        return std::string(t ? t : "");
      };
      std::string type = column(0), name = column(1), sql = column(2);
      if (type == "table" && name == "prefs" && sql == kStoredSchema) {
        hasTable = true;
      } else if (!(type == "index" && name == kKeyIndex && sql.empty())) {
        // A crafted save could carry triggers that run on every write.
        error = "unexpected " + type + " \"" + name.substr(0, 40) + "\" in the file";
        return Outcome::Damaged;
      }
    }
    if (step != SQLITE_DONE) return Fail(error, step);
    return Outcome::Ok;
  }

  /// How a connection reaches the file. The two read-only ways need no shared-memory file, which
  /// a full or read-only disk cannot hold: an exclusive lock keeps the log's index in memory, and
  /// a file without a log can be read as one that nothing else changes.
  enum class Access { ReadWrite, ExclusiveRead, Immutable };

  std::string ImmutableUri() const {
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
      if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
        uri += static_cast<char>(c);
      } else {
        static constexpr char kHex[] = "0123456789ABCDEF";
        uri += '%';
        uri += kHex[c >> 4];
        uri += kHex[c & 15];
      }
    }
    return uri + "?immutable=1";
  }

  /// Opens the file and checks it.
  Outcome Connect(Access access, std::string& error, bool& hasTable, int busyMs = 2000) {
    const bool readOnly = access != Access::ReadWrite;
    int rc = access == Access::Immutable
                 ? sqlite3_open_v2(ImmutableUri().c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                   StoreFaults::VfsName())
                 : sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | (readOnly ? 0 : SQLITE_OPEN_CREATE),
                                   StoreFaults::VfsName());
    if (rc != SQLITE_OK) return Fail(error, rc);
    // Until the file is known to be sound, closing must not checkpoint into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_busy_timeout(db, busyMs);
    if (access == Access::ExclusiveRead &&
        (!Exec("PRAGMA locking_mode=EXCLUSIVE", &error) || !Exec("PRAGMA query_only=1", &error)))
      return Fail(error, SQLITE_ERROR);
    Outcome checked = Check(error, hasTable);
    if (checked != Outcome::Ok) {
      Close(false);
      return checked;
    }
    if (readOnly) return Outcome::Ok;
    if (sqlite3_db_readonly(db, "main") == 1) {
      error = "the file is read-only";
      Close(false);
      return Outcome::Unavailable;
    }
    // Commits only append to the log; folding it into the file waits, with its disk syncs, for
    // Checkpoint at a quiet moment, rather than falling on whichever commit fills a page count.
    int code = SQLITE_ERROR;
    if (!Exec("PRAGMA journal_mode=WAL", &error, &code) || !Exec("PRAGMA synchronous=NORMAL", &error, &code) ||
        !Exec("PRAGMA wal_autocheckpoint=0", &error, &code) || (!hasTable && !Exec(kSchema, &error, &code))) {
      Close(false);
      return IsDamage(code) ? Outcome::Damaged : Outcome::Unavailable;
    }
    // Sound: from here on the file may be written.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_commit_hook(db, &Impl::OnCommit, this);
    return Outcome::Ok;
  }

  /// Reads every entry of a connected file.
  Outcome Load(std::string& error) {
    Statement read(db, "SELECT id, key, value FROM prefs");
    if (!read.ok()) return Fail(error, SQLITE_ERROR);
    int step;
    while ((step = sqlite3_step(read.get())) == SQLITE_ROW) {
      int64_t id = sqlite3_column_int64(read.get(), 0);
      auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 1));
      std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(read.get(), 1)));
      Value value;
      if (sqlite3_column_type(read.get(), 2) == SQLITE_INTEGER) {
        value = static_cast<int64_t>(sqlite3_column_int64(read.get(), 2));
      } else {
        const void* blob = sqlite3_column_blob(read.get(), 2);
        int n = sqlite3_column_bytes(read.get(), 2);
        value = std::string(blob ? static_cast<const char*>(blob) : "", static_cast<size_t>(n));
      }
      entries[std::move(key)] = Entry{std::move(value), id};
      if (id >= nextId) nextId = id < std::numeric_limits<int64_t>::max() ? id + 1 : id;
    }
    if (step != SQLITE_DONE) {
      entries.clear();
      return Fail(error, step);
    }
    return Outcome::Ok;
  }

  void OpenAtStart() {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const bool existed = std::filesystem::exists(file, ec);
    std::filesystem::path wal = file;
    wal += "-wal";
    auto sizeOf = [&](const std::filesystem::path& p) {
      return std::filesystem::exists(p, ec) ? std::filesystem::file_size(p, ec) : 0;
    };
    const bool empty = existed && sizeOf(file) == 0 && sizeOf(wal) == 0;
    MakeOwnerOnly(file);
    std::string error;
    bool hasTable = false;
    Outcome outcome = Connect(Access::ReadWrite, error, hasTable);
    if (outcome == Outcome::Ok) outcome = Load(error);
    if (outcome == Outcome::Ok) {
      if (empty) Log::Warning(Name() + ": the save is empty (0 bytes); starting a new one");
      return;
    }
    if (outcome == Outcome::Unavailable && existed) {
      // Its values may still be readable: play on with them, save when the file can be written.
      std::string readError;
      Outcome read = Connect(Access::ExclusiveRead, readError, hasTable);
      // Read as unchanging only when no log or journal holds anything the file lacks.
      std::filesystem::path journal = file;
      journal += "-journal";
      if (read == Outcome::Unavailable && sizeOf(wal) == 0 && !std::filesystem::exists(journal, ec))
        read = Connect(Access::Immutable, readError, hasTable);
      if (read == Outcome::Ok && hasTable) read = Load(readError);
      Close(false);
      if (read == Outcome::Ok) {
        mode = Mode::Unavailable;
        writeFailed = true;
        Log::Error(Name() + ": the save cannot be written now (" + error +
                   "); its values are read, changes are kept in memory and saved when it can be written");
        return;
      }
      if (read == Outcome::Damaged) {
        outcome = read;
        error = readError;
      }
    }
    entries.clear();
    nextId = 1;
    if (outcome == Outcome::Damaged) {
      mode = Mode::Damaged;
      Log::Error(Name() + ": the save is damaged (" + error +
                 "); starting with an empty store, the file is kept aside at the first save");
    } else if (existed) {
      mode = Mode::Unread;
      Log::Error(Name() + ": the save cannot be opened now (" + error +
                 "); playing on without saving, the file is left untouched");
    } else {
      mode = Mode::Unavailable;
      writeFailed = true;
      Log::Error(Name() + ": the save cannot be created now (" + error + "); changes are kept in memory");
    }
  }

  /// Moves the file (and its write-ahead log) to the first free "<name>.<label>-<n>".
  std::optional<std::filesystem::path> MoveAside(std::string_view label) {
    Close(false);
    std::error_code ec;
    std::filesystem::path target;
    for (int n = 1;; ++n) {
      target = file;
      target += "." + std::string(label) + "-" + std::to_string(n);
      if (!std::filesystem::exists(target, ec)) break;
    }
    std::filesystem::rename(file, target, ec);
    if (ec) {
      if (!writeFailed) Log::Error(Name() + ": cannot move the save aside (" + ec.message() + "); nothing is saved");
      writeFailed = true;
      return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
      std::filesystem::path side = file;
      side += suffix;
      if (!std::filesystem::exists(side, ec)) continue;
      std::filesystem::path sideTarget = target;
      sideTarget += suffix;
      std::filesystem::rename(side, sideTarget, ec);
    }
    return target;
  }

  /// Makes the file writable again, or says why not; what is in memory is the whole save.
  bool Reconnect(bool again = true) {
    if (mode == Mode::Damaged) {
      auto target = MoveAside("broken");
      if (!target) return false;
      Log::Warning(Name() + ": the damaged save was moved to " + target->string() + "; saving to a new file");
      mode = Mode::Unavailable;
    }
    MakeOwnerOnly(file);
    std::string error;
    bool hasTable = false;
    // A retry in play must not stall a frame on a file another program holds.
    Outcome outcome = Connect(Access::ReadWrite, error, hasTable, 0);
    if (outcome == Outcome::Ok) sqlite3_busy_timeout(db, 2000);
    if (outcome == Outcome::Damaged && again) {
      // Damaged since it was read: what is in memory holds all of it.
      mode = Mode::Damaged;
      Log::Error(Name() + ": the save is damaged (" + error + "); it is kept aside");
      return Reconnect(false);
    }
    if (outcome != Outcome::Ok) {
      if (!writeFailed) Log::Error(Name() + ": cannot write the save (" + error + "); the changes are kept in memory");
      writeFailed = true;
      return false;
    }
    // Everything in memory belongs in the file now.
    ClearPending();
    for (auto& slot : entries) Queue(slot);
    clearAll = true;
    mode = Mode::Open;
    return true;
  }

  bool Write() {
    if (mode == Mode::Unread) {
      if (!writeFailed) Log::Error(Name() + ": the save could not be read, so this run is not saved over it");
      writeFailed = true;
      return false;
    }
    if (mode != Mode::Open && !Reconnect()) return false;
    std::string error;
    int code = SQLITE_ERROR;
    bool ok = PrepareWrites();
    if (!ok) {
      error = sqlite3_errmsg(db);
      code = sqlite3_extended_errcode(db);
    }
    if (ok) ok = Step(begin, error, code);
    if (ok && clearAll) ok = Exec("DELETE FROM prefs", &error, &code);
    // Key order keeps the write the same from run to run.
    std::sort(queued.begin(), queued.end(), [](const Slot* a, const Slot* b) { return a->first < b->first; });
    for (auto it = removed.begin(); ok && it != removed.end(); ++it) {
      sqlite3_bind_text(remove, 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
      ok = Step(remove, error, code);
    }
    for (auto it = queued.begin(); ok && it != queued.end(); ++it) {
      const auto& [key, entry] = **it;
      if (entry.id > 0) sqlite3_bind_int64(upsert, 1, entry.id);  // else SQLite picks one
      sqlite3_bind_text(upsert, 2, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (const auto* text = std::get_if<std::string>(&entry.value))
        sqlite3_bind_text(upsert, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
      else
        sqlite3_bind_int64(upsert, 3, std::get<int64_t>(entry.value));
      ok = Step(upsert, error, code);
    }
    if (ok) ok = Step(commit, error, code);
    if (!ok) {
      Exec("ROLLBACK", nullptr);
      if (!writeFailed) Log::Error(Name() + ": cannot write the save (" + error + "); the changes are kept in memory");
      writeFailed = true;
      if (IsDamage(code)) {
        mode = Mode::Damaged;
        Close(false);
      }
      return false;
    }
    if (writeFailed) Log::Info(Name() + ": the save is written again");
    writeFailed = false;
    ClearPending();
    clearAll = false;
    return true;
  }

  void Queue(Slot& slot) {
    if (slot.second.queued) return;
    slot.second.queued = true;
    queued.push_back(&slot);
  }

  void ClearPending() {
    for (Slot* slot : queued) slot->second.queued = false;
    queued.clear();
    removed.clear();
  }

  bool dirty() const { return clearAll || !queued.empty() || !removed.empty(); }

  /// A text goes into the entry's own string, which keeps its capacity from the last save.
  void PutText(std::string_view key, std::string_view text) {
    Slot& slot = Find(key);
    if (auto* s = std::get_if<std::string>(&slot.second.value))
      s->assign(text);
    else
      slot.second.value = std::string(text);
    Queue(slot);
  }

  void Put(std::string_view key, Value value) {
    Slot& slot = Find(key);
    slot.second.value = std::move(value);
    Queue(slot);
  }

  Slot& Find(std::string_view key) {
    auto it = entries.find(key);
    if (it == entries.end()) {
      // Past the last id SQLite chooses a free one (0 here: no position to show).
      int64_t id = nextId < std::numeric_limits<int64_t>::max() ? nextId++ : 0;
      it = entries.emplace(std::string(key), Entry{Value{}, id}).first;
      if (auto gone = removed.find(key); gone != removed.end()) removed.erase(gone);
    }
    return *it;
  }
};

KeyValueStore::KeyValueStore(std::filesystem::path file) : impl_(std::make_unique<Impl>()) {
  impl_->file = std::move(file);
  impl_->OpenAtStart();
}

KeyValueStore::~KeyValueStore() {
  if (dirty()) Flush();
  impl_->Close(impl_->mode == Impl::Mode::Open);
}

const std::filesystem::path& KeyValueStore::path() const { return impl_->file; }
bool KeyValueStore::damaged() const { return impl_->mode == Impl::Mode::Damaged; }
bool KeyValueStore::writable() const { return impl_->mode == Impl::Mode::Open && !impl_->writeFailed; }

std::optional<std::filesystem::path> KeyValueStore::SetAside(std::string_view label) {
  if (impl_->mode == Impl::Mode::Unread) return std::nullopt;
  auto target = impl_->MoveAside(label);
  impl_->ClearPending();
  impl_->entries.clear();
  impl_->clearAll = false;
  impl_->nextId = 1;
  // Never write into a file that holds what this run cannot read.
  impl_->mode = target ? Impl::Mode::Unavailable : Impl::Mode::Unread;
  if (target) impl_->Reconnect();
  return target;
}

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

void KeyValueStore::SetString(std::string_view key, std::string_view value) { impl_->PutText(key, value); }
void KeyValueStore::SetInt(std::string_view key, int64_t value) { impl_->Put(key, value); }
bool KeyValueStore::HasKey(std::string_view key) const { return impl_->entries.contains(key); }

void KeyValueStore::DeleteKey(std::string_view key) {
  auto it = impl_->entries.find(key);
  if (it == impl_->entries.end()) return;
  if (it->second.queued) std::erase(impl_->queued, &*it);
  impl_->entries.erase(it);
  impl_->removed.emplace(key);
}

void KeyValueStore::DeleteAll() {
  impl_->ClearPending();
  impl_->entries.clear();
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

bool KeyValueStore::dirty() const { return impl_->dirty(); }

bool KeyValueStore::Flush() {
  if (!dirty()) return true;
  return impl_->Write();
}

int64_t KeyValueStore::commitCount() const { return impl_->commits; }

bool KeyValueStore::Checkpoint() {
  if (!impl_->db || impl_->mode != Impl::Mode::Open) return false;
  return sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace engine
