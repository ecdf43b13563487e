// Outputs written to a disk that fills up: the run is told, and no truncated file is left.

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/ReplaceFile.h"
#include "engine/input/InputScript.h"

namespace {

/// A 16 KB tmpfs; skips where mounting is not allowed.
class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "crossway-full-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so it needs a mutable string.
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    // A skip here leaves mounted false; the test body does not run, but TearDown still does and
    // removes the plain folder.
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=16k") != 0) GTEST_SKIP() << "cannot mount a small tmpfs here";
    mounted = true;
  }
  void TearDown() override {
    // The unmount has to come first, because a folder that is still a mount point cannot be
    // removed.
    if (mounted) ::umount(dir.c_str());
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  bool mounted = false;
};

std::string Read(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(FullDisk, ARecordingThatDoesNotFitFailsAndLeavesTheOldFileWhole) {
  const auto file = dir / "run.json";
  std::ofstream(file) << "[]\n";
  // 16 KB shared by 5000 entries is about 3 bytes each, far less than one entry takes as text.
  std::vector<engine::InputScriptEntry> entries(5000, {1, engine::InputScriptEntry::Action::Move, 540.25f, 960.5f});
  engine::LogCapture log;
  EXPECT_FALSE(engine::InputScript::Save(file.string(), entries));
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "run.json: cannot write the input recording"));
  EXPECT_EQ(Read(file), "[]\n");
  // The one entry left is run.json itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no temporary file is left";
  // What fits is written whole.
  entries.resize(3);
  EXPECT_TRUE(engine::InputScript::Save(file.string(), entries));
  std::vector<engine::InputScriptEntry> back;
  ASSERT_TRUE(engine::InputScript::Load(file.string(), back));
  // Exact equality works because 540.25 and 960.5 have exact float values.
  EXPECT_EQ(back, entries);
}

TEST_F(FullDisk, ReplaceFileSaysWhyAndWritesNothing) {
  std::string error;
  EXPECT_FALSE(engine::ReplaceFile((dir / "big.png").string(), std::string(64 * 1024, 'x'), error));
  EXPECT_NE(error.find("space"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(dir / "big.png"));
  // A single byte would fit, so the missing parent folder is what makes this call fail.
  EXPECT_FALSE(engine::ReplaceFile((dir / "no" / "such" / "folder.png").string(), "x", error));
}

}  // namespace
