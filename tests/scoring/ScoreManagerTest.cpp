/*
 * Checks how scores are added, capped, stored and shown as floating texts. The first fixture
 * drives ScoreManager against test preferences and reads the raw stored values back, so a change
 * in memory can be told from a saved one. The second adds a camera and a text pool, which the
 * manager's observer uses to show an increment at a point in the world. A text leaves the pool's
 * active list when its animation ends, so those tests count frames at sixty to the second.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/presentation/EnvironmentManager.h"
#include "game/scoring/ScoreManager.h"
#include "game/scoring/ScoreObserver.h"
#include "game/stage/LevelManager.h"
#include "game/stage/Spawner.h"
#include "game/ui/TextParts.h"
#include "tests/persistence/PrefsFixture.h"

namespace {

class Score : public persistence_testing::PrefsTest {
 protected:
  // Init reads the stored scores again on each call, so a test that wants its own starting values
  // has to set the fields after this, not before.
  ScoreManager* Make() {
    auto* score = ScoreManager::Instance();
    score->Init();
    return score;
  }
  // An empty result means that nothing was ever written, which differs from a stored 0. Text that
  // is not a number makes std::stoi throw and fails the test.
  std::optional<int> Stored(const char* key) {
    auto raw = Raw(key);
    if (!raw) return std::nullopt;
    return std::stoi(*raw);
  }
};

TEST_F(Score, InitReadsBothStoredScoresAndMakesItsObserverFirst) {
  PlayerPrefsManager::SaveEncryptedInt(ScoreManager::CURRENT_SCORE, 120);
  PlayerPrefsManager::SaveEncryptedInt(ScoreManager::BEST_SCORE, 450);
  auto* score = ScoreManager::Instance();
  // This comes before Init on purpose: the observer has to exist as soon as the manager does.
  ASSERT_TRUE(score->scoreObserver);
  EXPECT_EQ(score->scoreObserver->gameObject()->name(), "ScoreObserver");
  EXPECT_EQ(score->scoreObserver->transform()->parent(), score->transform());
  score->Init();
  EXPECT_EQ(score->CurrentScore, 120);
  EXPECT_EQ(score->CurrentBestScore, 450);
  EXPECT_EQ(score->AdditionalScore, 0);
}

TEST_F(Score, IncrementsCapAndRaiseTheBestOnlyWhenPassed) {
  struct Case {
    int current, best, add, wantCurrent, wantBest;
    std::optional<int> wantStoredBest;
  };
  // 5 + 3 = 8 stays under a best of 100, so nothing is stored. Ten below the cap plus 20 stops at
  // the cap. The third row adds an amount only 647 short of the largest int, so a plain int sum
  // could overflow where the cap is expected. 5 + 6 = 11 passes a best of 10 and is stored.
  const Case cases[] = {
      {5, 100, 3, 8, 100, std::nullopt},
      {ScoreManager::MaxScore - 10, 0, 20, ScoreManager::MaxScore, ScoreManager::MaxScore, ScoreManager::MaxScore},
      {ScoreManager::MaxScore, 0, 2147483000, ScoreManager::MaxScore, ScoreManager::MaxScore, ScoreManager::MaxScore},
      {5, 10, 5, 10, 10, std::nullopt},  // equal to the best: nothing stored
      {5, 10, 6, 11, 11, 11},
  };
  for (const Case& c : cases) {
    // Without this, a best stored by an earlier row would still be there for the rows that expect
    // no stored value.
    PlayerPrefsManager::DeleteEncryptedKey(ScoreManager::BEST_SCORE);
    auto* score = Make();
    score->CurrentScore = c.current;
    score->CurrentBestScore = c.best;
    score->Increase(c.add);
    // The amount asked for is kept, not the amount gained: the second row expects 20 here although
    // the score rises by only 10.
    EXPECT_EQ(score->AdditionalScore, c.add);
    EXPECT_EQ(score->CurrentScore, c.wantCurrent) << c.current << " + " << c.add;
    EXPECT_EQ(score->CurrentBestScore, c.wantBest) << c.current << " + " << c.add;
    EXPECT_EQ(Stored(ScoreManager::BEST_SCORE), c.wantStoredBest) << c.current << " + " << c.add;
  }
}

TEST_F(Score, RetryKeepsTheStreakAsBestThenZeroesAndSavingStoresTheCurrent) {
  auto* score = Make();
  // Setting the fields directly leaves the best behind the current score, a state Increase would
  // not leave, so the reset itself has to raise and store it.
  score->CurrentScore = 300;
  score->CurrentBestScore = 200;
  score->ResetCurrentScore();
  EXPECT_EQ(score->CurrentBestScore, 300);
  EXPECT_EQ(Stored(ScoreManager::BEST_SCORE), 300);
  EXPECT_EQ(score->CurrentScore, 0);
  EXPECT_EQ(Stored(ScoreManager::CURRENT_SCORE), 0);

  score->Increase(42);
  EXPECT_EQ(Stored(ScoreManager::CURRENT_SCORE), 0) << "the streak is stored only when saved";
  score->SaveCurrentScore();
  EXPECT_EQ(Stored(ScoreManager::CURRENT_SCORE), 42);
}

// A floating text pool of our own: a template with a text part, like the shipped one.
class Popups : public Score {
 protected:
  Popups() {
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform()->setRotation(engine::Quat::Euler(20.0f, 0.0f, 0.0f));

    textTemplate = engine::GameObject::CreateDetached("AddScoreText");
    textTemplate->AddComponent<engine::ui::Text>();
    textTemplate->AddComponent<Korvane::TextParts>();

    auto* pool = engine::GameObject::Create("Pool")->AddComponent<Korvane::Spawner>();
    // The pool gets a plain pointer to the template, so the fixture keeps ownership in
    // textTemplate.
    pool->Init(Korvane::SpawnerType::Null, textTemplate.get());

    score = ScoreManager::Instance();
    // The cast is unchecked, so it relies on the manager having made exactly this type of
    // observer. The pool must be set on it before the first increment that shows a text.
    observer = static_cast<Korvane::ScoreObserver*>(score->scoreObserver.get());
    observer->addScoreTextSpawner = pool;
    score->Init();
  }
  std::vector<engine::Transform*> Shown() { return observer->addScoreTextSpawner->GetCurrentActiveObjList(); }
  std::string TextOf(engine::Transform* t) { return t->gameObject()->GetComponent<engine::ui::Text>()->text(); }

  std::unique_ptr<engine::GameObject> textTemplate;
  ScoreManager* score = nullptr;
  Korvane::ScoreObserver* observer = nullptr;
};

TEST_F(Popups, PlainIncrementShowsPlusAmountAboveThePointThenShrinksBackToThePool) {
  score->Increase(7, {1.0f, 0.0f, 5.0f}, "");
  auto shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(TextOf(shown[0]), "+7");
  EXPECT_NEAR(glm::distance(shown[0]->position(), engine::Vector3(1.0f, 1.0f, 5.0f)), 0.0f, 1e-5f);
  EXPECT_LT(engine::Quat::Angle(shown[0]->rotation(), engine::Quat::Euler(20.0f, 0.0f, 0.0f)), 0.01f);
  Frames(40);  // 0.67 s: still held
  EXPECT_EQ(Shown().size(), 1u);
  EXPECT_NEAR(shown[0]->localScale().x, 1.0f, 1e-5f);
  Frames(20);  // past 0.95 s
  EXPECT_TRUE(Shown().empty());
  // The text went back to the pool and was not destroyed, so the pointer is still good. The shrink
  // runs on x and y only and leaves z at 1.
  EXPECT_EQ(shown[0]->localScale(), engine::Vector3(0.0f, 0.0f, 1.0f));
}

TEST_F(Popups, NearMissShowsThePhraseOverTheAmountSmallAndInTheSchemeColour) {
  // Two schemes; the second level plays the second.
  auto env = std::make_shared<Korvane::Environment>();
  env->colorSchema.colorList.resize(2);
  env->colorSchema.colorList[0].nearMissColor = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
  env->colorSchema.colorList[1].nearMissColor = engine::Color(0.2f, 0.9f, 0.3f, 1.0f);
  // Levels count from 0, so this is the second level and takes colorList[1]. Red in the other
  // entry would show up a wrong pick.
  LevelManager::Instance()->UseLevel(1);
  EnvironmentManager::Instance()->UseEnvironment(env);
  score->Increase(3, {0.0f, 0.0f, 0.0f}, "NEAR MISS");
  auto shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(TextOf(shown[0]), "NEAR MISS\n+3");
  EXPECT_EQ(shown[0]->localScale(), engine::Vector3(0.01f));
  EXPECT_EQ(shown[0]->gameObject()->GetComponent<engine::ui::Text>()->color(), engine::Color(0.2f, 0.9f, 0.3f, 1.0f));
  // At this point a plain text would already be gone, as it ends by 0.95 s. This one ends before
  // frame 69, or 1.15 s.
  Frames(63);  // 1.05 s: the shrink has started and not ended
  EXPECT_EQ(Shown().size(), 1u);
  Frames(6);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(Popups, ZeroIncrementsAndPlainIncrementsShowNothing) {
  score->Increase(0, {0.0f, 0.0f, 0.0f}, "");
  score->Increase(0, {0.0f, 0.0f, 0.0f}, "NEAR MISS");
  // Without a point there is nowhere to put a text, but the 5 still counts.
  score->Increase(5);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(score->CurrentScore, 5);
}

// Near misses come in bursts at a crowded crossing: each new text stands clear above those still
// showing, all of them above the car rather than on it, and they ride with the camera.
TEST_F(Popups, NearMissTextsStackAboveTheCarAndRideWithTheCamera) {
  engine::Transform* cam = engine::Camera::main()->transform();
  // Heights are measured along the camera's up axis, not world y, because the texts must stand
  // apart on the screen.
  const engine::Vector3 up = cam->up();
  const engine::Vector3 car(0.0f, 0.0f, 10.0f);
  score->Increase(3, car, "NEAR MISS");
  Frames(10);
  score->Increase(3, car, "NEAR MISS");
  // The camera is only pitched, so its up axis has no x part and this sideways step adds nothing
  // to the height measured below.
  score->Increase(3, car + engine::Vector3(0.2f, 0.0f, 0.0f), "NEAR MISS");
  auto shown = Shown();
  ASSERT_EQ(shown.size(), 3u);
  std::vector<float> heights;
  for (engine::Transform* t : shown) {
    const float above = engine::V3::Dot(t->position() - car, up);
    EXPECT_GE(above, Korvane::ScoreObserver::kNearMissAbove) << "on the car";
    heights.push_back(above);
  }
  // Sorting makes the check independent of the order in which the pool lists its texts.
  std::sort(heights.begin(), heights.end());
  for (size_t i = 1; i < heights.size(); ++i)
    EXPECT_GE(heights[i] - heights[i - 1], Korvane::ScoreObserver::kNearMissLine - 1e-4f) << "texts overlap";

  // A plain "+n" is not a near miss and keeps its own place.
  score->Increase(4, car, "");
  // shown was taken before the plain text was added, so its first entry is still a near-miss text.
  const engine::Vector3 before = shown[0]->position();
  cam->setPosition(cam->position() + engine::Vector3(0.0f, 0.0f, 3.0f));
  Frames(1);
  EXPECT_NEAR(glm::distance(shown[0]->position(), before + engine::Vector3(0.0f, 0.0f, 3.0f)), 0.0f, 1e-4f);
}

}  // namespace
