/*
 * Plays the car's visual and haptic feedback on the real car object with the shipped assets, then
 * reads the outcome from materials, trails, particle systems, lights and the log of haptic pulses.
 * Tests that need a whole car build one with MakeCar and drive it through its provider, its effect
 * component or its tail; the asset and skin tests instantiate a bare model instead. Frames are
 * stepped only where a result depends on time or on an update, so many checks read the state
 * straight after the call. The ground light test needs no world and calls HeadlightPool's static
 * function with geometry worked out by hand.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Time.h"
#include "game/economy/CarManager.h"
#include "game/player/PlayerCar.h"
#include "game/player/PlayerModel.h"
#include "game/player/PlayerProvider.h"
#include "game/player/effects/BarrierEffect.h"
#include "game/player/effects/CarSkin.h"
#include "game/player/effects/HeadlightPool.h"
#include "game/player/effects/PlayerEffect.h"
#include "game/player/effects/PlayerTail.h"
#include "game/player/effects/PlayerTrace.h"
#include "game/player/effects/TailLight.h"
#include "game/presentation/effects/BaseEffect.h"
#include "game/stage/Spawner.h"
#include "game/stage/SpawnerManager.h"
#include "tests/playereffects/EffectsFixture.h"

namespace effects_testing {
namespace {

using Korvane::SpawnerType;
using Tessaly::HapticTypes;

// The pointers stay null until MakeCar has run, so Model() and Lights() may be used only after it.
// They are borrowed from the car's game object and are never deleted here.
class CarShowTest : public EffectsTest {
 protected:
  /// The game's car with its shipped default model, prepared and initialised.
  PlayerProvider* MakeCar() {
    engine::GameObject* go = PlayerCar::Create({0, 0, 0});
    // Gravity would move the car while frames run and shift the positions that the tests compare
    // against.
    go->GetComponent<engine::Rigidbody>()->setUseGravity(false);
    car = go->GetComponent<PlayerProvider>();
    // Activate is left to the tests that need a running car, since it changes what they measure:
    // the body, for one, starts to bob.
    car->Prepare();
    car->Init();
    effect = go->GetComponent<PlayerEffect>();
    tail = go->GetComponent<PlayerTail>();
    return car;
  }
  PlayerModel* Model() const { return car->Model(); }
  TailLight* Lights() const { return Model()->MyTailLight(); }

  PlayerProvider* car = nullptr;
  PlayerEffect* effect = nullptr;
  PlayerTail* tail = nullptr;
};

// Works from the configuration tables rather than a fixed list, so a new car or skin row is
// checked as soon as it is added. SCOPED_TRACE names the model and the texture in a failure.
TEST_F(CarShowTest, EveryCarAssetCarriesItsMeasurementsAndTakesEachOfItsSkins) {
  const auto& config = *Korvane::Singleton<ConfigManager>::Instance();
  ASSERT_GT(config.VehicleSort().Length(), 0);
  for (int i = 0; i < config.VehicleSort().Length(); ++i) {
    // The predicate accepts every row, so the query gives the whole table and i picks one row from
    // it.
    auto carRow = config.VehicleSort().QueryArray([](const ConfigVehicleSortItem&) { return true; })[i];
    SCOPED_TRACE(carRow->ModelName());
    engine::GameObject* model = Instantiate("Car/Player/" + carRow->ModelName());
    ASSERT_NE(model, nullptr);
    auto* skin = model->GetComponent<CarSkin>();
    ASSERT_NE(skin, nullptr);
    // The distance is measured from the middle of the car to one side, because the marks are
    // placed at plus and minus this value. A value of 0.5 puts them 1.0 apart.
    EXPECT_GT(skin->DistanceOfTire(), 0.3f);
    EXPECT_LT(skin->DistanceOfTire(), 0.55f) << "the marks stay under the car";
    EXPECT_GT(skin->TraceTrailWidth(), 0.05f);
    EXPECT_LT(skin->TailLumpPos().z, -0.8f) << "brake lights at the back";
    EXPECT_NE(skin->ThemaColor().Evaluate(0.0f), engine::Color::white()) << "a theme of its own";
    ASSERT_FALSE(skin->RendererList().empty());

    // Every skin record of this car paints the white parts with its texture; dark parts stay plain.
    for (const auto& row : config.Vehicle().QueryArray([&](const ConfigVehicleItem& v) { return v.Sort() == carRow->Id(); })) {
      SCOPED_TRACE(row->Tex());
      // The id travels by message name, not by a direct call, so this also covers the link between
      // SKIN_HANDLER and the skin component. Without a receiver the textures below would not
      // follow the row.
      model->SendMessage(CarManager::SKIN_HANDLER, row->Id());
      const auto expected = engine::Texture2D::Load("Car/Textures/" + row->Tex());
      ASSERT_NE(expected, nullptr);
      // Compares texture handles, not pixels, so loading the same path twice has to give the same
      // texture.
      for (const auto& r : skin->RendererList()) EXPECT_EQ(r->sharedMaterial()->mainTexture(), expected);
    }
    std::vector<engine::MeshRenderer*> all;
    model->GetComponentsInChildren<engine::MeshRenderer>(all, true);
    for (engine::MeshRenderer* r : all)
      if (r->sharedMaterial()->color().r < 0.5f) {
        // Only the red channel decides what counts as dark: a part at 0.3 must have no texture,
        // while one at 0.5 is not looked at. This runs once per car, after its last skin was
        // applied.
        EXPECT_EQ(r->sharedMaterial()->mainTexture(), nullptr) << r->gameObject()->name();
      }
  }
}

TEST_F(CarShowTest, AnUnknownSkinLeavesThePaintAsItWas) {
  engine::GameObject* model = Instantiate("Car/Player/Car100010");
  auto* skin = model->GetComponent<CarSkin>();
  // A known skin goes on first, so that there is a texture to keep when the unknown id arrives.
  skin->setSkinID(100011);
  const auto painted = skin->RendererList().front()->sharedMaterial()->mainTexture();
  ASSERT_NE(painted, nullptr);
  skin->setSkinID(999999);
  EXPECT_EQ(skin->RendererList().front()->sharedMaterial()->mainTexture(), painted);
}

TEST_F(CarShowTest, TheModelFitsTheTyreMarksAndBrakeLightsToTheCar) {
  MakeCar();
  const CarSkin* skin = car->MyCarSkin();
  ASSERT_NE(skin, nullptr) << "the default car's asset";
  ASSERT_EQ(Model()->TraceList().size(), 2u) << "brake and power marks";
  for (const auto& trace : Model()->TraceList()) {
    // The two sides mirror each other: a distance of 0.45 puts the right trail at x = 0.45 and the
    // left one at -0.45.
    EXPECT_FLOAT_EQ(trace->rightTrace->transform()->localPosition().x, skin->DistanceOfTire());
    EXPECT_FLOAT_EQ(trace->leftTrace->transform()->localPosition().x, -skin->DistanceOfTire());
    // The start width is read on the left trail and the end width on the right one, so both ends
    // of the width setting are covered with one check per side.
    EXPECT_FLOAT_EQ(trace->leftTrace->trail->startWidth(), skin->TraceTrailWidth());
    EXPECT_FLOAT_EQ(trace->rightTrace->trail->endWidth(), skin->TraceTrailWidth());
  }
  ASSERT_NE(Lights(), nullptr);
  EXPECT_EQ(Lights()->transform()->localPosition(), skin->TailLumpPos());
  EXPECT_EQ(Lights()->Lights().size(), 2u);
  EXPECT_FALSE(Lights()->IsShown());
}

TEST_F(CarShowTest, BrakingLightsTheBrakeLightsAndLaysSkidMarksWhichStayAtAStandstill) {
  MakeCar();
  car->Activate();
  struct Step {
    const char* what;
    bool brake;  // else end of braking
    bool isMove;
    bool lit, marks;
  };
  // The steps share one car and run in order, each starting from what the last one left. Ending a
  // brake with isMove true clears lights and marks; with false the car is standing, so both stay
  // until a later call with true, which needs no new brake before it.
  for (const Step s : {Step{"brake", true, false, true, true}, Step{"moving off ends the brake", false, true, false, false},
                       Step{"brake again", true, false, true, true},
                       Step{"braked to a standstill", false, false, true, true},
                       Step{"the next touch moves off", false, true, false, false}}) {
    SCOPED_TRACE(s.what);
    if (s.brake)
      car->OnBrake(0.8f);
    else
      car->OnEndBrake(s.isMove);
    EXPECT_EQ(Lights()->IsShown(), s.lit);
    EXPECT_EQ(tail->brakeTrace->IsActive(), s.marks);
  }
  // A new brake clears the old marks.
  Frames(5);
  // The point count is read before another frame runs, because a frame could add points to the new
  // marks. Zero therefore shows that the call itself emptied the trail.
  car->OnBrake(0.8f);
  EXPECT_EQ(tail->brakeTrace->rightTrace->trail->positionCount(), 0);
}

TEST_F(CarShowTest, ACarWithoutBrakeLightsNeverLightsThem) {
  MakeCar();
  car->OnBrake(0.5f);
  // The lights must be on before the model is swapped, or the check for switching them off would
  // pass without testing anything.
  ASSERT_TRUE(Lights()->IsShown());
  // A model of our own whose skin shows no brake lights.
  auto* plain = engine::GameObject::Create("Plain");
  auto* body = engine::GameObject::Create("Body");
  body->transform()->SetParent(plain->transform(), false);
  body->AddComponent<engine::MeshFilter>()->setSharedMesh(engine::Primitives::Get(engine::PrimitiveType::Cube));
  body->AddComponent<engine::MeshRenderer>();
  auto* skin = plain->AddComponent<CarSkin>();
  // Has to be set before UpdateModel, since the lights are expected to be off as soon as that call
  // returns.
  skin->isShowTailLump = false;
  Model()->UpdateModel(plain);
  EXPECT_FALSE(Lights()->IsShown()) << "switched off when the model is built";
  car->OnBrake(0.5f);
  EXPECT_FALSE(Lights()->IsShown());
  car->Activate();
  EXPECT_FALSE(Lights()->IsShown());
}

TEST_F(CarShowTest, TheBodyBobsWhileTheCarRunsAndStopsOnACrash) {
  MakeCar();
  CarSkin* skin = car->MyCarSkin();
  EXPECT_FALSE(skin->IsIdling());
  car->Activate();
  EXPECT_TRUE(skin->IsIdling());
  // The start values lie outside the expected range on the wrong side, so the first frame replaces
  // both.
  float low = 2.0f, high = 0.0f;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    const float y = skin->transform()->localScale().y;
    low = std::min(low, y);
    high = std::max(high, y);
    // Only the height may change; a change in x would mean that the whole body is scaled.
    EXPECT_FLOAT_EQ(skin->transform()->localScale().x, 1.0f);
  }
  // The bob stretches the body upwards from its normal height and never squashes it below 1.
  // Within the 60 frames it has to pass 1.02, and the small margin on the upper limit allows for
  // float rounding.
  EXPECT_GE(low, 1.0f);
  EXPECT_GT(high, 1.02f);
  EXPECT_LE(high, CarSkin::kIdlingHeight + 1e-5f);
  car->Deactivate();
  EXPECT_FALSE(skin->IsIdling());
  EXPECT_TRUE(skin->gameObject()->activeSelf()) << "a crash stops the bob, not the car";
}

TEST_F(CarShowTest, TheTailSwitchesSmokeAndMarksWithThePowerUpAndTheTrain) {
  MakeCar();
  auto* normal = tail->normalSmoke->MyEffect();
  auto* power = tail->powerUpSmoke->MyEffect();
  // Holds after Prepare and Init alone, without Activate.
  EXPECT_TRUE(normal->isEmitting()) << "the car starts normal";
  EXPECT_FALSE(power->isEmitting());
  tail->PowerUp();
  EXPECT_FALSE(normal->isEmitting());
  EXPECT_TRUE(power->isEmitting());
  EXPECT_TRUE(tail->powerTrace->IsActive());
  tail->BecomeNormal();
  EXPECT_TRUE(normal->isEmitting());
  EXPECT_FALSE(power->isEmitting());
  EXPECT_FALSE(tail->powerTrace->IsActive());

  struct Case {
    SpawnerType hit;
    bool marksStay;
  };
  for (const Case c : {Case{SpawnerType::Car, true}, Case{SpawnerType::Train, false}}) {
    SCOPED_TRACE(static_cast<int>(c.hit));
    ProbeObstacle* opp = MakeObstacle({3, 0, 3});
    // One probe class serves for both kinds of traffic, so the type given here is what tells the
    // train from the car.
    opp->Activate(c.hit);
    // Braking again in each round puts the marks back on, so the train case has marks to remove
    // whatever the round before it left.
    car->OnBrake(1.0f);
    car->Deactivate(opp);
    EXPECT_EQ(tail->brakeTrace->IsActive(), c.marksStay);
  }
}

TEST_F(CarShowTest, CrashesBurstInTheThemeColourAndTheContinueRaisesTheBarrierAtTheCar) {
  MakeCar();
  car->OnCollide(MakeObstacle({0, 0, 2}));
  auto* burst = effect->crashEffect->MyEffect();
  EXPECT_TRUE(burst->isPlaying());
  // The gradient is the colour in use only in this mode, so the mode is asserted before the two
  // ends of the gradient are compared.
  ASSERT_EQ(burst->main.startColor.mode, engine::ParticleSystemGradientMode::Gradient);
  EXPECT_EQ(burst->main.startColor.gradient.Evaluate(0.0f), car->MyCarSkin()->ThemaColor().Evaluate(0.0f));
  EXPECT_EQ(burst->main.startColor.gradient.Evaluate(1.0f), car->MyCarSkin()->ThemaColor().Evaluate(1.0f));

  // Moves the car about 12 units from where it crashed, so a barrier raised at the old spot would
  // fail the distance check below.
  car->transform()->setPosition({1, 0, 12});
  car->Reactivate();
  // The cast is unchecked: it relies on the barrierEffect slot holding a BarrierEffect.
  auto* barrier = static_cast<BarrierEffect*>(effect->barrierEffect.get());
  EXPECT_TRUE(barrier->IsColliderEnabled());
  EXPECT_TRUE(barrier->MyEffect()->isPlaying());
  EXPECT_NEAR(engine::V3::Distance(barrier->transform()->position(), car->MyWorldPos()), 0.0f, 1e-4f);
}

TEST_F(CarShowTest, ABlowUpLaunchesTrafficWithinHalfTheRangeOnly) {
  MakeCar();
  // The probes stand 2 and 6 units from the car, so the launch radius has to fall between these
  // distances for the test to pass.
  ProbeObstacle* nearOne = MakeObstacle({2.0f, 0, 0});
  ProbeObstacle* farOne = MakeObstacle({0, 0, 6.0f});
  // Lets the world take in the new probes before the blast looks for them.
  Frames(1);
  effect->PlayBlowUpEffect();
  EXPECT_EQ(nearOne->launches, 1);
  EXPECT_EQ(farOne->launches, 0);
  EXPECT_TRUE(effect->explodeEffect->MyEffect()->isPlaying());
  ASSERT_FALSE(Tessaly::HapticsManager::played().empty());
  // Looks at the latest pulse only, so pulses played earlier do not matter.
  EXPECT_EQ(Tessaly::HapticsManager::played().back(), HapticTypes::Success);
}

TEST_F(CarShowTest, TheHeadlightWidensWithThePowerUp) {
  MakeCar();
  engine::Light* light = effect->frontlight.get();
  ASSERT_NE(light, nullptr);
  effect->PowerUp();
  // Intensity doubles from 10 to 20 and the cone opens from 40 to 50 degrees; the pool test below
  // builds on both ratios.
  EXPECT_FLOAT_EQ(light->spotAngle(), 50.0f);
  EXPECT_FLOAT_EQ(light->intensity(), 20.0f);
  EXPECT_TRUE(effect->speedyEffect->MyEffect()->isEmitting());
  effect->BecomeNormal();
  EXPECT_FLOAT_EQ(light->spotAngle(), 40.0f);
  EXPECT_FLOAT_EQ(light->intensity(), 10.0f);
  EXPECT_FALSE(effect->speedyEffect->MyEffect()->isEmitting());
}

TEST_F(CarShowTest, TheHeadlightDrawsAsAPoolOnTheRoadThatFollowsTheLight) {
  MakeCar();
  engine::Light* light = effect->frontlight.get();
  ASSERT_NE(light, nullptr);
  // The pool is looked up only after a frame has run, so that its update has had a chance to set
  // it up from the light.
  Frames(1);
  auto* pool = effect->gameObject()->GetComponentInChildren<HeadlightPool>();
  ASSERT_NE(pool, nullptr);
  auto* renderer = pool->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // The light component still holds the angle and intensity that the pool follows, even though it
  // is disabled itself.
  EXPECT_FALSE(light->enabled()) << "no per-pixel spot light while the pool draws it";
  EXPECT_TRUE(renderer->enabled());
  // Both values are copied before the power-up, because the same transform and material change
  // with it.
  const engine::Vector3 normal = pool->transform()->localScale();
  const float normalRed = renderer->sharedMaterial()->color().r;
  EXPECT_GT(pool->transform()->localPosition().z, light->transform()->localPosition().z) << "ahead of the lamp";
  EXPECT_LT(pool->transform()->localPosition().y, 0.1f) << "on the road";

  effect->PowerUp();
  Frames(1);
  // From 40 to 50 degrees the tangent of the half angle grows from 0.364 to 0.466, about 1.28
  // times, so a bound of 1.1 leaves room.
  EXPECT_GT(pool->transform()->localScale().x, normal.x * 1.1f) << "a wider cone, a wider pool";
  EXPECT_NEAR(renderer->sharedMaterial()->color().r, normalRed * 2.0f, normalRed * 0.05f) << "twice the intensity";
  effect->BecomeNormal();
  Frames(1);
  EXPECT_FLOAT_EQ(pool->transform()->localScale().x, normal.x);
}

TEST(HeadlightPoolTest, GroundLightFallsWithTheConeAndTheRange) {
  // A lamp 0.6 up, pitched down 25 degrees, as on the car.
  const engine::Vector3 apex{0.0f, 0.6f, 0.0f};
  const float pitch = 25.0f * engine::Mathf::Deg2Rad;
  const engine::Vector3 forward{0.0f, -std::sin(pitch), std::cos(pitch)};
  // Where the axis of the cone meets the road: 0.6 / tan(25°) is about 1.29 ahead of the lamp.
  const float onAxis = 0.6f / std::tan(pitch);
  struct Case {
    engine::Vector3 ground;
    bool lit;
  };
  // In order: the point on the axis, a point behind the lamp, a point 3 to the side and so about
  // 65 degrees off the axis, and a point 12 ahead, past the range of 9.
  for (const Case c : {Case{{0.0f, 0.0f, onAxis}, true}, Case{{0.0f, 0.0f, -1.0f}, false},
                       Case{{3.0f, 0.0f, onAxis}, false}, Case{{0.0f, 0.0f, 12.0f}, false}}) {
    // The sum of x and z differs for each case (about 1.29, -1, 4.29 and 12), which is enough to
    // tell them apart in a failure.
    SCOPED_TRACE(c.ground.x + c.ground.z);
    const float v = HeadlightPool::SpotOnGround(apex, forward, 9.0f, 40.0f, c.ground);
    if (c.lit)
      EXPECT_GT(v, 0.3f);
    else
      EXPECT_EQ(v, 0.0f);
  }
  // Uses the point that was lit above, so the zero can only come from the range.
  EXPECT_EQ(HeadlightPool::SpotOnGround(apex, forward, 0.0f, 40.0f, {0.0f, 0.0f, onAxis}), 0.0f) << "no range";
}

TEST_F(CarShowTest, ALandingPulsesByTheTimeInTheAir) {
  MakeCar();
  struct Case {
    float airSeconds;
    HapticTypes pulse;
  };
  // The limit between the two pulses lies somewhere from 1.0 to 2.5 seconds; the test does not fix
  // it more closely.
  for (const Case c : {Case{2.5f, HapticTypes::MediumImpact}, Case{1.0f, HapticTypes::LightImpact}}) {
    SCOPED_TRACE(c.airSeconds);
    effect->OnJump();
    // Waits in game time by whole frames, so the flight lasts at least airSeconds and may run over
    // by part of a frame.
    const float until = engine::Time::time() + c.airSeconds;
    while (engine::Time::time() < until) Frames(1);
    // Cleared after the wait and just before the landing, so the single pulse expected below can
    // only come from OnLand.
    Tessaly::HapticsManager::ClearPlayed();
    effect->OnLand();
    ASSERT_EQ(Tessaly::HapticsManager::played().size(), 1u);
    EXPECT_EQ(Tessaly::HapticsManager::played()[0], c.pulse);
  }
}

TEST_F(CarShowTest, ThePraisePopsUpAheadOfTheCar) {
  MakeCar();
  car->transform()->setPosition({2, 0, 30});
  effect->OnPraise();
  auto* pool = Korvane::SpawnerManager::Instance()->GetSpawner(SpawnerType::PraiseEffect);
  ASSERT_NE(pool, nullptr);
  const auto active = pool->GetCurrentActiveObjList();
  ASSERT_EQ(active.size(), 1u);
  // The car stands at z = 30 and the praise at 34, so it appears 4 ahead and keeps the car's x of
  // 2. No frame runs in between that could move either.
  EXPECT_NEAR(engine::V3::Distance(active[0]->position(), {2, 0, 34}), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace effects_testing
