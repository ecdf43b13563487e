#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/storage/TempDir.h"

using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;
using storage_testing::ReadBytes;
using storage_testing::TempDir;
using storage_testing::WriteBytes;

namespace {

TEST(KeyValueStore, KeepsStringsAndIntegersAcrossReopening) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  {
    KeyValueStore store(file);
    store.SetString("name", "Crossway \xe8\xbd\xa6");
    store.SetString("empty", "");
    store.SetInt("level", -12);
    store.SetInt("big", 1LL << 40);
    store.SetString("gone", "x");
    store.DeleteKey("gone");
    EXPECT_TRUE(store.Flush());
  }
  KeyValueStore store(file);
  EXPECT_EQ(store.GetString("name"), "Crossway \xe8\xbd\xa6");
  EXPECT_EQ(store.GetString("empty"), "");
  EXPECT_EQ(store.GetInt("level"), -12);
  EXPECT_EQ(store.GetInt("big"), 1LL << 40);
  // Each entry keeps its kind.
  EXPECT_FALSE(store.GetInt("name"));
  EXPECT_FALSE(store.GetString("level"));
  EXPECT_FALSE(store.HasKey("gone"));
  EXPECT_EQ(store.size(), 4u);
}

TEST(KeyValueStore, ReadsSeePendingChangesThatDiskDoesNotHaveYet) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  KeyValueStore writer(file);
  writer.SetInt("coins", 5);
  writer.SetString("old", "o");
  ASSERT_TRUE(writer.Flush());
  writer.SetInt("coins", 6);
  writer.DeleteKey("old");
  EXPECT_EQ(writer.GetInt("coins"), 6);
  EXPECT_FALSE(writer.HasKey("old"));
  EXPECT_TRUE(writer.dirty());
  {
    KeyValueStore reader(file);
    EXPECT_EQ(reader.GetInt("coins"), 5);
    EXPECT_TRUE(reader.HasKey("old"));
  }
  ASSERT_TRUE(writer.Flush());
  KeyValueStore reader(file);
  EXPECT_EQ(reader.GetInt("coins"), 6);
  EXPECT_FALSE(reader.HasKey("old"));
}

TEST(KeyValueStore, OneFlushIsOneTransactionAndAnIdleFlushWritesNothing) {
  TempDir dir;
  KeyValueStore store(dir / "prefs.sqlite3");
  int64_t before = store.commitCount();
  for (int i = 0; i < 10; ++i) store.SetInt("k" + std::to_string(i), i);
  store.DeleteKey("k3");
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(store.commitCount(), before + 1);
  EXPECT_FALSE(store.dirty());
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(store.commitCount(), before + 1);
}

TEST(KeyValueStore, CommitsOnlyAppendToTheLogUntilACheckpointFoldsItIn) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  auto wal = dir / "prefs.sqlite3-wal";
  KeyValueStore store(file);
  store.SetString("seed", "x");
  ASSERT_TRUE(store.Flush());
  const auto fileBefore = std::filesystem::file_size(file);
  // Far more pages than SQLite's own checkpoint threshold of a thousand.
  for (int i = 0; i < 1500; ++i) {
    store.SetString("k" + std::to_string(i), std::string(600, static_cast<char>('a' + i % 26)));
    ASSERT_TRUE(store.Flush());
  }
  EXPECT_EQ(std::filesystem::file_size(file), fileBefore) << "no commit folded the log into the file";
  EXPECT_GT(std::filesystem::file_size(wal), 1500u * 600u);
  EXPECT_TRUE(store.Checkpoint());
  EXPECT_GT(std::filesystem::file_size(file), 1500u * 600u);
  {
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetString("k1499"), std::string(600, static_cast<char>('a' + 1499 % 26)));
  }
}

TEST(KeyValueStore, DeleteAllThenNewEntriesInTheSameFlush) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  {
    KeyValueStore store(file);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    ASSERT_TRUE(store.Flush());
    store.DeleteAll();
    store.SetInt("c", 3);
    EXPECT_EQ(store.size(), 1u);
    ASSERT_TRUE(store.Flush());
  }
  KeyValueStore store(file);
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_EQ(store.GetInt("c"), 3);
}

// Writes wait in the store until a flush: a key deleted and set again, set and then deleted, or
// rewritten with a shorter text in between must reach the file as its last change says.
TEST(KeyValueStore, TheLastChangeOfEachKeyBeforeAFlushIsWhatTheFileKeeps) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  {
    KeyValueStore store(file);
    store.SetString("again", "first");
    store.SetString("gone", "soon");
    store.SetString("shrinks", "a long text that is longer than any short-string buffer");
    store.SetInt("kind", 5);
    ASSERT_TRUE(store.Flush());
    store.DeleteKey("again");
    store.SetString("again", "second");
    store.SetString("fresh", "x");
    store.DeleteKey("fresh");
    store.DeleteKey("gone");
    store.SetString("shrinks", "short");
    store.SetString("kind", "now a text");
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.dirty());
  }
  KeyValueStore store(file);
  EXPECT_EQ(store.GetString("again"), "second");
  EXPECT_FALSE(store.HasKey("fresh"));
  EXPECT_FALSE(store.HasKey("gone"));
  EXPECT_EQ(store.GetString("shrinks"), "short");
  EXPECT_EQ(store.GetString("kind"), "now a text");
  EXPECT_EQ(store.size(), 3u);
}

