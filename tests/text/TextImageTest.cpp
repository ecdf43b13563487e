// Renders the wrapped sentences into PNGs (for a person to look at) and checks that no ink
// falls outside the box they were wrapped to.

#include <cstdlib>
#include <filesystem>

#include "engine/text/TextImage.h"
#include "tests/text/TextFixture.h"

using namespace engine;
using namespace text_testing;

namespace {

// The environment variable wins over the temporary folder. Creating a folder that already exists
// does nothing.
std::filesystem::path ImageDir() {
  const char* env = std::getenv("CROSSWAY_TEXT_IMAGE_DIR");
  std::filesystem::path dir = env ? env : std::filesystem::temp_directory_path() / "crossway-text";
  std::filesystem::create_directories(dir);
  return dir;
}

// The font is held as a function, so it is fetched only when its sample's turn comes.
struct Sample {
  const char* name;
  std::shared_ptr<Font> (*font)();
  std::string text;
  HorizontalAlign align;
};

}  // namespace

TEST(TextImage, WrappedSentencesStayInsideTheirBox) {
  const Sample samples[] = {
      {"english", Latin, "Hold the screen to drive and let go to stop before the traffic.", HorizontalAlign::Left},
      {"chinese", Chinese, "按住屏幕前进，松开停车，小心来往的车辆！", HorizontalAlign::Left},
      {"japanese", Japanese, "画面を長押しで進み、離すと止まります。", HorizontalAlign::Left},
      {"arabic", Arabic, "اضغط على الشاشة للتقدم وارفع إصبعك للتوقف قبل السيارات.", HorizontalAlign::Right},
      {"colour", Latin, "Earn <color=#de4a3f>250</color> coins and <color=#54DD2F> 3 </color> keys",
       HorizontalAlign::Center},
  };
  // The image is 340 by 400, so ink that leaves the box lands in the margin, where it can be
  // counted, and is not cut off.
  const int boxW = 300, boxH = 360, margin = 20;
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.name);
    GlyphAtlas atlas(512);
    TextSettings settings = Settings(s.font(), boxW, boxH, 36);
    settings.horizontal = s.align;
    settings.color = {0.14f, 0.19f, 0.35f, 1.0f};
    const TextLayoutResult r = TextLayout::Layout(s.text, settings, &atlas);
    // A single line would mean that nothing was wrapped and the test proved nothing.
    ASSERT_GE(r.lines.size(), 2u);

    TextImage image(boxW + 2 * margin, boxH + 2 * margin, {1.0f, 0.97f, 0.93f, 1.0f});
    image.Draw(r, atlas, margin, margin, boxH);
    int inkInside = 0, inkOutside = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
        // The background is about 255 in red and 237 in blue, so it passes neither limit. Dark
        // text and the green word are caught by their low red; the red word, with 222 in red, is
        // caught by its blue of 63.
        const bool ink = p[0] < 200 || p[2] < 150;
        // Allows two pixels of overhang on each side.
        const bool inside = x >= margin - 2 && x < margin + boxW + 2 && y >= margin - 2 && y < margin + boxH + 2;
        if (ink) ++(inside ? inkInside : inkOutside);
      }
    // Without this an empty picture would pass.
    EXPECT_GT(inkInside, 500);
    EXPECT_EQ(inkOutside, 0);
    image.Frame(margin - 1, margin - 1, boxW + 2, boxH + 2, {0.8f, 0.8f, 0.8f, 1.0f});
    EXPECT_TRUE(image.WritePng((ImageDir() / (std::string("wrapped-") + s.name + ".png")).string()));
  }
}
