// A save in play (the best score every two units of road, a coin's counters) seals and queues
// its value through kept buffers: once a key has been written, writing it again allocates nothing.

#include <gtest/gtest.h>

#include "tests/persistence/PrefsFixture.h"
#include "tests/support/CountingNew.h"

namespace {

using persistence_testing::PrefsTest;

TEST_F(PrefsTest, SavingAKeyAgainAllocatesNothing) {
  if (!test_support::kAllocationsCounted) GTEST_SKIP() << "allocations are not counted under the sanitizers";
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

  const long before = test_support::Allocations();
  for (int i = 2; i < 60; ++i) {
    save(i);
    if (i % 3 == 0) PlayerPrefsManager::FlushIfModified();  // some frames save several times
  }
  PlayerPrefsManager::FlushIfModified();
  EXPECT_EQ(test_support::Allocations() - before, 0);

  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::Open(file());
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedInt("BestScore", 0), 1059) << "the last save reached the file";
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedString("TASKMANAGER.STORAGE_TASK", ""), counters);
}

}  // namespace
