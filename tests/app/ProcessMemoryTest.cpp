/*
 * Takes readings around two 48 MB mappings and checks only the differences, so what the test
 * process already holds does not matter. Private anonymous pages must raise both figures once
 * written, while pages of a mapped file must raise the resident figure and leave the own figure
 * almost still.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ProcessMemory.h"

namespace {

constexpr size_t kMegabyte = 1024 * 1024;
constexpr size_t kSize = 48 * kMegabyte;

TEST(ProcessMemoryTest, AnonymousPagesAreTheGamesOwnAndMappedFilesOnlyResident) {
  auto before = app::ReadProcessMemory();
  ASSERT_TRUE(before.has_value());
  EXPECT_GT(before->ownMegabytes, 0.0);
  EXPECT_LT(before->ownMegabytes, before->residentMegabytes);

  // Memory the game writes to counts as its own, and as resident.
  void* anon = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(anon, MAP_FAILED);
  // The mapping alone only reserves addresses; writing every page is what makes the kernel back it
  // with memory.
  std::memset(anon, 1, kSize);
  auto written = app::ReadProcessMemory();
  ASSERT_TRUE(written.has_value());
  // 44 of the 48 MB leaves 4 MB of room for other memory coming and going between the readings.
  EXPECT_GT(written->ownMegabytes - before->ownMegabytes, 44.0);
  EXPECT_GT(written->residentMegabytes - before->residentMegabytes, 44.0);
  munmap(anon, kSize);

  // A file read through a mapping (a library's code, a font) is resident but not the game's own.
  const std::string path = testing::TempDir() + "process-memory-" + std::to_string(getpid());
  {
    std::ofstream out(path, std::ios::binary);
    std::vector<char> block(kMegabyte, 'x');
    for (size_t i = 0; i < kSize / kMegabyte; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  const int fd = open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  void* file = mmap(nullptr, kSize, PROT_READ, MAP_PRIVATE, fd, 0);
  ASSERT_NE(file, MAP_FAILED);
  auto unread = app::ReadProcessMemory();
  volatile unsigned sum = 0;
  // One read every 4096 bytes faults the pages in, and the volatile sum keeps the compiler from
  // dropping the loop.
  for (size_t at = 0; at < kSize; at += 4096) sum = sum + static_cast<const unsigned char*>(file)[at];
  auto read = app::ReadProcessMemory();
  ASSERT_TRUE(unread.has_value() && read.has_value());
  EXPECT_GT(read->residentMegabytes - unread->residentMegabytes, 44.0);
  EXPECT_LT(read->ownMegabytes - unread->ownMegabytes, 4.0);
  munmap(file, kSize);
  close(fd);
  std::filesystem::remove(path);
}

}  // namespace
