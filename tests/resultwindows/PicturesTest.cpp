/*
 * Renders the continue and level-clear windows over a flat background, writes each picture to the
 * temporary directory and samples a few points. Played() sets up the scene and its figures, the
 * test pushes a window and lets it settle for a second, and the render is then both kept and
 * measured. Sample points are canvas coordinates that At() turns into pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/render/Texture.h"
#include "game/economy/ResManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/result/UIContinueWindow.h"
#include "game/ui/result/UILevelClearWindow.h"
#include "tests/resultwindows/ResultFixture.h"

namespace {

using result_test::ResultTest;

// The windows as a player sees them over the play field, kept as pictures for a person to look
// at, with the few pixels that must hold checked.
class PicturesTest : public ResultTest {
 protected:
  static constexpr engine::Color kScene{0.55f, 0.78f, 0.5f, 1.0f};

  // ASSERT_TRUE needs a void function, and a failure leaves only Keep; the calling test carries
  // on.
  static void Keep(const ui_test::Pixels& px, const std::string& name) {
    std::string file = std::string(::testing::TempDir()) + name + ".png";
    ASSERT_TRUE(engine::WritePng(file, px.width, px.height, px.rgba));
    std::printf("picture: %s\n", file.c_str());
  }
  // Compares each channel within 0.06, about 15 steps of 255, and ignores alpha.
  static bool Near(const engine::Color& a, const engine::Color& b, float tol = 0.06f) {
    return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
  }
  /// The colour at a canvas point of the reference layout.
  static engine::Color At(const ui_test::Pixels& px, engine::Vector2 canvasPoint) {
    const engine::Vector2 p = ToScreen(canvasPoint);
    return px.At(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  void Played(int level, LocaleCode locale = LocaleCode::en_US) {
    // StartScene comes first because it replaces the world that the background and the figures
    // belong to.
    StartScene(level, locale);
    MakeBackground(kScene);
    ScoreManager::Instance()->CurrentScore = 4820;
    StageManager::Instance()->UpdateCurrentProgress(4);
    ResManager* res = ResManager::Instance();
    res->ClearnEarnResAtLevel();
    res->EarnGold(1250);
    res->EarnChip(12);
    res->EarnKey(1);
  }
  static const engine::Color kGreen, kWarmWhite;
};

const engine::Color PicturesTest::kGreen{0.235f, 0.796f, 0.353f, 1.0f};
const engine::Color PicturesTest::kWarmWhite{1.0f, 0.973f, 0.933f, 1.0f};

TEST_F(PicturesTest, TheContinueWindowDimsThePlayAndOffersTheVideoFirst) {
  Played(6);
  UIContinueWindow* w = Push<UIContinueWindow>(GameManager::UI_CONTINUE);
  ASSERT_NE(w, nullptr);
  Seconds(1.0f);
  ui_test::Pixels px = Render();
  Keep(px, "continue_en");
  // The point lies off the button's middle, so the face is measured and not what is drawn at its
  // centre.
  EXPECT_TRUE(Near(At(px, Centre(w->reviveBtn.get()) + engine::Vector2(250, 50)), kGreen));
  EXPECT_TRUE(Near(At(px, {-420, -40}), kWarmWhite));  // the panel
  const engine::Color dimmed = At(px, {-500, -900});
  // Green has to fall between 0.05 and 0.78 * 0.6 = 0.468: darker than the scene, yet not black.
  EXPECT_LT(dimmed.g, kScene.g * 0.6f);  // the road shows, dimmed
  EXPECT_GT(dimmed.g, 0.05f);

  Tap(Centre(w->reviveBtn.get()));
  Seconds(0.5f);
  Keep(Render(), "continue_rewarded_advert");
}

TEST_F(PicturesTest, TheLevelClearWindowCelebratesInBothDirections) {
  struct Case {
    LocaleCode locale;
    const char* name;
  };
  for (const Case c : {Case{LocaleCode::en_US, "level_clear_en"}, Case{LocaleCode::ar_SA, "level_clear_ar"},
                       Case{LocaleCode::ja_JP, "level_clear_ja"}}) {
    SCOPED_TRACE(c.name);
    Played(6, c.locale);
    UILevelClearWindow* w = Push<UILevelClearWindow>(GameManager::UI_LEVEL_CLEAR);
    ASSERT_NE(w, nullptr);
    Seconds(1.0f);
    ui_test::Pixels px = Render();
    Keep(px, c.name);
    EXPECT_TRUE(Near(At(px, Centre(w->nextLevelBtn.get()) + engine::Vector2(300, 60)), kGreen));
    // This point is fixed while the button's is computed, so the panel must cover the same place
    // in all three languages.
    EXPECT_TRUE(Near(At(px, {-420, -460}), kWarmWhite));
  }
}

}  // namespace
