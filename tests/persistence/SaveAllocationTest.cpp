// A save in play (the best score every two units of road, a coin's counters) seals and queues
// its value through kept buffers: once a key has been written, writing it again allocates nothing.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/persistence/PrefsFixture.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// The sanitizers bring their own allocator; counting is for plain builds.
#ifndef __SANITIZE_ADDRESS__
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace {

using persistence_testing::PrefsTest;

TEST_F(PrefsTest, SavingAKeyAgainAllocatesNothing) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "allocations are not counted under the sanitizers";
#endif
  const std::string counters(200, 'c');  // longer than any short-string buffer, as the task texts are
  auto save = [&](int i) {
    PlayerPrefsManager::SaveEncryptedInt("BestScore", 1000 + i);
    PlayerPrefsManager::SaveEncryptedString("TASKMANAGER.STORAGE_TASK", counters);
    PlayerPrefsManager::SaveEncryptedFloat("Volume", 0.25f * static_cast<float>(i % 4));
  };
  save(0);
  PlayerPrefsManager::FlushIfModified();
  save(1);
  PlayerPrefsManager::FlushIfModified();

  const long before = allocations.load();
  for (int i = 2; i < 60; ++i) {
    save(i);
    if (i % 3 == 0) PlayerPrefsManager::FlushIfModified();  // some frames save several times
  }
  PlayerPrefsManager::FlushIfModified();
  EXPECT_EQ(allocations.load() - before, 0);

  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::Open(file());
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedInt("BestScore", 0), 1059) << "the last save reached the file";
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedString("TASKMANAGER.STORAGE_TASK", ""), counters);
}

}  // namespace
