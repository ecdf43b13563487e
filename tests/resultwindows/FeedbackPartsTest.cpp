/*
 * Checks the level gauge, the progress text, the clear phrase and the revive gauge apart from the
 * windows that show them. A test stores a level, builds one part under the canvas, activates it
 * and reads back its text, colours, scale or fill. The data directory, the settings and the prefs
 * store are shared by the whole process, so the fixture points them at its own directory and puts
 * directory and settings back afterwards. The level or colours have to be in place before
 * Activate, because that is when the parts are expected to take them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Assets.h"
#include "engine/scene/GameObject.h"
#include "game/localization/LanguageTranslater.h"
#include "game/presentation/EnvironmentManager.h"
#include "game/stage/LevelManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/feedback/CurrentProgressText.h"
#include "game/ui/feedback/LevelClearPhrase.h"
#include "game/ui/feedback/LevelGauge.h"
#include "game/ui/feedback/ReviveGauge.h"
#include "tests/gameui/GameUiFixture.h"
#include "tests/persistence/PrefsFixture.h"

namespace {

// The parts on their own: the shipped gauge template and bare text and image parts, over a level
// counter in a store of the test's own.
class FeedbackPartsTest : public gameui_test::GameUiTest {
 protected:
  FeedbackPartsTest() {
    previousDataDir = engine::Paths::DataDir();
    engine::Paths::SetDataDir(dir.path());
    Settings::Reload();
    engine::PlayerPrefs::Open(dir / "prefs.sqlite3");
    PlayerPrefsManager::UseCipher(persistence_testing::kPass, persistence_testing::kSalt);
  }
  ~FeedbackPartsTest() override {
    // The world goes while the store is still open, so objects being destroyed can still reach it.
    world.reset();
    engine::PlayerPrefs::Close();
    engine::Paths::SetDataDir(previousDataDir);
    // Settings are read again after the directory is put back; otherwise the next test in the
    // process would keep the values loaded from this one's directory.
    Settings::Reload();
  }

  void AtLevel(int level) {
    // The stored level is zero-based, and Init must follow the save for the manager to pick it up.
    PlayerPrefsManager::SaveEncryptedInt(LevelManager::Key, level);
    LevelManager::Instance()->Init();
  }
  // Returns null when the template is missing, so callers assert on it. The one frame lets the new
  // components start before a test activates the gauge.
  Korvane::LevelGauge* MakeGauge() {
    const engine::GameObject* asset = engine::Assets::LoadTemplate("UI/Parts/LevelGauge");
    if (!asset) return nullptr;
    engine::GameObject* canvas = UIManager::FindOrCreateCanvas("UICanvas", 1.0f);
    engine::GameObject* go = engine::Object::Instantiate(asset, canvas->transform(), false);
    Frames(1);
    return go->GetComponent<Korvane::LevelGauge>();
  }
  /// Settings whose gauge colours are known.
  void UseGaugeColours(engine::Color gauge, engine::Color text) {
    // A copy is changed, so the object Load() returned keeps its colours and every other field
    // stays as shipped.
    auto env = std::make_shared<Korvane::Environment>(*Korvane::Environment::Load());
    env->levelGaugeColor = gauge;
    env->levelGaugeTextColor = text;
    EnvironmentManager::Instance()->UseEnvironment(env);
  }
  template <class Part>
  Part* MakeTextPart() {
    engine::GameObject* go = MakeElement("Text", UIManager::FindOrCreateCanvas("UICanvas", 1.0f), {0, 0}, {400, 80});
    // The Text is on the object before the part is added: the tests read the part's `text`, and
    // nothing here assigns it.
    go->AddComponent<engine::ui::Text>();
    return go->AddComponent<Part>();
  }
  static std::string Number(Korvane::GaugeBlock* b) {
    return b && b->blockText && b->blockText->text ? b->blockText->text->text() : "<none>";
  }
  static void ExpectColour(const engine::Color& a, const engine::Color& b) {
    EXPECT_NEAR(a.r, b.r, 1e-4f);
    EXPECT_NEAR(a.g, b.g, 1e-4f);
    EXPECT_NEAR(a.b, b.b, 1e-4f);
    EXPECT_NEAR(a.a, b.a, 1e-4f);
  }

  // Members are destroyed after the destructor's body, so the store is closed before this
  // directory object goes.
  storage_testing::TempDir dir;
  std::filesystem::path previousDataDir;
};

TEST_F(FeedbackPartsTest, TheGaugeNumbersTheCurrentAndNextLevelFromOneAndStartsEmpty) {
  struct Case {
    int level;
    const char* current;
    const char* next;
  };
  for (const Case c : {Case{0, "1", "2"}, Case{41, "42", "43"}}) {
    SCOPED_TRACE(c.level);
    // Each case gets its own world, so the second gauge is not built beside the first.
    world = std::make_unique<engine::World>();
    AtLevel(c.level);
    Korvane::LevelGauge* g = MakeGauge();
    ASSERT_NE(g, nullptr);
    g->gaugeBlock->SetLocalScale({0.7f, 1.0f, 1.0f});  // left from an earlier run
    g->Activate();
    EXPECT_TRUE(g->IsActive);
    EXPECT_EQ(Number(g->currentLevelBlock.get()), c.current);
    EXPECT_EQ(Number(g->nextLevelBlock.get()), c.next);
    // Activate has to bring the bar back from 0.7 to nothing.
    EXPECT_FLOAT_EQ(g->gaugeBlock->transform()->localScale().x, 0.0f);
  }
}

TEST_F(FeedbackPartsTest, TheGaugeTakesTheEnvironmentsColoursWithDarkerShadows) {
  AtLevel(3);
  const engine::Color gauge{0.8f, 0.5f, 0.2f, 0.9f}, text{0.1f, 0.2f, 0.3f, 1.0f};
  UseGaugeColours(gauge, text);
  Korvane::LevelGauge* g = MakeGauge();
  ASSERT_NE(g, nullptr);
  g->Activate();
  for (Korvane::GaugeBlock* b : {g->gaugeBlock.get(), g->currentLevelBlock.get(), g->nextLevelBlock.get()}) {
    SCOPED_TRACE(b->gameObject()->name());
    ExpectColour(b->blockImage->image->color(), gauge);
    // The shadow is the gauge colour less 0.3 in red, green and blue, with alpha kept: 0.8, 0.5,
    // 0.2 become 0.5, 0.2, -0.1. The last one shows that the result is not clamped at zero.
    ExpectColour(b->shadowImage->image->color(), {0.5f, 0.2f, -0.1f, 0.9f});
  }
  ExpectColour(g->currentLevelBlock->blockText->text->color(), text);
  ExpectColour(g->nextLevelBlock->blockText->text->color(), text);

  const engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
  g->UpdateGaugeColor(red);
  ExpectColour(g->gaugeBlock->blockImage->image->color(), red);
  ExpectColour(g->currentLevelBlock->blockImage->image->color(), gauge);  // only the bar
}

TEST_F(FeedbackPartsTest, TheBarScalesToTheClampedRateOverTheDuration) {
  struct Case {
    float rate;
    float expected;
  };
  AtLevel(2);
  Korvane::LevelGauge* g = MakeGauge();
  ASSERT_NE(g, nullptr);
  g->Activate();
  engine::Transform* bar = g->gaugeBlock->transform();
  // The cases run on one gauge, each starting where the last ended: 0 to 0.4, 0.4 to 1, then 1 to
  // 0. Rates of 1.5 and -0.3 stop at the ends of the range.
  for (const Case c : {Case{0.4f, 0.4f}, Case{1.5f, 1.0f}, Case{-0.3f, 0.0f}}) {
    SCOPED_TRACE(c.rate);
    const float from = bar->localScale().x;
    g->UpdateProgressBar(c.rate, 0.5f);
    Frames(15);  // half way
    // Half way means 0.2, 0.7 and 0.5 for the three cases. Fifteen frames are half of 0.5 s at 60
    // frames a second, and the twenty that follow run past the thirty needed, so the final scale
    // can be compared exactly.
    EXPECT_NEAR(bar->localScale().x, from + (c.expected - from) * 0.5f, 0.05f);
    Frames(20);
    EXPECT_FLOAT_EQ(bar->localScale().x, c.expected);
    EXPECT_FLOAT_EQ(bar->localScale().y, 1.0f);
    EXPECT_FALSE(g->gaugeBlock->isScaling());
  }
  g->UpdateProgressBar(0.0f, 0.5f);  // already there
  EXPECT_FALSE(g->gaugeBlock->isScaling());
}

TEST_F(FeedbackPartsTest, TheProgressTextRoundsDownAndAddsTheCompletedText) {
  AtLevel(5);
  StageManager* stage = StageManager::Instance();
  // Without its creator the manager only keeps the table, so a long level costs nothing to build.
  engine::Object::Destroy(stage->GetStageCreater());
  // The frame lets the Destroy take effect before CreateStage looks for the creator.
  Frames(1);
  auto table = std::make_shared<LevelTable>();
  // With 1000 floors each floor is a tenth of a percent: 998 is 99.8 and shows 99, 4 is 0.4 and
  // shows 0.
  table->floorList->resize(1000);
  stage->CreateStage(table);
  auto* text = MakeTextPart<CurrentProgressText>();
  const std::string completed = LanguageTranslater::Loc("continue.completed");
  struct Case {
    int floor;
    const char* percent;
  };
  // The last floor before the goal still shows 99; only the goal (id 1000) shows 100.
  for (const Case c : {Case{998, "99"}, Case{999, "99"}, Case{1000, "100"}, Case{4, "0"}, Case{10, "1"}}) {
    // Going from floor 1000 back to 4 shows that progress is simply set, not held at its highest
    // value.
    stage->UpdateCurrentProgress(c.floor);
    text->Activate();
    EXPECT_EQ(text->text->text(), c.percent + completed) << stage->ProgressRate();
  }
}

TEST_F(FeedbackPartsTest, TheLevelClearPhraseNamesTheLevelFromOne) {
  for (int level : {0, 9}) {
    AtLevel(level);
    auto* phrase = MakeTextPart<Korvane::LevelClearPhrase>();
    phrase->Activate();
    EXPECT_TRUE(phrase->IsActive);
    EXPECT_EQ(phrase->text->text(), LanguageTranslater::Loc("clear.pass", {level + 1}));
  }
  // The literal wording is checked in English only; in another language the comparison with Loc
  // above is all that runs.
  if (LanguageTranslater::CurrentLanguage() == LanguageTranslater::kEnglish) {
    EXPECT_EQ(LanguageTranslater::Loc("clear.pass", {10}), "Level 10\nPassed!");
  }
}

TEST_F(FeedbackPartsTest, TheReviveGaugeShowsWhatIsLeft) {
  engine::GameObject* go = MakeElement("Gauge", UIManager::FindOrCreateCanvas("UICanvas", 1.0f), {0, 0}, {100, 100});
  auto* img = go->AddComponent<engine::ui::Image>();
  img->type = engine::ui::Image::Type::Filled;
  // A fill other than 1 gives InitFillAmount something to reset.
  img->setFillAmount(0.3f);
  auto* gauge = go->AddComponent<Korvane::ReviveGauge>();
  gauge->InitFillAmount();
  EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
  // The first argument is the whole and the second what is left: 4 of 10 gives 0.4. A whole of
  // zero must give an empty gauge, not a division by zero.
  gauge->UpdateFillAmount(10.0f, 4.0f);
  EXPECT_FLOAT_EQ(img->fillAmount(), 0.4f);
  gauge->UpdateFillAmount(0.0f, 4.0f);
  EXPECT_FLOAT_EQ(img->fillAmount(), 0.0f);
}

}  // namespace
