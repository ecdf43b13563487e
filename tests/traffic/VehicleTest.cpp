/*
 * Checks the vehicles from two sides: a pooled test car on a counting floor, and the shipped
 * templates created directly. The pooled car comes through the fixture's Spawn, which places it
 * and runs Init, so its lights and lamps are already set when a test looks at them. The tests then
 * push one event at it, such as Lanch, a trigger or Deactivate, and read back renderers, colliders
 * and sounds. The template test swaps the asset folder first and calls Activate and Init itself.
 */
#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "game/audio/SoundManager.h"
#include "game/stage/MapModel.h"
#include "game/traffic/BaseCar.h"
#include "game/traffic/ObstacleLight.h"
#include "game/traffic/PatLamp.h"
#include "tests/traffic/TrafficFixture.h"

using engine::Vector3;
using Korvane::SpawnerType;

namespace traffic_testing {
namespace {

engine::Color Hex(const char* text) {
  engine::Color c;
  engine::Color::TryParseHtml(text, c);
  return c;
}

class VehicleTest : public TrafficTest {
 protected:
  // Null both when the pool gives no obstacle and when the obstacle is not a BaseCar, since
  // dynamic_cast passes null through.
  BaseCar* TestCar() {
    auto* car = dynamic_cast<BaseCar*>(Spawn(SpawnerType::Car, {0, 0, 0}, 90, Floor()));
    return car;
  }
};

TEST_F(VehicleTest, TheModelIsBuiltSolidWithLightsColouredByKind) {
  BaseCar* car = TestCar();
  ASSERT_NE(car, nullptr);
  engine::Transform* model = car->transform()->Find("Model");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->gameObject()->tag(), "Obstacle");
  EXPECT_EQ(model->gameObject()->layer(), engine::LayerMask::NameToLayer("Obstacle"));
  EXPECT_EQ(car->MyMapModel(), model->GetComponent<Korvane::MapModel>());
  EXPECT_EQ(car->MyMapModel()->MapObj(), car);
  auto* box = model->GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  // The expected width is 0.99, and the tolerance of 0.0001 is tight enough to tell it from a full
  // 1.0.
  EXPECT_NEAR(box->size().x, 1.0f - 0.01f, 1e-4f);
  EXPECT_NEAR(box->size().y, 0.95f, 1e-4f);  // up to the roof lamps
  EXPECT_NEAR(box->size().z, 2.0f, 1e-4f);
  // Half of the 0.95 height, which puts the underside of the box at the model's own y = 0.
  EXPECT_NEAR(box->center().y, 0.475f, 1e-4f);
  ASSERT_EQ(car->Lights().size(), 2u);
  for (ObstacleLight* light : car->Lights()) {
    // rfind with position 0 can match only at the start of the name, so this is a prefix test and
    // any suffix after HeadLight is accepted.
    bool head = light->gameObject()->name().rfind("HeadLight", 0) == 0;
    EXPECT_EQ(light->Type(), head ? ObstacleLight::LightType::Head : ObstacleLight::LightType::Back);
    EXPECT_EQ(light->LightRenderer()->color(), Hex(head ? "#FFF6D8" : "#E8232A"));
    EXPECT_TRUE(light->LightRenderer()->enabled());
  }
  car->Lanch();
  for (ObstacleLight* light : car->Lights()) EXPECT_FALSE(light->LightRenderer()->enabled());
}

TEST_F(VehicleTest, TheHornAnswersOnlyTheNearMissZone) {
  BaseCar* car = TestCar();
  auto* zone = engine::GameObject::Create("Zone");
  auto* wall = engine::GameObject::Create("Wall");
  zone->setTag("NearMissArea");
  auto* zoneCollider = zone->AddComponent<engine::BoxCollider>();
  auto* wallCollider = wall->AddComponent<engine::BoxCollider>();
  // 4410 mono samples at 44100 per second last 0.1 s. No frame runs between the triggers and the
  // counts, so the clip has no time to run out.
  auto clip = engine::AudioClip::Create("horn", std::vector<int16_t>(4410, 1000), 1, 44100);
  car->setHornSound(clip);
  auto* sound = Korvane::SoundManager::Instance();
  auto playing = [&] {
    int n = 0;
    for (const auto& a : sound->soundList())
      if (a->MyAudio && a->MyAudio->isPlaying() && a->MyAudio->clip() == clip) ++n;
    return n;
  };
  // The untagged wall goes first: after the zone the horn would already be playing, and a count of
  // 0 could no longer be expected.
  car->OnTriggerEnter(wallCollider);
  EXPECT_EQ(playing(), 0);
  car->OnTriggerEnter(zoneCollider);
  EXPECT_EQ(playing(), 1);
}

TEST_F(VehicleTest, PoliceLampsTakeTurnsWhileTheCarIsOut) {
  BaseCar* car = TestCar();
  auto* lamp = car->GetComponent<PatLamp>();
  ASSERT_NE(lamp, nullptr);
  ASSERT_EQ(lamp->Lamps().size(), 2u);
  auto on = [&](int i) { return lamp->Lamps()[i]->enabled(); };
  EXPECT_TRUE(on(0));
  EXPECT_FALSE(on(1));
  Frames(16);  // a little over 0.25 s
  EXPECT_FALSE(on(0));
  EXPECT_TRUE(on(1));
  // 31 frames have now run, about 0.52 s, so the second quarter-second swap has just passed and
  // the first lamp is lit again.
  Frames(15);
  EXPECT_TRUE(on(0));
  EXPECT_FALSE(on(1));
  // One lamp is lit at this point, so finding both dark shows that Deactivate switches off
  // whichever has its turn.
  car->Deactivate();
  EXPECT_FALSE(lamp->IsBillBoard());
  EXPECT_FALSE(on(0));
  EXPECT_FALSE(on(1));
}

// The shipped vehicles: every kind builds a solid model with its four lamps and drives.
TEST_F(VehicleTest, ShippedVehicleTemplatesBuildAndDrive) {
  // UseAssets also clears the asset and spawner caches, so the templates below load from the
  // shipped folder and not from what the fixture's constructor set up.
  UseAssets(previousAssets);  // the shipped folder
  struct Case {
    const char* kind;
    float minLength, maxLength;
  };
  const Case cases[] = {{"Car", 1.8f, 2.3f},    {"Taxi", 1.8f, 2.3f},   {"Police", 1.8f, 2.3f},
                        {"Bus", 4.0f, 5.0f},    {"Truck", 4.5f, 7.5f},  {"Truck2", 4.5f, 7.5f},
                        {"Truck3", 4.5f, 7.5f}, {"Truck4", 4.5f, 7.5f}, {"Truck5", 4.5f, 7.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const engine::GameObject* tmpl = engine::Assets::LoadTemplate(std::string("Traffic/Vehicle/") + c.kind);
    ASSERT_NE(tmpl, nullptr);
    engine::GameObject* go = engine::Object::Instantiate(tmpl);
    auto* car = go->GetComponent<BaseCar>();
    ASSERT_NE(car, nullptr);
    EXPECT_GT(car->Speed(), 0);
    EXPECT_EQ(car->Lights().size(), 4u);
    // A missing map model becomes a null box, which the next assertion reports instead of the test
    // crashing on it.
    auto* box = car->MyMapModel() ? car->MyMapModel()->GetComponent<engine::BoxCollider>() : nullptr;
    ASSERT_NE(box, nullptr);
    EXPECT_GE(box->size().z, c.minLength);
    EXPECT_LE(box->size().z, c.maxLength);
    EXPECT_EQ(car->GetComponent<PatLamp>() != nullptr, std::string(c.kind) == "Police");
    // This instance does not come from Spawn, so the test activates and starts it by hand. Init
    // gets a null floor, so driving has to work without one.
    car->Activate(SpawnerType::Car);
    car->Init(nullptr, 40, 1);
    // At a fixed step of 0.02 s, 50 steps make one second, so the distance covered should equal
    // the speed in number.
    Steps(50);
    EXPECT_NEAR(car->MovingDistance(), car->Speed(), 0.2f);
    // Destroy takes effect only as a frame ends, so one frame runs before the next kind is built
    // in the same place.
    engine::Object::Destroy(go);
    Frames(1);
  }
}

}  // namespace
}  // namespace traffic_testing
