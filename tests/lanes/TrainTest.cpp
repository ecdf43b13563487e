// Level crossings: the alarm's cycle and its sounds, where trains come from, and what a train
// does to the player's car.

#include <cmath>

#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/SoundManager.h"
#include "game/core/TimeController.h"
#include "game/presentation/EnvironmentManager.h"
#include "game/stage/LevelManager.h"
#include "game/stage/billiards/BilliardsTrainRoad.h"
#include "game/stage/scenery/TrafficSignal.h"
#include "game/stage/sides/RailRoad.h"
#include "game/stage/sides/TrainRoad.h"
#include "game/traffic/CrossingAlarm.h"
#include "game/traffic/Lamp.h"
#include "game/traffic/Train.h"
#include "tests/lanes/LaneFixture.h"

namespace lane_testing {
namespace {

// One step of the game clock. The tests look at the world only after whole steps, so measured
// times can be off by a frame at either end, and the time bounds below are widened by multiples of
// this.
constexpr float kFrame = 1.0f / 60.0f;

// Fixture for the crossings. Crossing or PlaceAgain has to run before Fresh, because both of those
// set `road` and Fresh looks for trains sent by it.
class TrainTest : public LaneTest {
 protected:
  // As the game controller does, a run that is over is no longer played.
  TrainTest() {
    // Counted rather than flagged, so a test can tell a run that ended once from one that ended
    // twice.
    PlayerHooks::gameOver = [this] {
      ++gameOvers;
      playing = false;
    };
  }
  // The time scale is global and a head-on hit drops it to 0.05. A test that stops in the middle
  // of the slow motion would otherwise leave the next one running at a twentieth of its pace.
  ~TrainTest() override { engine::Time::setTimeScale(1.0f); }

  // Also remembers the floor in `road`. Gives null when the chain has no TrainRoad or the floor's
  // side is not a RailRoad, so callers assert the result before using it.
  RailRoad* Crossing(StageCreater* c) {
    road = Find<TrainRoad>(c);
    return road ? dynamic_cast<RailRoad*>(road->MySide()) : nullptr;
  }

  /// The crossing taken from its pool again and laid after the chain's last floor, as a
  /// later level would; the earlier one goes back first.
  RailRoad* PlaceAgain(StageCreater* c, int maxDuration = 0) {
    // The old crossing goes back and a frame passes before the pool is asked again, so the spawn
    // below can hand out the same, already used floor.
    if (road) road->Deactivate();
    Frames(1);
    road = Korvane::SpawnerManager::Instance()->Spawn<TrainRoad>(Korvane::SpawnerType::TrainRoad);
    if (!road) return nullptr;
    // The longest pause travels as the floor's first free parameter. Left at 0 the alarm is
    // expected to report 7, and 12 is reported as 12.
    road->Init(c->PrevSpawnFloor(), F(LineType::Train, maxDuration), 40, 3, 99, 99);
    return dynamic_cast<RailRoad*>(road->MySide());
  }

  /// The train the alarm sent this frame.
  Train* Fresh() {
    // A train just sent has gone less than one unit, while earlier ones are further along. This
    // only holds right after RunUntilSent returns; a few frames later the new train has left the
    // range and the result is null.
    for (Train* t : TrainsOf(road))
      if (t->MovingDistance() < 1.0f) return t;
    return nullptr;
  }

  /// Active trains sent by `floor`.
  std::vector<Train*> TrainsOf(const BaseFloor* floor) {
    std::vector<Train*> out;
    // A train's floor is the TrainRoad or the lane that sent it, not the railway at the floor's
    // side, so callers pass `road` and not the RailRoad.
    for (Train* t : world->FindObjectsOfType<Train>())
      if (t->MyFloor() == floor) out.push_back(t);
    return out;
  }

  /// Steps until the alarm has sent `count` trains; the game times at which each went.
  std::vector<float> RunUntilSent(CrossingAlarm* alarm, int count, int maxFrames = 60 * 40) {
    // May hold fewer than `count` times when the frames run out (2400 by default, 40 seconds), so
    // callers assert the size before indexing. Time is noted after the step in which the alarm's
    // counter rose.
    std::vector<float> sent;
    for (int i = 0; i < maxFrames && static_cast<int>(sent.size()) < count; ++i) {
      const int before = alarm->TrainsSent();
      Frames(1);
      if (alarm->TrainsSent() > before) sent.push_back(engine::Time::time());
    }
    return sent;
  }

