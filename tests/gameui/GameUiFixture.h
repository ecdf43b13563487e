#pragma once
// UI tests with the game's window manager: the real assets (templates, fonts, locale texts) and
// a pointer that taps at reference-layout points.

#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "game/localization/Localization.h"
#include "game/ui/UIText.h"
#include "tests/ui/UiFixture.h"

namespace gameui_test {

class GameUiTest : public ui_test::UiTest {
 protected:
  static void SetUpTestSuite() {
    UiTest::SetUpTestSuite();
    if (assetsDir().empty()) assetsDir() = engine::Paths::AssetsDir();
  }
  GameUiTest() {
    UseAssets(assetsDir());
    UIText::ClearFont();
  }
  ~GameUiTest() override { UseAssets(assetsDir()); }

  static void UseAssets(const std::filesystem::path& dir) {
    engine::Paths::SetAssetsDir(dir);
    engine::Assets::Clear();
  }
  static std::filesystem::path& assetsDir() {
    static std::filesystem::path dir;
    return dir;
  }
  /// The English texts, as a language change would load them.
  static void UseEnglish() {
    auto text = engine::Assets::LoadText("Localization/en-US");
    ASSERT_TRUE(text.has_value());
    Localization::Instance()->ClearDic();
    ASSERT_TRUE(Localization::Instance()->MergeLocaleText(*text, "Localization/en-US"));
  }
};

}  // namespace gameui_test
