// A writer process is killed with SIGKILL while it flushes; the database must then open and hold
// one whole generation of values, never a mix and never garbage.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/storage/TempDir.h"

using engine::KeyValueStore;

namespace {

constexpr int kKeys = 300;

std::string ValueOf(int generation, int key) {
  return "gen" + std::to_string(generation) + ":" + std::to_string(key) + ":" + std::string(120, 'a' + key % 26);
}

/// Child: keeps rewriting every key with the next generation and flushing; tells the parent the
/// generation it is about to flush. Never returns.
[[noreturn]] void WriteForever(const std::filesystem::path& file, int pipeOut) {
  KeyValueStore store(file);
  int generation = static_cast<int>(store.GetInt("generation").value_or(0));
  for (;;) {
    ++generation;
    for (int k = 0; k < kKeys; ++k) store.SetString("key" + std::to_string(k), ValueOf(generation, k));
    store.SetInt("generation", generation);
    if (write(pipeOut, &generation, sizeof generation) != sizeof generation) _exit(3);
    if (!store.Flush()) _exit(4);
  }
}

TEST(KeyValueStoreCrash, AKillDuringAFlushLeavesTheOldOrTheNewValues) {
  storage_testing::TempDir dir;
  auto file = dir / "prefs.sqlite3";
  std::mt19937 rng(7);
  int lastSeen = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      engine::Log::SetMinimumLevel(engine::LogLevel::Error);
      WriteForever(file, fds[1]);
    }
    close(fds[1]);
    // Let it run a few generations, then kill it right as it starts one more flush.
    const int flushes = 2 + static_cast<int>(rng() % 5);
    int announced = 0;
    for (int i = 0; i < flushes; ++i) ASSERT_EQ(read(fds[0], &announced, sizeof announced), (ssize_t)sizeof announced);
    usleep(rng() % 3000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // The child may have got ahead of the reads: the last announcement is the flush it was in.
    for (int more; read(fds[0], &more, sizeof more) == (ssize_t)sizeof more;) announced = more;
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

    engine::LogCapture log;
    KeyValueStore store(file);
    EXPECT_FALSE(store.damaged());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    int generation = static_cast<int>(store.GetInt("generation").value_or(-1));
    // Either the flush in progress made it or the one before it did.
    EXPECT_TRUE(generation == announced || generation == announced - 1) << generation << " vs " << announced;
    EXPECT_GE(generation, lastSeen);
    lastSeen = generation;
    ASSERT_EQ(store.size(), static_cast<size_t>(kKeys + 1));
    for (int k = 0; k < kKeys; ++k) ASSERT_EQ(store.GetString("key" + std::to_string(k)), ValueOf(generation, k)) << k;
  }
}

}  // namespace
