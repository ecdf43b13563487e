/*
 * Draws the scene with each advert panel in turn and samples single pixels to tell whether a panel
 * or the plain background is there. The one test goes through hidden, banner, rewarded video and
 * interstitial in that order, closing the video before the interstitial is asked for, and Keep
 * leaves a PNG of each advert.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "tests/services/AdFixture.h"

namespace {

class AdPanelsTest : public ads_test::AdTest {
 protected:
  /// Keeps a picture for a person to look at (the test's temporary folder).
  static void Keep(const ui_test::Pixels& px, const std::string& name) {
    std::string file = std::string(::testing::TempDir()) + name + ".png";
    ASSERT_TRUE(engine::WritePng(file, px.width, px.height, px.rgba));
    std::printf("picture: %s\n", file.c_str());
  }
  static bool Near(const engine::Color& a, const engine::Color& b) {
    // Alpha is left out; 0.04 on a scale of 0 to 1 lets a channel be about 10 steps of 255 off.
    return std::abs(a.r - b.r) < 0.04f && std::abs(a.g - b.g) < 0.04f && std::abs(a.b - b.b) < 0.04f;
  }
};

TEST_F(AdPanelsTest, TheAdvertsCoverTheScreenAndTheBannerOnlyTheBottom) {
  const engine::Color scene{0.35f, 0.62f, 0.42f, 1.0f};
  MakeBackground(scene);
  AdManager* m = ReadyManager();

  ui_test::Pixels plain = Render();
  EXPECT_TRUE(Near(plain.At(kWidth / 2, 20), scene));  // loaded hidden

  m->ShowBanner();
  Frames(1);
  ui_test::Pixels banner = Render();
  Keep(banner, "ads_banner");
  // The strip is 170 reference pixels tall: 85 here, from the bottom row up.
  EXPECT_TRUE(Near(banner.At(kWidth / 2 - 40, 4), {1.0f, 0.973f, 0.933f, 1.0f}));
  // Rows count from the bottom, so row 100 lies 15 above the strip's 85.
  EXPECT_TRUE(Near(banner.At(kWidth / 2, 100), scene));
  EXPECT_TRUE(Near(banner.At(kWidth / 2, kHeight - 20), scene));

  ASSERT_TRUE(m->TryShowRewardedVideo({}, {}));
  Seconds(2.0f);
  ui_test::Pixels video = Render();
  Keep(video, "ads_rewarded_playing");
  EXPECT_FALSE(Near(video.At(kWidth / 2, kHeight - 20), scene));
  EXPECT_FALSE(Near(video.At(kWidth / 2, 100), scene));
  Seconds(3.2f);
  Keep(Render(), "ads_rewarded_earned");
  TapClose();

  m->ShowInterstitialVideo();
  Frames(1);
  ui_test::Pixels inter = Render();
  Keep(inter, "ads_interstitial");
  EXPECT_FALSE(Near(inter.At(20, kHeight / 2), scene));
}

}  // namespace
