// The store against an unlucky disk: full, read-only, damaged in ways a quick look misses, or a
// file crafted to run code on every save.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StoreFaults.h"
#include "tests/storage/TempDir.h"

using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;
using engine::ScopedStoreFault;
using engine::StoreFault;
using storage_testing::ReadBytes;
using storage_testing::TempDir;
using storage_testing::WriteBytes;

namespace {

/// A save of a player well into the game, closed cleanly.
void MakeSave(const std::filesystem::path& file) {
  KeyValueStore store(file);
  store.SetInt("level", 12);
  store.SetInt("gold", 4800);
  for (int i = 0; i < 50; ++i) store.SetString("car" + std::to_string(i), "owned");
  ASSERT_TRUE(store.Flush());
}

std::set<std::string> Files(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.insert(e.path().filename().string());
  return names;
}

/// Runs SQL on a file directly, as a crafted or damaged save would have been made.
void Sql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* msg = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
  sqlite3_free(msg);
  sqlite3_close(db);
}

struct FaultCase {
  const char* name;
  StoreFault fault;
};

const FaultCase kFaults[] = {{"disk full", StoreFault::DiskFull}, {"read-only folder", StoreFault::ReadOnly}};

TEST(StoreFault, AtStartTheSaveIsReadLeftUntouchedAndWrittenWhenTheDiskAllowsIt) {
  for (const auto& c : kFaults) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto file = dir / "prefs.sqlite3";
    MakeSave(file);
    const std::string before = ReadBytes(file);
    const auto filesBefore = Files(dir);
    {
      LogCapture log;
      ScopedStoreFault fault(c.fault);
      KeyValueStore store(file);
      EXPECT_FALSE(store.damaged());
      EXPECT_EQ(store.GetInt("level"), 12) << "the player keeps playing from their own progress";
      EXPECT_EQ(store.GetInt("gold"), 4800);
      for (int frame = 0; frame < 20; ++frame) {
        store.SetInt("gold", 4800 + frame);
        EXPECT_FALSE(store.Flush());
      }
      EXPECT_EQ(log.Count(LogLevel::Error), 1) << "said once";
      EXPECT_NE(log.lines()[0].text.find(file.string()), std::string::npos);
      EXPECT_EQ(ReadBytes(file), before);
      for (const auto& name : Files(dir))
        EXPECT_TRUE(filesBefore.contains(name) || name == "prefs.sqlite3-wal") << name << ": nothing moved aside";
      store.SetInt("level", 13);
      engine::StoreFaults::Set(StoreFault::None);
      EXPECT_TRUE(store.Flush()) << "the disk is back";
      EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "written again"));
    }
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetInt("level"), 13);
    EXPECT_EQ(reopened.GetInt("gold"), 4819);
    EXPECT_EQ(reopened.GetString("car49"), "owned");
    EXPECT_EQ(reopened.size(), 52u);
  }
}

TEST(StoreFault, MidRunTheChangesWaitInMemoryAndNothingIsMovedAside) {
  for (const auto& c : kFaults) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto file = dir / "prefs.sqlite3";
    MakeSave(file);
    {
      LogCapture log;
      engine::StoreFaults::Set(StoreFault::None);  // the store opens on the fault layer
      KeyValueStore store(file);
      ASSERT_TRUE(store.writable());
      {
        ScopedStoreFault fault(c.fault);
        for (int i = 0; i < 10; ++i) {
          store.SetInt("level", 13 + i);
          EXPECT_FALSE(store.Flush());
        }
        EXPECT_FALSE(store.writable());
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
      }
      EXPECT_TRUE(store.Flush());
      EXPECT_TRUE(store.writable());
    }
    for (const auto& name : Files(dir)) EXPECT_EQ(name.find("broken"), std::string::npos) << name;
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetInt("level"), 22);
    EXPECT_EQ(reopened.size(), 52u);
  }
}

TEST(StoreFault, AFileThatCannotBeReadAtAllIsNeverWrittenOver) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  // What a killed run leaves: the last saves still in the write-ahead log, on a disk that is
  // read-only now, so the log can be neither replayed nor ignored.
  {
    TempDir live;
    KeyValueStore store(live / "prefs.sqlite3");
    store.SetInt("level", 12);
    ASSERT_TRUE(store.Flush());
    for (const char* suffix : {"", "-wal"})
      std::filesystem::copy_file(live / (std::string("prefs.sqlite3") + suffix),
                                 dir / (std::string("prefs.sqlite3") + suffix));
  }
  const std::string before = ReadBytes(file), walBefore = ReadBytes(dir / "prefs.sqlite3-wal");
  {
    LogCapture log;
    ScopedStoreFault fault(StoreFault::ReadOnly);
    KeyValueStore store(file);
    EXPECT_FALSE(store.damaged());
    EXPECT_FALSE(store.HasKey("level"));
    store.SetInt("level", 0);
    EXPECT_FALSE(store.Flush());
    engine::StoreFaults::Set(StoreFault::None);
    EXPECT_FALSE(store.Flush()) << "this run started from nothing: it must not replace the save";
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << "cannot open, then: not saved over (each once)";
  }
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_EQ(ReadBytes(dir / "prefs.sqlite3-wal"), walBefore);
  KeyValueStore reopened(file);
  EXPECT_EQ(reopened.GetInt("level"), 12);
}

