/*
 * Checks how effects are placed, played, timed and handed back: plain particle effects, bursts
 * that take a parameter, the barrier, the pickup bursts from the pools and the floating score
 * texts. The end of the particles drives much of this, since it triggers the finish callback of a
 * plain effect and sends a pickup burst back to its pool. Nothing moves on until frames are run,
 * so the tests step frames and then look at the effect, usually with a limit on the number of
 * frames so that an effect that never ends fails instead of hanging.
 */
#include <gtest/gtest.h>

#include <any>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AppConst.h"
#include "game/player/effects/BarrierEffect.h"
#include "game/presentation/camera/TargetTracker.h"
#include "game/presentation/effects/BaseEffect.h"
#include "game/presentation/effects/ScreenAnchor.h"
#include "game/scoring/ScoreObserver.h"
#include "game/scoring/collectables/PickupEffects.h"
#include "game/stage/Spawner.h"
#include "game/stage/SpawnerManager.h"
#include "game/stage/SpawnerTable.h"
#include "game/ui/TextParts.h"
#include "tests/playereffects/EffectsFixture.h"

namespace effects_testing {
namespace {

using Korvane::BaseEffect;
using Korvane::SpawnerType;

/// An effect of type T with a short non-looping particle system.
template <class T = BaseEffect>
T* MakeEffect(bool withParticles = true) {
  auto* go = engine::GameObject::Create("Effect");
  // Without particles the effect has no system and MyEffect gives null, a case that Play must also
  // handle.
  if (withParticles) {
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->main.loop = false;
    ps->main.playOnAwake = false;
    ps->main.duration = 0.2f;
    ps->main.startLifetime = 0.1f;
    // Twenty a second for 0.2 s make about four particles. Each lives 0.1 s, so a run is over
    // after about 0.3 s, or 18 frames.
    ps->emission.rateOverTime = 20.0f;
    ps->Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);  // played on enabling
  }
  return go->AddComponent<T>();
}

class BaseEffectTest : public EffectsTest {};

TEST_F(BaseEffectTest, PlayWithFinishReportsOnceWhenTheParticlesHaveEnded) {
  auto* fx = MakeEffect();
  int finished = 0;
  fx->Play([&] { ++finished; });
  EXPECT_TRUE(fx->MyEffect()->isPlaying());
  int frames = 0;
  while (finished == 0 && frames < 120) {
    Frames(1);
    ++frames;
    // Skipped in the frame that reports, because the particles have ended by then.
    if (finished == 0) {
      EXPECT_TRUE(fx->MyEffect()->isPlaying()) << "reported only once the particles end";
    }
  }
  EXPECT_EQ(finished, 1);
  // Twelve frames are the 0.2 s of emission alone, so a report sooner than that would come while
  // particles are still being made.
  EXPECT_GE(frames, 12) << "0.2 s of emission plus 0.1 s of particle life";
  // Another half second shows that the report is not repeated once the watch is over.
  Frames(30);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(fx->IsWatchingFinish());

  // Playing again restarts the watch: the first callback is dropped, the second reports once.
  int first = 0, second = 0;
  fx->Play([&] { ++first; });
  Frames(3);
  // Three frames into the first run, so its callback is still waiting when this call replaces it.
  fx->Play([&] { ++second; });
  Frames(60);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(BaseEffectTest, AnEffectWhoseParticlesAreAlreadyStoppedReportsInTheNextFrame) {
  struct Case {
    const char* name;
    bool withParticles;
  };
  // In both cases there is nothing to wait for, yet the callback must still come, or a caller
  // waiting for it would never go on.
  for (const Case c : {Case{"no particle system", false}, Case{"particles cleared at once", true}}) {
    SCOPED_TRACE(c.name);
    auto* fx = MakeEffect(c.withParticles);
    int finished = 0;
    fx->Play([&] { ++finished; });
    // The check is for the first case, which has no particle system.
    if (fx->MyEffect()) fx->MyEffect()->Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(finished, 0) << "never in the frame of the call";
    Frames(1);
    EXPECT_EQ(finished, 1);
  }
}

TEST_F(BaseEffectTest, PlacedPlayEmitsACountOrPlaysAndInitResetsThePlacement) {
  auto* parent = engine::GameObject::Create("Car");
  parent->transform()->setPosition({5, 0, 5});
  auto* fx = MakeEffect();
  // Passing false keeps the local placement, so the effect moves to its parent's position of (5,
  // 0, 5). Init has to bring it back there.
  fx->transform()->SetParent(parent->transform(), false);

  // The position is in world space: the effect lands on (1, 2, 3) and not at that offset from its
  // parent. The 7 particles appear at once.
  fx->PlayEffect(Vector3(1, 2, 3), 7);
  EXPECT_EQ(fx->transform()->position(), Vector3(1, 2, 3));
  EXPECT_EQ(fx->MyEffect()->particleCount(), 7);
  EXPECT_FALSE(fx->MyEffect()->isPlaying()) << "a counted burst does not start the run";

  // A count of 0 means a normal run of the system instead of a burst.
  fx->PlayEffect(Vector3(0, 0, 0), 0);
  EXPECT_TRUE(fx->MyEffect()->isPlaying());

  // Rotation and scale are changed as well, so that Init has all three parts of the placement to
  // reset.
  fx->transform()->setLocalEulerAngles({0, 90, 0});
  fx->transform()->setLocalScale(Vector3(3.0f));
  fx->Init();
  EXPECT_EQ(fx->transform()->position(), Vector3(5, 0, 5));
  EXPECT_EQ(fx->transform()->localScale(), Vector3(1.0f));
  EXPECT_NEAR(engine::Quat::Angle(fx->transform()->localRotation(), engine::Quat::identity), 0.0f, 1e-3f);
}

TEST_F(BaseEffectTest, ParameterisedBurstsTakeTheirParameterAndPlay) {
  auto* crash = MakeEffect<Korvane::CrashEffect>();
  const engine::Gradient theme(engine::Color(1, 0, 0, 1), engine::Color(1, 1, 0, 1));
  crash->PlayEffect(std::any(theme));
  EXPECT_TRUE(crash->MyEffect()->isPlaying());
  EXPECT_EQ(crash->MyEffect()->main.startColor.mode, engine::ParticleSystemGradientMode::Gradient);
  // The far end of the gradient is checked to show that the whole gradient was taken over and not
  // just its first colour.
  EXPECT_EQ(crash->MyEffect()->main.startColor.gradient.Evaluate(1.0f), engine::Color(1, 1, 0, 1));

  auto* circle = MakeEffect<Korvane::ExplodeCircleEffect>();
  circle->PlayEffect(std::any(0.75f));
  // Lower and upper bound are both set, so no random spread is left in the size.
  EXPECT_FLOAT_EQ(circle->MyEffect()->main.startSize.constantMin, 0.75f);
  EXPECT_FLOAT_EQ(circle->MyEffect()->main.startSize.constantMax, 0.75f);
  EXPECT_TRUE(circle->MyEffect()->isPlaying());

  struct Case {
    float strength, radius;
  };
  // The radius grows evenly from 1 at strength 0 to 4.5 at 20, so 10 gives 1 + 3.5 / 2 = 2.75.
  // Above 20 it stays at 4.5, as the case of 35 shows.
  for (const Case c : {Case{0, 1.0f}, Case{10, 2.75f}, Case{20, 4.5f}, Case{35, 4.5f}}) {
    SCOPED_TRACE(c.strength);
    auto* ring = MakeEffect<Korvane::RingFragmentEffect>();
    ring->PlayEffect(std::any(c.strength));
    EXPECT_NEAR(ring->MyEffect()->shape.radius, c.radius, 1e-5f);
  }

  // A parameter of another type changes nothing but still plays.
  auto* odd = MakeEffect<Korvane::RingFragmentEffect>();
  const float before = odd->MyEffect()->shape.radius;
  // The effect expects a number, so the string is ignored and the radius stays as it was.
  odd->PlayEffect(std::any(std::string("loud")));
  EXPECT_EQ(odd->MyEffect()->shape.radius, before);
  EXPECT_TRUE(odd->MyEffect()->isPlaying());

  // Both bursts sit a little above their parent once the scene runs.
  Frames(1);
  EXPECT_EQ(circle->transform()->localPosition(), Vector3(0, 0.2f, 0));
  EXPECT_EQ(odd->transform()->localPosition(), Vector3(0, 0.3f, 0));
}

TEST_F(BaseEffectTest, TheBarrierStandsForTheProtectionTimeAndARepeatRestartsIt) {
  // The times below are worked out for a protection of ten seconds, so the test stops here if the
  // constant changes.
  ASSERT_EQ(AppConst::INVINCIBLE_TIME_RELIVE, 10);
  auto* barrier = static_cast<BarrierEffect*>(Instantiate("Effect/Barrier")->GetComponent<BaseEffect>());
  ASSERT_NE(barrier, nullptr);
  EXPECT_FALSE(barrier->IsColliderEnabled()) << "off until played";
  EXPECT_FALSE(barrier->MyEffect()->isPlaying());

  barrier->PlayEffect(Vector3(0, 0, 30));
  EXPECT_EQ(barrier->transform()->position(), Vector3(0, 0, 30));
  EXPECT_TRUE(barrier->IsColliderEnabled());
  // Runs up to a time on the game clock, not for a length of time. The small margin keeps rounding
  // from adding a frame.
  auto runTo = [&](float seconds) {
    while (engine::Time::time() < seconds - 1e-4f) Frames(1);
  };
  runTo(5.0f);
  // From this play at 5 s, emission ends at 13 s and the collider goes at 15 s. Without the
  // restart they would end at 8 s and 10 s. Each end is checked 0.1 s before and after.
  barrier->PlayEffect(Vector3(0, 0, 40));  // played again half-way
  runTo(12.9f);
  EXPECT_TRUE(barrier->MyEffect()->isEmitting()) << "8 s from the second play, not the first";
  runTo(13.1f);
  EXPECT_FALSE(barrier->MyEffect()->isEmitting());
  EXPECT_TRUE(barrier->IsColliderEnabled()) << "the collider outlasts the particles";
  runTo(14.9f);
  EXPECT_TRUE(barrier->IsColliderEnabled());
  runTo(15.1f);
  EXPECT_FALSE(barrier->IsColliderEnabled());
}

TEST_F(BaseEffectTest, TrafficReachingTheBarrierIsKnockedAwayFromItsCentre) {
  auto* barrier = static_cast<BarrierEffect*>(Instantiate("Effect/Barrier")->GetComponent<BaseEffect>());
  barrier->PlayEffect(Vector3(0, 0, 0));
  // Moves a fresh obstacle with the given tag from x = 6 through the barrier's centre and out the
  // other side, in 60 steps of 0.2. The body is kinematic, so the barrier cannot push it off this
  // path.
  auto drive = [&](const char* tag) {
    ProbeObstacle* probe = MakeObstacle({6, 0.5f, 0}, tag);
    auto* body = probe->gameObject()->AddComponent<engine::Rigidbody>();
    body->setIsKinematic(true);
    for (int i = 0; i < 60; ++i) {
      body->MovePosition(body->position() + Vector3(-0.2f, 0, 0));
      Frames(1);
    }
    return probe;
  };
  ProbeObstacle* traffic = drive("Obstacle");
  // One hit for the whole way through, not one for each frame spent inside.
  EXPECT_EQ(traffic->barrierHits, 1);
  EXPECT_EQ(traffic->barrierCenter, Vector3(0, 0, 0));
  EXPECT_EQ(drive("Untagged")->barrierHits, 0) << "only traffic is knocked away";
  barrier->DisableCollider();
  // The barrier's particles may still be playing, but only the collider decides who is hit.
  EXPECT_EQ(drive("Obstacle")->barrierHits, 0) << "a barrier that is down lets traffic through";
}

// Pickup bursts, from the shipped pool table.

class PickupBurstTest : public EffectsTest {
 protected:
  // A bare object that stands still is enough, because the bursts only follow its transform.
  PickupBurstTest() {
    car = engine::GameObject::Create("Player");
    car->transform()->setPosition({0, 0, 10});
  }
  engine::GameObject* car = nullptr;
};

TEST_F(PickupBurstTest, ABurstDriftsAfterTheCarUntilItsParticlesEndThenGoesBackToItsPool) {
  for (SpawnerType kind : {SpawnerType::CoinEffect, SpawnerType::BigCoinEffect, SpawnerType::ChipEffect,
                           SpawnerType::KeyEffect}) {
    SCOPED_TRACE(static_cast<int>(kind));
    auto* registry = Korvane::SpawnerManager::Instance();
    auto* burst = registry->Spawn<PickupBurst>(kind);
    ASSERT_NE(burst, nullptr) << "a pool row and a burst template for the kind";
    burst->PlayEffect(Vector3(0, 1, 8));
    EXPECT_EQ(burst->transform()->position(), Vector3(0, 1, 8));
    ASSERT_NE(burst->targetTracker, nullptr);
    EXPECT_TRUE(burst->targetTracker->playTracking);
    EXPECT_EQ(burst->targetTracker->Target(), car->transform());
    Frames(5);
    // Distances are measured to a point 0.5 above the car's position. The burst starts about 2.06
    // units from it and must be closer after five frames.
    const float before = engine::V3::Distance(burst->transform()->position(), {0, 0.5f, 10});
    EXPECT_LT(before, engine::V3::Distance({0, 1, 8}, {0, 0.5f, 10})) << "drifts toward the car";
    // Going inactive is how a burst returns to its pool. It gets at most 180 frames, or 3 s, to do
    // so.
    for (int i = 0; i < 180 && burst->gameObject()->activeSelf(); ++i) Frames(1);
    EXPECT_FALSE(burst->gameObject()->activeSelf());
    EXPECT_FALSE(burst->targetTracker->playTracking);
    // Getting the same pointer back shows that the pool reuses the burst instead of making
    // another.
    EXPECT_EQ(registry->Spawn<PickupBurst>(kind), burst) << "the pool hands the finished burst out again";
  }
}

// The pool table and the floating score texts.

TEST_F(EffectsTest, EveryPoolRowNamesATemplateAndThePlayKindsHaveRows) {
  // The cache is emptied and the log capture started before Load, so that the table is read afresh
  // and its errors are counted here.
  Korvane::SpawnerTable::ClearCache();
  engine::LogCapture log;
  auto table = Korvane::SpawnerTable::Load();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "no row of an unknown kind or a missing template";
  for (const auto& row : table->infoList) {
    SCOPED_TRACE(row.templatePath);
    EXPECT_NE(engine::Assets::LoadTemplate(row.templatePath), nullptr);
  }
  for (SpawnerType kind : {SpawnerType::Coin, SpawnerType::Chip, SpawnerType::Key, SpawnerType::CoinEffect,
                           SpawnerType::BigCoinEffect, SpawnerType::ChipEffect, SpawnerType::KeyEffect,
                           SpawnerType::PraiseEffect}) {
    SCOPED_TRACE(static_cast<int>(kind));
    EXPECT_NE(Korvane::SpawnerManager::Instance()->Spawn(kind), nullptr);
  }
}

TEST_F(EffectsTest, FloatingScoreTextsComeFromTheirPoolAndStandOverTheirPointOnScreen) {
  // The anchor works out its place on screen through the camera, so the camera is set up before
  // any score text is spawned.
  auto* camObj = engine::GameObject::Create("MainCamera");
  camObj->setTag("MainCamera");
  camObj->transform()->setPosition({0, 10, -10});
  camObj->transform()->setEulerAngles({45, 0, 0});
  auto* cam = camObj->AddComponent<engine::Camera>();

  engine::LogCapture log;
  auto* observer = engine::GameObject::Create("ScoreObserver")->AddComponent<Korvane::ScoreObserver>();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  ASSERT_NE(observer->addScoreTextSpawner, nullptr);
  engine::Transform* popup = observer->addScoreTextSpawner->Spawn();
  ASSERT_NE(popup, nullptr);
  // Passing true includes inactive children in the search.
  EXPECT_NE(popup->GetComponentInChildren<Korvane::BaseTextParts>(true), nullptr);
  auto* anchor = popup->GetComponentInChildren<ScreenAnchor>(true);
  ASSERT_NE(anchor, nullptr);

  const Vector3 at(2, 1, 5);
  popup->setPosition(at);
  Frames(1);
  const Vector3 vp = cam->WorldToViewportPoint(at);
  auto* canvas = anchor->GetComponentInParent<engine::ui::Canvas>();
  // Viewport coordinates run from 0 to 1 and the anchored position counts from the middle of the
  // canvas, so half is taken off first. On a canvas 800 wide, 0.75 would give 0.25 * 800 = 200.
  const engine::Vector2 expected((vp.x - 0.5f) * canvas->canvasSize().x, (vp.y - 0.5f) * canvas->canvasSize().y);
  const engine::Vector2 got = anchor->GetComponent<engine::ui::RectTransform>()->anchoredPosition();
  EXPECT_NEAR(got.x, expected.x, 0.5f);
  EXPECT_NEAR(got.y, expected.y, 0.5f);

  // A popup that shrank away is handed out again at its own size.
  const Vector3 rest = popup->localScale();
  // Only the popup's root is shrunk. The anchor takes over that scale in the next frame, as
  // checked below.
  popup->setLocalScale({0, 0, 1});
  Frames(1);
  EXPECT_EQ(anchor->transform()->localScale(), Vector3(0, 0, 1));
  // Switching the popup off frees it for the pool. The next Spawn must return the same object with
  // its scale restored, or the text would stay invisible.
  popup->gameObject()->SetActive(false);
  EXPECT_EQ(observer->addScoreTextSpawner->Spawn(), popup);
  EXPECT_EQ(popup->localScale(), rest);
}

}  // namespace
}  // namespace effects_testing
