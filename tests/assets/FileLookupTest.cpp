/*
 * Builds folders "a" and "b" with overlapping file names under a temporary root and switches the
 * assets folder between them to see which file a lookup picks. The assets folder and the
 * remembered lookups are shared by the whole process, so the fixture saves the folder, clears the
 * lookups on both sides of a test and puts the folder back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/Files.h"
#include "engine/assets/Paths.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

/// Two small assets folders of its own; the process's folder comes back afterwards.
class FileLookupTest : public testing::Test {
 protected:
  FileLookupTest() : previous_(Paths::AssetsDir()) {
    root_ = fs::temp_directory_path() / ("crossway-lookup-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "a" / "Config");
    fs::create_directories(root_ / "b" / "Config");
    Paths::SetAssetsDir(root_ / "a");
    Assets::Clear();
  }
  ~FileLookupTest() override {
    Paths::SetAssetsDir(previous_);
    Assets::Clear();
    fs::remove_all(root_);
  }
  // The path is relative to the root and its folder must exist, since a stream creates none. The
  // file is closed on return, before a lookup can read it.
  void Write(const fs::path& file, const std::string& text) {
    std::ofstream out(root_ / file, std::ios::binary);
    out << text;
  }

  fs::path root_;
  fs::path previous_;
};

TEST_F(FileLookupTest, LookupsAreToldApartByFolderAndExtensions) {
  Write("a/Config/Shop.json", "{\"from\":\"a\"}");
  Write("a/Config/Shop.txt", "a text");
  Write("b/Config/Shop.txt", "b text");

  struct Case {
    const char* folder;
    std::initializer_list<std::string_view> extensions;
    const char* expected;  // relative to the test's root; "" for none
  };
  // The order of the extensions is their priority: with both files in "a", ".json" first gives
  // Shop.json and ".txt" first gives Shop.txt. Folder "b" has no Shop.json, so the same list falls
  // through to Shop.txt.
  const Case cases[] = {
      {"a", {".json", ".txt"}, "a/Config/Shop.json"},
      {"a", {".txt", ".json"}, "a/Config/Shop.txt"},
      {"a", {".txt"}, "a/Config/Shop.txt"},
      {"a", {".bytes"}, ""},
      {"b", {".json", ".txt"}, "b/Config/Shop.txt"},
      {"b", {".json"}, ""},
      {"a", {".json"}, "a/Config/Shop.json"},  // back in the first folder after the second
  };
  // Twice over: the second round is answered from what the first one found.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      // Nothing is cleared between the cases, so an answer remembered by name alone would return
      // the file of the wrong folder.
      Paths::SetAssetsDir(root_ / c.folder);
      fs::path want = *c.expected ? root_ / c.expected : fs::path();
      EXPECT_EQ(Assets::Resolve("Config/Shop", c.extensions), want) << "round " << round << ", folder " << c.folder;
    }
  }
  Paths::SetAssetsDir(root_ / "b");
  EXPECT_EQ(Assets::TryLoadText("Config/Shop"), "b text");
}

TEST_F(FileLookupTest, ClearingFindsFilesAddedAndDropsFilesRemoved) {
  EXPECT_FALSE(Assets::TryLoadText("Config/Late"));
  Write("a/Config/Late.json", "[1]");
  // Drops the miss remembered from the first lookup, which could otherwise hide the new file.
  Assets::Clear();
  EXPECT_EQ(Assets::TryLoadText("Config/Late"), "[1]");

  fs::remove(root_ / "a/Config/Late.json");
  Assets::Clear();
  EXPECT_FALSE(Assets::TryLoadText("Config/Late"));
  EXPECT_TRUE(Assets::Resolve("Config/Late", {".json"}).empty());
}

TEST_F(FileLookupTest, WholeFilesComeBackByteForByte) {
  // Zero bytes, line ends left alone, and longer than one read.
  std::string bytes;
  // 7 and 256 share no factor, so each run of 256 steps yields every byte value once, zero
  // included.
  for (int i = 0; i < 40000; ++i) bytes += static_cast<char>(i * 7 % 256);
  bytes += "\r\n\0end";
  Write("a/blob.bin", bytes);
  Write("a/empty.bin", "");

  EXPECT_EQ(ReadWholeFile(root_ / "a/blob.bin"), bytes);
  // An empty file is a success holding an empty string, distinct from the missing file below,
  // which gives no value.
  EXPECT_EQ(ReadWholeFile(root_ / "a/empty.bin"), std::string());
  EXPECT_FALSE(ReadWholeFile(root_ / "a/missing.bin"));
  EXPECT_FALSE(ReadWholeFile(root_ / "a/Config")) << "a folder is not a file";
}

}  // namespace
}  // namespace engine
