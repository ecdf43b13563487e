#include "tests/render/RenderFixture.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Texture.h"

namespace render_test {
namespace {
// Mesa's driver and the D-Bus library SDL loads on its own are unloaded before exit, and what
// they still hold reads as a leak from an unknown module; keeping them loaded for the life of
// the process silences that without suppressions.
const bool kDriverPinned = [] {
  dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
  dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
  dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_NODELETE);
  return true;
}();
}  // namespace

void RenderTest::ExpectMatchesGolden(const Pixels& px, const std::string& name) {
  ASSERT_FALSE(px.rgba.empty());
  const std::string file = std::string(CROSSWAY_TEST_DATA) + "/golden/" + name + ".png";
  if (const char* update = std::getenv("CROSSWAY_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    ASSERT_TRUE(engine::WritePng(file, px.width, px.height, px.rgba));
    return;
  }
  int w = 0, h = 0;
  std::vector<uint8_t> golden;
  ASSERT_TRUE(engine::ReadPng(file, w, h, golden)) << file;
  ASSERT_EQ(w, px.width);
  ASSERT_EQ(h, px.height);
  // Rasterisers differ in the last bit and along edges: allow small differences, few outliers.
  int off = 0;
  for (size_t i = 0; i < golden.size(); i += 4) {
    for (int c = 0; c < 3; ++c)
      if (std::abs(int(golden[i + c]) - int(px.rgba[i + c])) > 12) {
        ++off;
        break;
      }
  }
  const int pixels = w * h;
  if (off > pixels / 200) {
    engine::WritePng(std::string(::testing::TempDir()) + name + ".actual.png", px.width, px.height, px.rgba);
    ADD_FAILURE() << name << ": " << off << " of " << pixels << " pixels differ from " << file << " (actual image in "
                  << ::testing::TempDir() << ")";
  }
}

}  // namespace render_test