  // The crossing last found or placed; null until Crossing or PlaceAgain has run.
  TrainRoad* road = nullptr;
};

TEST_F(TrainTest, TheFirstTrainComesWithinOneToThreeSecondsAndTheNextEveryPausePlusTheWarning) {
  StageCreater* c = Build(Around(F(LineType::Train)), false);
  ASSERT_NE(Crossing(c), nullptr);
  // Start values outside the possible range, so the first placement replaces both.
  float shortest = 99.0f, longest = 0.0f;
  for (int placement = 0; placement < 6; ++placement) {
    SCOPED_TRACE(placement);
    // The first round uses the crossing the stage was built with, the other five the same kind of
    // floor taken from the pool, so a reused crossing is held to the same timing.
    RailRoad* rail = placement == 0 ? Crossing(c) : PlaceAgain(c);
    ASSERT_NE(rail, nullptr);
    CrossingAlarm* alarm = rail->Alarm();
    ASSERT_NE(alarm, nullptr);
    EXPECT_FLOAT_EQ(alarm->MaxDuration(), 7.0f);
    EXPECT_GE(alarm->Duration(), 2.5f);
    EXPECT_LE(alarm->Duration(), 7.0f);
    const float start = engine::Time::time();
    const std::vector<float> sent = RunUntilSent(alarm, 3);
    ASSERT_EQ(sent.size(), 3u);
    shortest = std::min(shortest, sent[0] - start);
    longest = std::max(longest, sent[0] - start);
    EXPECT_GE(sent[0] - start, 1.2f - kFrame);
    EXPECT_LE(sent[0] - start, 3.2f + 2 * kFrame);
    // A pause of 5 seconds has to give trains 5.7 apart: the pause, then the 0.7 of warning. The
    // tolerance is about 0.042 seconds, as both sendings are read at whole frames.
    for (size_t i = 1; i < sent.size(); ++i)
      EXPECT_NEAR(sent[i] - sent[i - 1], alarm->Duration() + 0.7f, 2.5f * kFrame);
  }
  // The first wait is drawn afresh for every placement.
  EXPECT_GT(longest - shortest, 0.2f);
}

TEST_F(TrainTest, TheLampsFlashInTurnWhileTheAlarmWarnsAndAreOutBetweenWarnings) {
  RailRoad* rail = Crossing(Build(Around(F(LineType::Train)), false));
  ASSERT_NE(rail, nullptr);
  CrossingAlarm* alarm = rail->Alarm();
  Lamp* lamp = alarm->MyLamp();
  ASSERT_NE(lamp, nullptr);
  ASSERT_EQ(lamp->Count(), 2u);
  EXPECT_FALSE(lamp->IsLit(0) || lamp->IsLit(1));
  EXPECT_EQ(alarm->MyScale(), Vector3(2.0f));
  int bothLit = 0, swaps = 0, litFrames = 0;
  bool wasFirst = false, barrierDownWhileLit = true;
  float maxScale = 0.0f;
  // Four seconds outlast the latest first train, due at about 3.2, so the loop normally ends with
  // the sending, and the lit frames counted are those of the warning alone.
  for (int i = 0; i < 60 * 4 && alarm->TrainsSent() == 0; ++i) {
    Frames(1);
    if (lamp->IsLit(0) && lamp->IsLit(1)) ++bothLit;
    if (lamp->IsLit(0) || lamp->IsLit(1)) {
      ++litFrames;
      // The first lit frame has no earlier one to compare with, so swaps count from the second.
      if (litFrames > 1 && lamp->IsLit(0) != wasFirst) ++swaps;
      wasFirst = lamp->IsLit(0);
      barrierDownWhileLit = barrierDownWhileLit && alarm->IsBarrierDown();
      maxScale = std::max(maxScale, alarm->MyScale().x);
    }
  }
  ASSERT_EQ(alarm->TrainsSent(), 1);
  EXPECT_EQ(bothLit, 0);
  // Six swaps divide the warning into seven turns, which over 0.7 seconds is about a tenth of a
  // second for each lamp's turn.
  EXPECT_EQ(swaps, 6);
  EXPECT_NEAR(litFrames * kFrame, 0.7f, 2.5f * kFrame);
  EXPECT_TRUE(barrierDownWhileLit);
  // The alarm swells while it warns: from its resting 2 it must pass 2.2 but never exceed 2.5.
  EXPECT_GT(maxScale, 2.2f);
  EXPECT_LE(maxScale, 2.5f + 1e-4f);
  // They flash on with the arm down while the train crosses, and are out a moment before the
  // next warning.
  EXPECT_TRUE(alarm->IsBarrierDown());
  int passFrames = 0, darkFrames = 0;
  Vector3 restScale(0.0f);
  // Watches from the first train to the start of the next warning. The lit frames before the first
  // dark one belong to the crossing train; those after it belong to the next warning and end the
  // loop.
  for (int i = 0; i < 60 * 10 && alarm->TrainsSent() == 1; ++i) {
    Frames(1);
    const bool lit = lamp->IsLit(0) || lamp->IsLit(1);
    EXPECT_FALSE(lamp->IsLit(0) && lamp->IsLit(1));
    if (lit && darkFrames == 0) {
      ++passFrames;
      EXPECT_TRUE(alarm->IsBarrierDown());
    }
    if (!lit && passFrames > 0 && alarm->TrainsSent() == 1) {
      ++darkFrames;
      // Overwritten on each dark frame, so what remains is the scale at the end of the dark spell,
      // once the swelling has settled.
      restScale = alarm->MyScale();
    }
    if (lit && darkFrames > 0) break;  // the next warning
  }
  // The lamps stay on for 3 seconds unless the pause is too short for that. A pause of 7 gives 3;
  // the shortest, 2.5, gives 2.3 and so keeps 0.2 seconds of darkness before the next warning.
  const float hold = std::min(3.0f, alarm->Duration() - 0.2f);
  EXPECT_NEAR(passFrames * kFrame, hold, 0.1f + 2.5f * kFrame);
  EXPECT_GE(darkFrames * kFrame, 0.2f - 2.5f * kFrame);
  EXPECT_EQ(restScale, Vector3(2.0f));
}

struct NearCase {
  float playerAheadOfAlarm;  // the player's z minus the alarm's
  bool heard;
};

void PrintTo(const NearCase& c, std::ostream* os) { *os << "player at " << c.playerAheadOfAlarm; }

class TrainSoundTest : public TrainTest, public testing::WithParamInterface<NearCase> {
 protected:
  // Counts the sources playing a clip instead of answering yes or no, so a bell started twice
  // fails the test. Entries without a source or clip are passed over.
  int Playing(std::string_view clip) {
    int n = 0;
    for (const auto& a : Korvane::SoundManager::Instance()->soundList())
      if (a->MyAudio && a->MyAudio->clip() && a->MyAudio->clip()->name() == clip && a->MyAudio->isPlaying()) ++n;
    return n;
  }
};

TEST_P(TrainSoundTest, TheBellAndTheApproachingTrainAreHeardOnlyNearThePlayer) {
  Korvane::SoundManager::Instance();
  RailRoad* rail = Crossing(Build(Around(F(LineType::Train)), false));
  ASSERT_NE(rail, nullptr);
  CrossingAlarm* alarm = rail->Alarm();
  auto* player = engine::GameObject::Create("Player");
  player->transform()->setPosition({0.0f, 0.0f, alarm->MyWorldPos().z + GetParam().playerAheadOfAlarm});
  Lamp* lamp = alarm->MyLamp();
  // The first lamp lighting marks the start of the warning, and the waits below are measured from
  // it.
  for (int i = 0; i < 60 * 4 && !lamp->IsLit(0); ++i) Frames(1);
  ASSERT_TRUE(lamp->IsLit(0));
  // 0.2 seconds into the warning only the bell may sound. The 66 frames further on make 1.3
  // seconds, past the 0.7 of warning, by which time the train must be heard too.
  Frames(12);
  EXPECT_EQ(Playing("crossing_bell"), GetParam().heard ? 1 : 0);
  EXPECT_EQ(Playing("train"), 0);
  Frames(66);
  EXPECT_EQ(Playing("train"), GetParam().heard ? 1 : 0);
  if (GetParam().heard) {
    // Both follow the crossing in 3D, faded out by 12.
    for (const auto& a : Korvane::SoundManager::Instance()->soundList()) {
      // The list also keeps sounds that are not playing, and their settings say nothing about this
      // crossing.
      if (!a->MyAudio->isPlaying()) continue;
      EXPECT_EQ(a->MyAudio->spatialBlend(), 1.0f);
      EXPECT_EQ(a->MyAudio->maxDistance(), 12.0f);
      EXPECT_EQ(a->MyAudio->dopplerLevel(), 0.0f);
      EXPECT_EQ(a->MyAudio->transform()->position(), alarm->MyWorldPos());
    }
  }
}

// The cases sit just either side of both limits: the crossing is heard from 50 units before the
// alarm to 3 past it, so a player who has driven by soon stops hearing it.
INSTANTIATE_TEST_SUITE_P(Distances, TrainSoundTest,
                         testing::Values(NearCase{0.0f, true}, NearCase{-49.5f, true}, NearCase{-50.5f, false},
                                         NearCase{2.9f, true}, NearCase{3.1f, false}));

TEST_F(TrainTest, ARailwaySendsEveryTrainOfAPlacementFromTheSideItDrew) {
  StageCreater* c = Build(Around(F(LineType::Train)), false);
  ASSERT_NE(Crossing(c), nullptr);
  int seen[2] = {0, 0};
  for (int placement = 0; placement < 10; ++placement) {
    SCOPED_TRACE(placement);
    RailRoad* rail = placement == 0 ? Crossing(c) : PlaceAgain(c);
    ASSERT_NE(rail, nullptr);
    // The flag serves as the index: 0 counts placements from the left, 1 those from the right.
    // After ten placements both must have turned up.
    ++seen[rail->IsRight()];
    const float side = rail->IsRight() ? 1.0f : -1.0f;
    // Two trains per placement, since one could not show that the side is drawn once and then
    // kept.
    for (int n = 0; n < 2; ++n) {
      ASSERT_EQ(RunUntilSent(rail->Alarm(), 1).size(), 1u);
      Train* fresh = Fresh();
      ASSERT_NE(fresh, nullptr);
      // A road length to its side, heading across the road toward the other.
      EXPECT_NEAR(fresh->MyWorldPos().x, rail->MyWorldPos().x + side * 40.0f, 0.5f);
      EXPECT_NEAR(fresh->MyWorldPos().z, rail->MyWorldPos().z, 1e-3f);
      EXPECT_NEAR(fresh->Forward().x, -side, 1e-4f);
      // Twice the 40 it starts from the middle, so it leaves as far off on the other side.
      EXPECT_FLOAT_EQ(fresh->MaxDistance(), 80.0f);
      EXPECT_FALSE(fresh->Body()->useGravity());
    }
  }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
  // Across the road a train goes back to its pool.
  Frames(60 * 10);
  EXPECT_TRUE(TrainsOf(road).size() <= 3u);
  for (Train* t : TrainsOf(road)) EXPECT_LE(t->MovingDistance(), 80.0f);
}

// The record's third free parameter picks the way: 0 sends trains up the lane from behind the
// player, 1 sends them down it toward the player.
struct LaneTrainCase {
  float freeParam3;
  bool fromBehind;
};

class TrainLaneTest : public TrainTest, public testing::WithParamInterface<LaneTrainCase> {};

TEST_P(TrainLaneTest, ALaneSendsItsTrainsAlongItselfTheWayTheRecordSays) {
  auto* lane = Find<BilliardsTrainRoad>(Build(Around(F(LineType::TrainBilliards, -30, 12, GetParam().freeParam3)), false));
  ASSERT_NE(lane, nullptr);
  // The lane's own winding is kept whatever way its trains go.
  EXPECT_FALSE(lane->IsRightStraight());
  EXPECT_EQ(lane->TrainsFromBehind(), GetParam().fromBehind);
  ASSERT_NE(lane->Alarm(), nullptr);
  ASSERT_EQ(RunUntilSent(lane->Alarm(), 1).size(), 1u);
  auto trains = TrainsOf(lane);
  ASSERT_EQ(trains.size(), 1u);
  const float way = GetParam().fromBehind ? 1.0f : -1.0f;
  const Vector3 expected = lane->MyWorldPos() + Vector3(0, 0.02f, 0) - lane->Forward() * (36.0f * way);
  // The train has already moved in the frame it was sent, so its travelled distance is taken back
  // along its heading to find where it started: 36 units behind the lane's middle, or 36 ahead of
  // it when trains come the other way.
  ExpectNear(trains[0]->MyWorldPos() - trains[0]->Forward() * trains[0]->MovingDistance(), expected, 0.05f);
  EXPECT_GT(engine::V3::Dot(trains[0]->Forward(), lane->Forward() * way), 0.999f);
  EXPECT_FLOAT_EQ(trains[0]->MaxDistance(), 60.0f + lane->RunOn());
}

INSTANTIATE_TEST_SUITE_P(Ways, TrainLaneTest, testing::Values(LaneTrainCase{0.0f, true}, LaneTrainCase{1.0f, false}));

// One placing of the car relative to the train and what must come of it. The kind of hit and
// whether the model is knocked are separate: a glancing hit can do either.
struct HitCase {
  const char* name;
  float ahead;     // the car's distance ahead of the train's middle, along its way
  float aside;     // and to its side
  Train::Hit hit;
  bool knocked;    // the train's model stops touching anything
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class TrainHitTest : public TrainTest, public testing::WithParamInterface<HitCase> {};

TEST_P(TrainHitTest, AHeadOnHitThrowsTheCarInSlowMotionAndAGlancingOneEndsTheRunAtOnce) {
  const HitCase& k = GetParam();
  RailRoad* rail = Crossing(Build(Around(F(LineType::Train))));
  ASSERT_NE(rail, nullptr);
  auto* train = Korvane::SpawnerManager::Instance()->Spawn<Train>(Korvane::SpawnerType::Train);
  ASSERT_NE(train, nullptr);
  const Vector3 carPos = car->MyWorldPos();
  // The train is turned to run along +x, so subtracting `ahead` from x puts the car in front of
  // it. With 17 and 0 the train's middle stands 17 units to the car's left, at the same z.
  train->MoveWorldPos(carPos - Vector3(k.ahead, 0.0f, k.aside));
  train->setMyWorldRotation({0.0f, 90.0f, 0.0f});
  train->Init(road, 80.0f, 1.0f);
  // Asked before a physics step could bring the two together on its own.
  Korvane::TimeController::Instance();
  // The throw is judged by the gain in upward speed, so whatever the car had before does not
  // count.
  const float upBefore = body->velocity().y;
  ASSERT_EQ(gameOvers, 0);
  train->OnCrashToPlayer(car->transform());
  EXPECT_EQ(train->LastHit(), k.hit);
  EXPECT_EQ(!train->MyMapModel()->MyCollider()->enabled(), k.knocked);
  if (k.hit == Train::Hit::HeadOn) {
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.05f);
    EXPECT_GT(body->velocity().y, upBefore + 5.0f);
    EXPECT_EQ(gameOvers, 0);
    // 0.015 s of game time: a fifth of a second on the clock.
    Frames(15);
    // At a scale of 0.05, 15 frames are 0.0125 seconds of game time and 25 are about 0.021. The
    // run must end between the two, so the throw is seen before the game is over.
    EXPECT_EQ(gameOvers, 0);
    Frames(10);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  } else {
    EXPECT_EQ(gameOvers, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // Half a second more shows that the hit does not end the run a second time.
    Frames(30);
    EXPECT_EQ(gameOvers, 1);
  }
  // A train keeps to its rails.
  EXPECT_NEAR(train->MyWorldRotation().x, 0.0f, 1e-3f);
  EXPECT_NEAR(train->MyWorldRotation().z, 0.0f, 1e-3f);
}

// Together the glancing cases bound the box: 1.6 aside knocks the model at 5 ahead but not at 10
// behind, and 2.6 aside does not knock it even at 5 ahead.
INSTANTIATE_TEST_SUITE_P(
    Hits, TrainHitTest,
    testing::Values(HitCase{"head on at the nose", 17.0f, 0.0f, Train::Hit::HeadOn, true},
                    HitCase{"head on at the ray's reach", 29.0f, 0.0f, Train::Hit::HeadOn, true},
                    HitCase{"grazing the flank within the box", 5.0f, 1.6f, Train::Hit::Glancing, true},
                    HitCase{"grazing the rear coach", -10.0f, 1.6f, Train::Hit::Glancing, false},
                    HitCase{"beyond the box's reach", 5.0f, 2.6f, Train::Hit::Glancing, false}));

TEST_F(TrainTest, ATrainRunningIntoTheCarOnTheRailsEndsTheRunAndSilencesTheCrossing) {
  RailRoad* rail = Crossing(Build(Around(F(LineType::Train))));
  ASSERT_NE(rail, nullptr);
  CrossingAlarm* alarm = rail->Alarm();
  // The car drives onto the rails and stops there.
  const float railZ = rail->MyWorldPos().z;
  Touch(TouchInfo::Began);
  // The finger lifts 2.6 short of the rails because the car rolls on; after a second it has to
  // stand within 0.6 of their middle, in the train's way.
  for (int i = 0; i < 60 * 10 && car->MyWorldPos().z < railZ - 2.6f; ++i) Frames(1);
  Touch(TouchInfo::Ended);
  Frames(60);
  ASSERT_NEAR(car->MyWorldPos().z, railZ, 0.6f);
  ASSERT_EQ(gameOvers, 0);
  // The slow motion is over by the time the run ends, so the lowest scale has to be gathered frame
  // by frame on the way there.
  float slowest = 1.0f;
  for (int i = 0; i < 60 * 12 && gameOvers == 0; ++i) {
    Frames(1);
    slowest = std::min(slowest, engine::Time::timeScale());
  }
  EXPECT_EQ(gameOvers, 1);
  EXPECT_FLOAT_EQ(slowest, 0.05f);
  // The crash has to reach both the railway and the floor it belongs to, and through them stop the
  // alarm and put its lamps out.
  EXPECT_TRUE(rail->IsCrash());
  EXPECT_TRUE(road->IsCrash());
  EXPECT_FALSE(alarm->IsRunning());
  EXPECT_FALSE(alarm->MyLamp()->IsLit(0) || alarm->MyLamp()->IsLit(1));
  auto trains = TrainsOf(road);
  ASSERT_EQ(trains.size(), 1u);
  EXPECT_EQ(trains[0]->LastHit(), Train::Hit::HeadOn);
  // Still traffic, so that a continue takes it off the crossing.
  EXPECT_EQ(trains[0]->MyMapModel()->gameObject()->layer(), engine::LayerMask::NameToLayer("Obstacle"));
  const Vector3 stoppedAt = trains[0]->MyWorldPos();
  const int sentBefore = alarm->TrainsSent();
  Frames(60 * 10);
  EXPECT_EQ(alarm->TrainsSent(), sentBefore);
  ExpectNear(trains[0]->MyWorldPos(), stoppedAt, 0.01f);
}

TEST_F(TrainTest, AGentleCrossingWaitsLongerAndAPooledOneForgetsIt) {
  StageCreater* c = Build(Around(F(LineType::Train, 12)), false);
  RailRoad* rail = Crossing(c);
  ASSERT_NE(rail, nullptr);
  EXPECT_FLOAT_EQ(rail->Alarm()->MaxDuration(), 12.0f);
  BaseFloor* prev = c->PrevSpawnFloor();
  road->Deactivate();
  Frames(1);
  // Only the floor was given back; its railway has to go with it, and the alarm has to stop, or it
  // would go on sending trains from the pool.
  EXPECT_FALSE(rail->gameObject()->activeSelf());
  EXPECT_FALSE(rail->Alarm()->IsRunning());
  auto* again = Korvane::SpawnerManager::Instance()->Spawn<TrainRoad>(Korvane::SpawnerType::TrainRoad);
  ASSERT_NE(again, nullptr);
  again->Init(prev, F(LineType::Train), 40, 3, 99, 99);
  auto* side = dynamic_cast<RailRoad*>(again->MySide());
  ASSERT_NE(side, nullptr);
  // The new record leaves the parameter at 0, so the 12 of the earlier use must not survive in the
  // pooled alarm.
  EXPECT_FLOAT_EQ(side->Alarm()->MaxDuration(), 7.0f);
  EXPECT_TRUE(side->Alarm()->IsRunning());
}

// The train takes its level's scheme, like the railway it runs on: its body in the scheme's tree
// colour, its roofs in that colour's shade; glass and the white band keep their own.
TEST_F(TrainTest, ATrainWearsTheColourSchemeOfItsLevel) {
  Build(Around(F(LineType::None)), false);
  struct Case {
    const char* scheme;
    int level;
    unsigned tree;
  };
  // The last case returns to the first colour after another scheme has been worn, so a train that
  // kept the colours of its earlier use would fail.
  const Case cases[] = {{"spring", 0, 0x3E9B4F}, {"winter", 2, 0x4F7F6B}, {"spring again", 6, 0x3E9B4F}};
  auto colourOf = [](engine::Transform* model, const char* part) {
    engine::Transform* t = model->Find(part);
    auto* r = t ? t->GetComponent<engine::MeshRenderer>() : nullptr;
    // A missing part or material gives a colour no check can match, so the test fails by the
    // part's name instead of reading through null.
    return r && r->sharedMaterial() ? r->sharedMaterial()->color() : engine::Color(-1, -1, -1, -1);
  };
  // Splits 0xRRGGBB into channels from 0 to 1 and darkens them by `scale`. The red of 0x3E9B4F is
  // 62 / 255 = 0.243, and 0.165 on a roof at 0.68.
  auto expectColour = [](const engine::Color& c, unsigned rgb, float scale, const char* what) {
    EXPECT_NEAR(c.r, static_cast<float>(rgb >> 16 & 0xFF) / 255.0f * scale, 2e-3f) << what;
    EXPECT_NEAR(c.g, static_cast<float>(rgb >> 8 & 0xFF) / 255.0f * scale, 2e-3f) << what;
    EXPECT_NEAR(c.b, static_cast<float>(rgb & 0xFF) / 255.0f * scale, 2e-3f) << what;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scheme);
    // The order matters: the level is chosen, the environment takes up its scheme, and only then
    // is the train spawned to be dressed in it.
    LevelManager::Instance()->UseLevel(c.level);
    EnvironmentManager::Instance()->Refresh();
    Train* train = Korvane::SpawnerManager::Instance()->Spawn<Train>(Korvane::SpawnerType::Train);
    ASSERT_NE(train, nullptr);
    engine::Transform* model = train->MyTrans()->Find("Model");
    ASSERT_NE(model, nullptr);
    for (const char* part : {"CoachABody", "CoachBBody", "LocoCab", "LocoHood"})
      expectColour(colourOf(model, part), c.tree, 1.0f, part);
    // The shade the scheme gives the darker parts of a tree's crown.
    for (const char* part : {"CoachARoof", "LocoCabRoof"}) expectColour(colourOf(model, part), c.tree, 0.68f, part);
    expectColour(colourOf(model, "LocoScreen"), 0x27313F, 1.0f, "glass");
    expectColour(colourOf(model, "CoachABand"), 0xFFFFFF, 1.0f, "band");
    train->Deactivate();
  }
}

TEST_F(TrainTest, ATrafficSignalWearsTheSchemesModelThatNothingStopsAgainst) {
  Build(Around(F(LineType::None)), false);
  engine::Transform* signal = Korvane::SpawnerManager::Instance()->Spawn(Korvane::SpawnerType::TrafficSignal);
  ASSERT_NE(signal, nullptr);
  ASSERT_NE(signal->GetComponent<TrafficSignal>(), nullptr);
  engine::Transform* model = signal->Find("Model");
  ASSERT_NE(model, nullptr);
  // The layer alone is shared with the traffic. The missing tag and the trigger box below set the
  // signal apart: a trigger reports an overlap but gives no solid contact, so a car passes through
  // it.
  EXPECT_EQ(model->gameObject()->layer(), engine::LayerMask::NameToLayer("Obstacle"));
  EXPECT_FALSE(model->gameObject()->CompareTag("Obstacle"));
  ASSERT_NE(model->GetComponent<Korvane::MapModel>(), nullptr);
  auto* box = model->GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger());
  // Fitted round the pole and its lamp head.
  EXPECT_GT(box->size().y, 3.0f);
  EXPECT_LT(box->size().x, 1.0f);
  EXPECT_GT(model->childCount(), 0);
}

}  // namespace
}  // namespace lane_testing
