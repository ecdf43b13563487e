// The shipped model templates, vehicle textures and icons: they load cleanly, stand at the size and
// pivot the game places them by, and every car of the configuration has all of its assets.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "tests/models/ModelFixture.h"

namespace models_test {
namespace {

using engine::Vector3;

// Takes an asset path without its extension, such as "Config/Vehicle". A file that cannot be
// opened makes parse throw, so the test fails there.
nlohmann::json ReadJson(const std::string& assetPath) {
  std::ifstream in(engine::Paths::AssetsDir() / (assetPath + ".json"));
  return nlohmann::json::parse(in);
}

// Limits for the measured size of a placed model, not for its position. Both ends are allowed.
struct Size {
  const char* path;
  Vector3 min, max;  // width (x), height (y), length (z)
};

// The configured player cars are held to this same range, so they stay the size of the traffic
// cars. Changing it affects both tests.
const Vector3 kCarMin{0.9f, 0.6f, 1.9f}, kCarMax{1.1f, 0.95f, 2.1f};
const Vector3 kTreeMin{0.8f, 1.5f, 0.8f}, kTreeMax{2.6f, 4.0f, 2.6f};
const Vector3 kHouseMin{2.5f, 4.0f, 2.5f}, kHouseMax{7.0f, 10.0f, 7.0f};
const Vector3 kStoneMin{0.3f, 0.2f, 0.3f}, kStoneMax{1.6f, 1.2f, 1.6f};
const Vector3 kTruckMin{1.15f, 1.4f, 5.0f}, kTruckMax{1.3f, 1.6f, 7.1f};

// Models are listed by hand and no folder is scanned, so a new model goes unchecked until it has a
// row here. The shared ranges must stay above this table, since globals in one file are
// initialised from top to bottom.
const std::vector<Size> kModels = {
    {"Model/Tree/Round", kTreeMin, kTreeMax},
    {"Model/Tree/Cone", kTreeMin, kTreeMax},
    {"Model/Tree/TallCone", kTreeMin, kTreeMax},
    {"Model/Tree/Bush", kTreeMin, kTreeMax},
    {"Model/Tree/TwoTone", kTreeMin, kTreeMax},
    {"Model/Tree/Palm", kTreeMin, kTreeMax},
    {"Model/House/House1", kHouseMin, kHouseMax},
    {"Model/House/House2", kHouseMin, kHouseMax},
    {"Model/House/House3", kHouseMin, kHouseMax},
    {"Model/House/House4", kHouseMin, kHouseMax},
    {"Model/House/House5", kHouseMin, kHouseMax},
    {"Model/House/House6", kHouseMin, kHouseMax},
    {"Model/Stone/Stone1", kStoneMin, kStoneMax},
    {"Model/Stone/Stone2", kStoneMin, kStoneMax},
    {"Model/Stone/Stone3", kStoneMin, kStoneMax},
    // Both fit in a gap between roadside trees.
    {"Model/Stone/Grass", {0.4f, 0.3f, 0.4f}, {1.0f, 0.8f, 1.0f}},
    {"Model/Stone/TreeStone", {0.8f, 0.8f, 0.8f}, {1.6f, 1.6f, 1.6f}},
    {"Model/Signal/TrafficSignal", {0.2f, 3.0f, 0.2f}, {0.8f, 3.6f, 0.8f}},
    // The arch spans the player's road (3.3 wide) with room to spare.
    {"Model/Goal/GoalArch", {4.2f, 3.5f, 0.2f}, {6.5f, 5.0f, 1.0f}},
    {"Model/Traffic/Car", kCarMin, kCarMax},
    {"Model/Traffic/Taxi", kCarMin, kCarMax},
    {"Model/Traffic/Police", kCarMin, kCarMax},
    {"Model/Traffic/Bus", {1.15f, 1.35f, 4.4f}, {1.3f, 1.45f, 4.65f}},
    {"Model/Traffic/Truck", kTruckMin, kTruckMax},
    {"Model/Traffic/Truck2", kTruckMin, kTruckMax},
    {"Model/Traffic/Truck3", kTruckMin, kTruckMax},
    {"Model/Traffic/Truck4", kTruckMin, kTruckMax},
    {"Model/Traffic/Truck5", kTruckMin, kTruckMax},
    {"Model/Traffic/Train", {1.35f, 1.7f, 30.0f}, {1.5f, 1.9f, 40.0f}},
};

// Index 0, 1 and 2 are x, y and z, matching the axis names. Every axis is checked even after one
// fails, so a model of the wrong scale reports all its wrong sides at once.
void ExpectWithin(const Vector3& v, const Vector3& lo, const Vector3& hi, const std::string& what) {
  const char* axis[] = {"width", "height", "length"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(v[i], lo[i]) << what << " " << axis[i];
    EXPECT_LE(v[i], hi[i]) << what << " " << axis[i];
  }
}

// Loads, instantiates and measures one model; every part must be a known primitive.
void CheckModel(engine::GameObject* model, const std::string& path, const Vector3& lo, const Vector3& hi) {
  // This leaves only CheckModel, so the callers carry on and must test the pointer themselves
  // before destroying the model.
  ASSERT_NE(model, nullptr) << path;
  auto meshes = model->transform()->GetComponentsInChildren<engine::MeshFilter>();
  EXPECT_FALSE(meshes.empty()) << path;
  // A mesh filter without a mesh would draw nothing while the model still loaded, so each part is
  // checked by name.
  for (auto* m : meshes) EXPECT_NE(m->sharedMesh(), nullptr) << path << ": " << m->gameObject()->name();
  for (auto* s : model->transform()->GetComponentsInChildren<engine::SpriteRenderer>())
    EXPECT_NE(s->sprite(), nullptr) << path << ": " << s->gameObject()->name();

  // The checks below compare these bounds with the origin, so the model must still stand where
  // Place put it.
  const engine::Bounds b = ModelTest::BoundsOf(model);
  ExpectWithin(b.size(), lo, hi, path);
  // Pivot at the base centre: the game stands models on the ground by their origin.
  EXPECT_NEAR(b.min().y, 0.0f, 0.03f) << path << " base";
  // The allowed offset grows with the model: a car 1.0 wide may be off by 0.15, a train 35 long by
  // 5.25 along its length.
  EXPECT_NEAR(b.center.x, 0.0f, 0.15f * b.size().x) << path << " centre across";
  EXPECT_NEAR(b.center.z, 0.0f, 0.15f * b.size().z) << path << " centre along";
}

TEST_F(ModelTest, EveryModelLoadsCleanlyAtItsSize) {
  for (const auto& m : kModels) {
    // The capture has to start before Place, or warnings written while the template loads would be
    // missed.
    engine::LogCapture log;
    engine::GameObject* model = Place(m.path);
    CheckModel(model, m.path, m.min, m.max);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0)
        << m.path << (log.lines().empty() ? "" : ": " + log.lines().front().text);
    // Removed at once so that models do not pile up in the scene over the loop.
    if (model) engine::Object::DestroyImmediate(model);
  }
}

TEST_F(ModelTest, EveryConfiguredCarHasItsModelIconAndSkins) {
  const auto cars = ReadJson("Config/VehicleSort");
  ASSERT_FALSE(cars.empty());
  for (const auto& row : cars) {
    // Cell 0 is the car's id, cell 5 its model name and cell 6 its icon name. The id also links
    // the car to its skins further down.
    const std::string id = std::to_string(row.at(0).get<int>());
    engine::LogCapture log;
    const std::string path = "Car/Player/" + row.at(5).get<std::string>();
    engine::GameObject* car = Place(path);
    // Player cars get the same checks as the listed models, pivot included.
    CheckModel(car, path, kCarMin, kCarMax);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0) << path;
    if (car) engine::Object::DestroyImmediate(car);

    // The garage tints an icon black for a car not owned: it needs a clear background.
    auto icon = engine::Texture2D::Load("Car/Sprites/" + row.at(6).get<std::string>());
    ASSERT_NE(icon, nullptr) << id;
    // Alpha runs from 0 to 1. A nearly clear corner and a nearly solid centre show that the icon
    // is a cut-out shape and not a filled rectangle.
    EXPECT_LT(icon->GetPixel(0, 0).a, 0.05f) << id << " icon corner";
    EXPECT_GT(icon->GetPixel(icon->width() / 2, icon->height() / 2).a, 0.95f) << id << " icon centre";
  }