TEST(KeyValueStore, PositionsAreDistinctAndSurviveReopening) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  int64_t a, b;
  {
    KeyValueStore store(file);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    a = *store.Position("a");
    b = *store.Position("b");
    EXPECT_NE(a, b);
    store.SetInt("a", 3);  // rewriting keeps the place
    EXPECT_EQ(store.Position("a"), a);
  }
  KeyValueStore store(file);
  EXPECT_EQ(store.Position("a"), a);
  EXPECT_EQ(store.Position("b"), b);
  EXPECT_FALSE(store.Position("zzz"));
}

TEST(KeyValueStore, CreatesTheDataFolder) {
  TempDir dir;
  auto file = dir.path() / "a" / "b" / "prefs.sqlite3";
  {
    KeyValueStore store(file);
    store.SetInt("x", 1);
    ASSERT_TRUE(store.Flush());
  }
  EXPECT_TRUE(std::filesystem::exists(file));
}

/// A sound database with many entries, closed cleanly (everything checkpointed into the file).
std::string MakeDatabase(const std::filesystem::path& file) {
  {
    KeyValueStore store(file);
    for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
    EXPECT_TRUE(store.Flush());
  }
  return ReadBytes(file);
}

struct DamageCase {
  const char* name;
  std::string (*damage)(const std::string& sound);
};

const DamageCase kDamage[] = {
    {"truncated", [](const std::string& sound) { return sound.substr(0, sound.size() / 2); }},
    {"cut inside the header", [](const std::string& sound) { return sound.substr(0, 60); }},
    {"not a database", [](const std::string&) { return std::string(5000, '\x17'); }},
    {"pages overwritten",
     [](const std::string& sound) {
       std::string s = sound;
       for (size_t i = 4096; i < s.size(); i += 4096) std::fill(s.begin() + i, s.begin() + i + 64, '\xee');
       return s;
     }},
};

TEST(KeyValueStore, ADamagedFileIsReportedOnceAndKeptUntilASaveNeedsThePlace) {
  for (const auto& c : kDamage) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto file = dir / "prefs.sqlite3";
    std::string damaged = c.damage(MakeDatabase(file));
    WriteBytes(file, damaged);
    {
      LogCapture log;
      KeyValueStore store(file);
      EXPECT_TRUE(store.damaged());
      EXPECT_EQ(store.size(), 0u);
      EXPECT_FALSE(store.HasKey("key1"));
      ASSERT_EQ(log.Count(LogLevel::Error), 1);
      EXPECT_NE(log.lines()[0].text.find(file.string()), std::string::npos) << log.lines()[0].text;
    }
    // Opening and closing without a save leaves the file exactly as it was.
    EXPECT_EQ(ReadBytes(file), damaged);
    {
      LogCapture log;
      KeyValueStore store(file);
      store.SetInt("level", 4);
      ASSERT_TRUE(store.Flush());
      EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "prefs.sqlite3.broken-1"));
    }
    EXPECT_EQ(ReadBytes(dir / "prefs.sqlite3.broken-1"), damaged);
    KeyValueStore reopened(file);
    EXPECT_FALSE(reopened.damaged());
    EXPECT_EQ(reopened.GetInt("level"), 4);
  }
}

TEST(KeyValueStore, ASecondDamagedFileDoesNotReplaceTheFirstOneMovedAside) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  for (int round = 1; round <= 2; ++round) {
    WriteBytes(file, "garbage " + std::to_string(round) + std::string(4000, '#'));
    LogCapture log;
    KeyValueStore store(file);
    store.SetInt("x", round);
    ASSERT_TRUE(store.Flush());
  }
  EXPECT_EQ(ReadBytes(dir / "prefs.sqlite3.broken-1").substr(0, 9), "garbage 1");
  EXPECT_EQ(ReadBytes(dir / "prefs.sqlite3.broken-2").substr(0, 9), "garbage 2");
}

TEST(KeyValueStore, AnEmptyFileIsAnEmptyStoreNotADamagedOneAndIsSaidOnce) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  WriteBytes(file, "");
  {
    LogCapture log;
    KeyValueStore store(file);
    EXPECT_FALSE(store.damaged());
    store.SetInt("x", 1);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1) << "a save that lost everything is not silently new";
    EXPECT_NE(log.lines()[0].text.find(file.string()), std::string::npos);
  }
  // A first run makes its file without a word.
  TempDir fresh;
  LogCapture log;
  KeyValueStore store(fresh / "prefs.sqlite3");
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
