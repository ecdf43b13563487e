// Every window template under assets/UI, opened in each of the five locales over a real level:
// every text shown must draw with glyphs the fonts have and stay inside its box.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localization/LanguageTranslater.h"
#include "game/ui/settings/UISettingWindow.h"
#include "tests/resultwindows/ResultFixture.h"

namespace {

namespace fs = std::filesystem;

/// Room for anti-aliasing and rounding, in canvas units.
constexpr float kSlack = 3.0f;

std::vector<std::string> TemplatePaths(const fs::path& assets) {
  std::vector<std::string> paths;
  const std::string suffix = ".prefab.json";
  for (const auto& e : fs::recursive_directory_iterator(assets / "UI")) {
    const std::string name = e.path().filename().string();
    if (!e.is_regular_file() || !name.ends_with(suffix)) continue;
    std::string rel = fs::relative(e.path(), assets).generic_string();
    paths.push_back(rel.substr(0, rel.size() - suffix.size()));
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::string PathOf(engine::Transform* t) {
  std::string path = t->gameObject()->name();
  for (engine::Transform* p = t->parent(); p && p->parent(); p = p->parent()) path = p->gameObject()->name() + "/" + path;
  return path;
}

class WindowTextsTest : public result_test::ResultTest {
 protected:
  ~WindowTextsTest() override { LanguageTranslater::Reload(); }
};

TEST_F(WindowTextsTest, EveryTextOfEveryWindowDrawsInEveryLocaleAndFitsItsBox) {
  const std::vector<std::string> templates = TemplatePaths(assetsDir());
  ASSERT_FALSE(templates.empty());
  for (LocaleCode locale : {LocaleCode::en_US, LocaleCode::zh_CN, LocaleCode::zh_TW, LocaleCode::ar_SA, LocaleCode::ja_JP}) {
    const std::string code = LocaleCodes::FileText(locale);
    // The in-play texts follow the same pick, as the settings window makes it.
    engine::PlayerPrefs::SetInt(LanguageTranslater::LangSettingByUserKey, UISettingWindow::TranslaterLanguage(locale));
    LanguageTranslater::Reload();
    StartScene(6, locale);
    engine::GameObject* canvas = UIManager::FindOrCreateCanvas("TextCheckCanvas", 3.0f);
    for (const std::string& path : templates) {
      SCOPED_TRACE(code + " " + path);
      const engine::GameObject* asset = engine::Assets::LoadTemplate(path);
      ASSERT_NE(asset, nullptr);
      engine::GameObject* go = engine::Object::Instantiate(asset, canvas->transform(), false);
      Frames(2);  // Start fills the texts, localized ones included
      int checked = 0;
      std::vector<engine::ui::Text*> texts;
      go->GetComponentsInChildren<engine::ui::Text>(texts);
      for (engine::ui::Text* text : texts) {
        if (!text->gameObject()->activeInHierarchy() || text->text().empty()) continue;
        ++checked;
        const std::string where = PathOf(text->transform()) + " \"" + text->text() + "\"";
        const engine::TextLayoutResult& r = text->Layout(1.0f);
        for (const auto& q : r.quads) EXPECT_NE(q.glyph, 0u) << where << ": no glyph for character " << q.charIndex;
        // The ink of every glyph stays in the box (line spacing may reach past it; ink may not).
        const engine::ui::Rect box = text->GetComponent<engine::ui::RectTransform>()->rect();
        for (const auto& q : r.quads) {
          const bool inside = q.min.x >= -kSlack && q.min.y >= -kSlack && q.max.x <= box.width + kSlack &&
                              q.max.y <= box.height + kSlack;
          if (!inside) {
            ADD_FAILURE() << where << " runs out of its " << box.width << " x " << box.height << " box at character "
                          << q.charIndex;
            break;
          }
        }
      }
      if (checked == 0) std::printf("%s %s: no text shown\n", code.c_str(), path.c_str());
      engine::Object::Destroy(go);
      Frames(1);
    }
  }
}

}  // namespace