  // Each skin's texture paints the body in the colour its button shows.
  std::set<int> carsWithSkins;
  // In this table cell 1 is the car's id, cell 2 the texture name and cell 3 the button colour as
  // HTML text.
  for (const auto& row : ReadJson("Config/Vehicle")) {
    const std::string tex = row.at(2).get<std::string>();
    auto texture = engine::Texture2D::Load("Car/Textures/" + tex);
    ASSERT_NE(texture, nullptr) << tex;
    engine::Color expected;
    ASSERT_TRUE(engine::Color::TryParseHtml(row.at(3).get<std::string>().c_str(), expected));
    // The middle pixel stands for the body paint, so a texture must keep its main colour there.
    const engine::Color centre = texture->GetPixel(texture->width() / 2, texture->height() / 2);
    // One step of an 8-bit channel is 1/255, about 0.004, so 0.01 allows for rounding but not for
    // a different shade.
    EXPECT_NEAR(centre.r, expected.r, 0.01f) << tex;
    EXPECT_NEAR(centre.g, expected.g, 0.01f) << tex;
    EXPECT_NEAR(centre.b, expected.b, 0.01f) << tex;
    carsWithSkins.insert(row.at(1).get<int>());
  }
  // Goes from the cars to the skins, so a car without any row in the skin table is caught.
  for (const auto& row : cars) EXPECT_TRUE(carsWithSkins.count(row.at(0).get<int>())) << row.at(0) << " has no skin";
}

TEST_F(ModelTest, EveryTrafficColourOfTheLevelListsExists) {
  // Counts the names found, so that the test cannot pass by checking nothing.
  int named = 0;
  for (const auto& entry : std::filesystem::directory_iterator(engine::Paths::AssetsDir() / "Level")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const auto list = nlohmann::json::parse(in);
    // Level files without an enemy table are skipped. The test has to come before the lookup,
    // because operator[] on a const json object needs the key to exist.
    if (!list.contains("enemyTable")) continue;
    for (const auto& info : list["enemyTable"]["infoList"])
      for (const auto& tex : info["colorVariationList"]) {
        ++named;
        // These names are full asset paths, used as they stand, unlike the skin names above, which
        // need "Car/Textures/" in front.
        EXPECT_NE(engine::Texture2D::Load(tex.get<std::string>()), nullptr) << entry.path().filename() << ": " << tex;
      }
  }
  // Fails if the folder holds no usable list or the lists name no colours, for example after a key
  // is renamed.
  EXPECT_GT(named, 0) << "no level list names a traffic colour";
}

}  // namespace
}  // namespace models_test