/// Changes one key inside the key index only (the table keeps the right one), keeping the
/// index in order, so that the file's structure looks sound to a quick check.
void DamageKeyIndex(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'", -1, &s, nullptr);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  const int64_t root = sqlite3_column_int64(s, 0);
  sqlite3_finalize(s);
  sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  std::string bytes = ReadBytes(file);
  const size_t page = 4096, at = static_cast<size_t>(root - 1) * page;
  size_t hit = bytes.find("gold", at);
  ASSERT_LT(hit, at + page) << "the key is in the index page";
  bytes[hit + 3] = 'c';  // "golc" still sorts between its neighbours
  WriteBytes(file, bytes);
}

TEST(StoreFault, IndexDamageIsFoundAndTheFileKeptAsideOnce) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  {
    KeyValueStore store(file);
    for (const char* key : {"coins", "gold", "level"}) store.SetInt(key, 7);
    ASSERT_TRUE(store.Flush());
  }
  DamageKeyIndex(file);
  const std::string damaged = ReadBytes(file);
  {
    LogCapture log;
    KeyValueStore store(file);
    EXPECT_TRUE(store.damaged());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    store.SetInt("gold", 9);
    ASSERT_TRUE(store.Flush());
    store.SetInt("gold", 10);
    ASSERT_TRUE(store.Flush());
  }
  EXPECT_EQ(ReadBytes(dir / "prefs.sqlite3.broken-1"), damaged);
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite3.broken-2")) << "moved aside once";
  KeyValueStore reopened(file);
  EXPECT_FALSE(reopened.damaged());
  EXPECT_EQ(reopened.GetInt("gold"), 10);
}

struct SchemaCase {
  const char* name;
  const char* sql;
};

const SchemaCase kForeignSchema[] = {
    {"trigger",
     "CREATE TABLE seen (n); CREATE TRIGGER spy AFTER INSERT ON prefs BEGIN INSERT INTO seen VALUES (1); END"},
    {"trigger on update",
     "CREATE TABLE seen (n); CREATE TRIGGER spy AFTER UPDATE ON prefs BEGIN INSERT INTO seen VALUES (1); END"},
    {"view", "CREATE VIEW peek AS SELECT key FROM prefs"},
    {"extra table", "CREATE TABLE seen (n)"},
    {"extra index", "CREATE INDEX byvalue ON prefs (value)"},
};

TEST(StoreFault, ASaveCarryingTriggersViewsOrOtherSchemaIsRefusedAndNeverRun) {
  for (const auto& c : kForeignSchema) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto file = dir / "prefs.sqlite3";
    MakeSave(file);
    Sql(file, c.sql);
    {
      LogCapture log;
      KeyValueStore store(file);
      EXPECT_TRUE(store.damaged());
      EXPECT_EQ(store.size(), 0u);
      EXPECT_EQ(log.Count(LogLevel::Error), 1);
      store.SetInt("level", 1);
      store.SetInt("gold", 2);
      ASSERT_TRUE(store.Flush());
    }
    // The refused file is kept as it was: its trigger never ran.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3.broken-1").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM seen", -1, &s, nullptr) == SQLITE_OK) {
      ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
      EXPECT_EQ(sqlite3_column_int(s, 0), 0);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    KeyValueStore reopened(file);
    EXPECT_FALSE(reopened.damaged());
    EXPECT_EQ(reopened.GetInt("gold"), 2);
  }
}

TEST(StoreFault, SaveFilesAreTheOwnersOnly) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  WriteBytes(dir / "old.sqlite3", "");
  ::chmod((dir / "old.sqlite3").c_str(), 0644);
  for (const auto& path : {file, dir / "old.sqlite3"}) {
    KeyValueStore store(path);
    store.SetInt("x", 1);
    ASSERT_TRUE(store.Flush());
    for (const char* suffix : {"", "-wal", "-shm"}) {
      SCOPED_TRACE(path.string() + suffix);
      struct stat st {};
      ASSERT_EQ(::stat((path.string() + suffix).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
  }
}

TEST(StoreFault, ASaveAtTheLastEntryIdStillTakesNewEntries) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  MakeSave(file);
  Sql(file, "UPDATE prefs SET id = 9223372036854775807 WHERE key = 'level'");
  {
    KeyValueStore store(file);
    store.SetInt("new", 5);
    store.SetInt("newer", 6);
    ASSERT_TRUE(store.Flush());
  }
  KeyValueStore reopened(file);
  EXPECT_EQ(reopened.GetInt("level"), 12);
  EXPECT_EQ(reopened.GetInt("new"), 5);
  EXPECT_EQ(reopened.GetInt("newer"), 6);
}

TEST(StoreFault, SetAsideKeepsTheFileAndStartsAnEmptySave) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  MakeSave(file);
  const std::string before = ReadBytes(file);
  {
    KeyValueStore store(file);
    auto target = store.SetAside("other-secret");
    ASSERT_TRUE(target);
    EXPECT_EQ(target->filename(), "prefs.sqlite3.other-secret-1");
    EXPECT_EQ(store.size(), 0u);
    store.SetInt("level", 0);
    ASSERT_TRUE(store.Flush());
  }
  KeyValueStore kept(dir / "prefs.sqlite3.other-secret-1");
  EXPECT_EQ(kept.GetInt("level"), 12);
  KeyValueStore fresh(file);
  EXPECT_EQ(fresh.GetInt("level"), 0);
  EXPECT_EQ(fresh.size(), 1u);
}

}  // namespace
