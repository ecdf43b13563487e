// How the models look when drawn: painted bodies take their skin, windows stay dark, lights show,
// parts batch into few draws. With CROSSWAY_MODEL_PREVIEWS=<dir> every model is also drawn into
// that folder to be looked at; with CROSSWAY_WRITE_CAR_ICONS=1 the garage icons are redrawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "tests/models/ModelFixture.h"

namespace models_test {
namespace {

using engine::Color;

// The path is relative to the assets folder and carries no extension. A missing or malformed file
// makes the parser throw, so the calling test fails there instead of going on with an empty list.
nlohmann::json ReadJson(const std::string& assetPath) {
  std::ifstream in(engine::Paths::AssetsDir() / (assetPath + ".json"));
  return nlohmann::json::parse(in);
}

// The model and texture are asset paths in the form Place and Paint take, and the colour is the
// one the drawn pixels are compared with.
struct Skin {
  std::string model, texture;
  Color color;
};

// The spread of the channels over the brightest one: (0.18, 0.48, 0.9) gives 0.72 / 0.9 = 0.8, and
// any grey gives 0. Black returns 0 early, as it would otherwise divide by zero.
float Saturation(const Color& c) {
  float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return hi <= 0.0f ? 0.0f : (hi - lo) / hi;
}

// For each car, its most saturated skin: the easiest to tell from glass, tyres and lamps.
std::vector<Skin> BoldestSkins() {
  std::vector<Skin> out;
  const auto skins = ReadJson("Config/Vehicle");
  for (const auto& car : ReadJson("Config/VehicleSort")) {
    Skin best;
    // Starts below the lowest saturation, so a car whose skins are all grey still takes its first
    // one. Of equally saturated skins the earlier one stays, because the comparison is strict.
    float bestSat = -1.0f;
    for (const auto& s : skins) {
      // Rows are arrays, and a skin belongs to the car whose column 0 equals the skin's column 1.
      // Column 5 of the car names its model and column 2 of the skin its texture.
      if (s.at(1) != car.at(0)) continue;
      Color c;
      Color::TryParseHtml(s.at(3).get<std::string>().c_str(), c);
      if (Saturation(c) > bestSat) {
        bestSat = Saturation(c);
        best = {"Car/Player/" + car.at(5).get<std::string>(), "Car/Textures/" + s.at(2).get<std::string>(), c};
      }
    }
    out.push_back(best);
  }
  return out;
}

// Same hue family as the paint, whatever the light does to its brightness.
bool LooksLike(const Color& px, const Color& paint) {
  // Dividing by the brightest channel leaves only the proportions. Paint (0.18, 0.48, 0.9) becomes
  // (0.2, 0.53, 1), and so does the same paint at half the light, so their distance is 0. A grey
  // pixel becomes (1, 1, 1), about 1.27 away, and is refused.
  float p = std::max({px.r, px.g, px.b}), q = std::max({paint.r, paint.g, paint.b});
  // In a nearly black pixel the proportions are mostly rounding noise, and a fully black one would
  // divide by zero.
  if (p < 0.15f) return false;
  float d = std::abs(px.r / p - paint.r / q) + std::abs(px.g / p - paint.g / q) + std::abs(px.b / p - paint.b / q);
  return d < 0.25f;
}

struct Census {
  int paint = 0, dark = 0, red = 0, white = 0, covered = 0;
};

// Relies on Shoot's default background having zero alpha: that is how the model's pixels are told
// from empty ones. With an opaque background every pixel would count as covered and the shares
// would mean nothing.
Census Count(const Image& img, const Color& paint) {
  Census c;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      Color px = img.At(x, y);
      if (px.a < 0.5f) continue;
      ++c.covered;
      if (LooksLike(px, paint)) ++c.paint;
      if (std::max({px.r, px.g, px.b}) < 0.3f) ++c.dark;
      // Green and blue are limited relative to red, so (0.9, 0.3, 0.3) passes, with 0.3 under
      // 0.36, while a taxi's orange-yellow fails on its green.
      if (px.r > 0.8f && px.g < 0.4f * px.r && px.b < 0.4f * px.r) ++c.red;
      if (std::min({px.r, px.g, px.b}) > 0.85f) ++c.white;
    }
  return c;
}

TEST_F(ModelTest, PlayerCarsWearTheirSkinWithDarkGlassAndLitLamps) {
  for (const Skin& skin : BoldestSkins()) {
    engine::GameObject* car = Place(skin.model);
    ASSERT_NE(car, nullptr);
    Paint(car, skin.texture);
    // From behind and above, as the player sees the car.
    Census back = Count(Shoot(car, 128, 128, true), skin.color);
    // The body is judged as a share of the silhouette, since cars differ in size. The lamps and
    // glass below need only a small fixed number of pixels at this image size.
    EXPECT_GT(back.paint, back.covered / 3) << skin.model << " body in " << skin.texture;
    EXPECT_GT(back.dark, 20) << skin.model << " glass and tyres";
    EXPECT_GT(back.red, 4) << skin.model << " back lights";
    // From the front, the head lights.
    Census front = Count(Shoot(car, 128, 128), skin.color);
    EXPECT_GT(front.white, 4) << skin.model << " head lights";
    // Place puts each model at the origin, so this one must be gone before the next is drawn, or
    // both would appear in one picture.
    engine::Object::DestroyImmediate(car);
  }
}

TEST_F(ModelTest, TrafficIsBrightAndThePoliceCarWhiteAndBlue) {
  struct Case {
    const char* path;
    Color body;
  };
  // The colours are matched by proportion through LooksLike, so they need not equal the lit
  // pixels.
  const Case cases[] = {
      {"Model/Traffic/Car", {0.18f, 0.48f, 0.9f}},     {"Model/Traffic/Taxi", {1.0f, 0.76f, 0.12f}},
      {"Model/Traffic/Bus", {0.18f, 0.48f, 0.9f}},     {"Model/Traffic/Truck", {0.18f, 0.48f, 0.9f}},
      {"Model/Traffic/Police", {0.12f, 0.31f, 0.78f}},
  };
  for (const Case& c : cases) {
    engine::GameObject* v = Place(c.path);
    ASSERT_NE(v, nullptr);
    Census n = Count(Shoot(v, 128, 128), c.body);
    // A tenth is asked here, against a third for the player's cars. For the police car the paint
    // counted is its blue, and the white is checked apart.
    EXPECT_GT(n.paint, n.covered / 10) << c.path;
    EXPECT_GT(n.dark, 10) << c.path << " glass and tyres";
    if (std::string(c.path) == "Model/Traffic/Police") {
      EXPECT_GT(n.white, n.covered / 10) << "a white police car";
      EXPECT_GT(n.red, 2) << "its roof lamp";
    }
    engine::Object::DestroyImmediate(v);
  }
}

TEST_F(ModelTest, EachModelDrawsInAFewBatches) {
  // The list comes from the folders themselves, so a model added to one of them is tested without
  // a change here.
  std::vector<std::string> paths;
  for (const auto* dir :
       {"Model/Tree", "Model/House", "Model/Stone", "Model/Signal", "Model/Goal", "Model/Traffic", "Car/Player"})
    for (const auto& f : std::filesystem::directory_iterator(engine::Paths::AssetsDir() / dir)) {
      std::string name = f.path().filename().string();
      // Cut at the first dot, which also takes off a double extension. A name without a dot stays
      // whole, since find then returns npos.
      paths.push_back(std::string(dir) + "/" + name.substr(0, name.find('.')));
    }
  // Guards against a loop that passes because it found next to nothing to draw.
  ASSERT_GT(paths.size(), 30u);
  for (const auto& path : paths) {
    engine::GameObject* m = Place(path);
    ASSERT_NE(m, nullptr);
    if (path.starts_with("Car/")) Paint(m, "Car/Textures/Car100010_0");
    // The image is dropped; the drawing is done for the count that drawCalls reports afterwards.
    Shoot(m, 64, 64);
    // One draw per distinct primitive, shader and texture: a handful, however many parts.
    EXPECT_LE(drawCalls(), 6) << path;
    engine::Object::DestroyImmediate(m);
  }
}

// Box-filters a 2x image down, so edges are smooth.
Image Half(const Image& big) {
  Image img;
  // An odd width or height loses its last column or row, so the two-by-two reads below stay inside
  // the source image.
  img.width = big.width / 2;
  img.height = big.height / 2;
  img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // Colours are weighted by alpha, so the colour of transparent pixels does not bleed into the
      // edges. One opaque pixel of red 255 among three clear ones gives 65025 / 255 = 255 red with
      // alpha 64, where a plain average would darken the red to 64.
      float acc[4] = {0, 0, 0, 0}, alpha = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const uint8_t* p = &big.rgba[(static_cast<size_t>(y * 2 + dy) * big.width + x * 2 + dx) * 4];
          for (int c = 0; c < 3; ++c) acc[c] += p[c] * p[3];
          alpha += p[3];
        }
      uint8_t* o = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      // Four fully transparent pixels have no weight to divide by, so they become black with zero
      // alpha.
      for (int c = 0; c < 3; ++c) o[c] = alpha > 0 ? static_cast<uint8_t>(acc[c] / alpha + 0.5f) : 0;
      o[3] = static_cast<uint8_t>(alpha / 4 + 0.5f);
    }
  return img;
}

TEST_F(ModelTest, DrawPreviewsAndIcons) {
  const char* previews = std::getenv("CROSSWAY_MODEL_PREVIEWS");
  const char* icons = std::getenv("CROSSWAY_WRITE_CAR_ICONS");
  // The icon switch must be exactly "1", because that branch overwrites files in the assets
  // folder. A normal run stops here.
  if (!previews && !(icons && std::string(icons) == "1")) GTEST_SKIP() << "nothing asked for";
  if (previews) {
    std::filesystem::create_directories(previews);
    for (const auto* dir :
         {"Model/Tree", "Model/House", "Model/Stone", "Model/Signal", "Model/Goal", "Model/Traffic", "Car/Player"})
      for (const auto& f : std::filesystem::directory_iterator(engine::Paths::AssetsDir() / dir)) {
        std::string name = f.path().filename().string();
        name = name.substr(0, name.find('.'));
        engine::GameObject* m = Place(std::string(dir) + "/" + name);
        ASSERT_NE(m, nullptr);
        if (std::string(dir) == "Car/Player") Paint(m, "Car/Textures/" + name + "_0");
        // The spring scheme's colours on the parts a scheme paints.
        for (auto* r : m->transform()->GetComponentsInChildren<engine::MeshRenderer>()) {
          const std::string& part = r->gameObject()->name();
          if (part.starts_with("Leaves") && part != "LeavesDark") r->material()->setColor({0.24f, 0.61f, 0.31f, 1});
          if (part.starts_with("Stone") || part.starts_with("Pebble")) r->material()->setColor({0.73f, 0.7f, 0.65f, 1});
        }
        // Two files are written for a model: House2.png from the front and House2_back.png from
        // behind.
        for (bool behind : {false, true}) {
          Image img = Shoot(m, 256, 256, behind, {0.55f, 0.78f, 0.5f, 1.0f});
          std::string file = std::string(previews) + "/" + name + (behind ? "_back" : "") + ".png";
          ASSERT_TRUE(engine::WritePng(file, img.width, img.height, img.rgba));
        }
        engine::Object::DestroyImmediate(m);
      }
  }
  if (previews) {
    // A street as the player sees it: the models side by side at their true scale.
    auto put = [&](const std::string& path, engine::Vector3 at, float heading, const char* skin = nullptr) {
      engine::GameObject* m = Place(path);
      // Place has already recorded the failure, so the rest of the street is still drawn.
      if (!m) return;
      m->transform()->setPosition(at);
      m->transform()->setEulerAngles({0.0f, heading, 0.0f});
      if (skin) Paint(m, skin);
      for (auto* r : m->transform()->GetComponentsInChildren<engine::MeshRenderer>()) {
        const std::string& part = r->gameObject()->name();
        if (part.starts_with("Leaves") && part != "LeavesDark") r->material()->setColor({0.24f, 0.61f, 0.31f, 1});
      }
    };
    auto flat = [&](engine::Vector3 at, engine::Vector3 size, engine::Color c) {
      auto* go = engine::GameObject::Create("Ground");
      go->transform()->setPosition(at);
      go->transform()->setLocalScale(size);
      go->AddComponent<engine::MeshFilter>()->setSharedMesh(engine::Primitives::Get(engine::PrimitiveType::Cube));
      go->AddComponent<engine::MeshRenderer>()->material()->setColor(c);
    };
    flat({0, -0.5f, 20}, {60, 1, 80}, {0.55f, 0.82f, 0.49f, 1});
    // Each slab is one unit high and raised a hundredth over the last, which puts the tops at 0,
    // 0.01 and 0.02. Level surfaces would flicker through one another where the roads cross the
    // grass.
    flat({0, -0.49f, 20}, {3.3f, 1, 80}, {0.42f, 0.45f, 0.5f, 1});
    for (float z : {6.0f, 13.5f, 24.0f}) flat({0, -0.48f, z}, {60, 1, 3}, {0.5f, 0.52f, 0.57f, 1});
    put("Car/Player/Car100010", {0, 0, 0}, 0, "Car/Textures/Car100010_0");
    put("Model/Traffic/Taxi", {-4.0f, 0, 5.4f}, 90);
    put("Model/Traffic/Police", {3.5f, 0, 6.6f}, -90);
    put("Model/Traffic/Bus", {-1.0f, 0, 13.0f}, 90);
    put("Model/Traffic/Truck3", {6.0f, 0, 14.1f}, -90);
    put("Model/Traffic/Car", {-7.0f, 0, 24.0f}, 90);
    put("Model/Goal/GoalArch", {0, 0, 28.0f}, 0);
    const char* trees[] = {"Round", "Cone", "TallCone", "Bush", "TwoTone", "Palm"};
    for (int i = 0; i < 12; ++i) {
      // Even numbers stand on the left and odd ones on the right, 1.5 further on: i = 4 gives z =
      // 3 and x = -3.4.
      float z = -3.0f + (i / 2) * 3.0f + (i % 2) * 1.5f;
      // Leaves out i = 5, 6 and 7, at z = 4.5, 6 and 7.5, which would stand on the crossing road
      // centred at z = 6.
      if (z > 4.0f && z < 8.0f) continue;
      put(std::string("Model/Tree/") + trees[i % 6], {(i % 2 ? 1 : -1) * (2.6f + (i % 3) * 0.8f), 0, z}, i * 25.0f);
    }
    put("Model/House/House2", {-9.0f, 0, 2.0f}, 90);
    put("Model/House/House3", {9.5f, 0, 9.0f}, -90);
    put("Model/House/House4", {-9.0f, 0, 18.0f}, 90);
    auto* camObject = engine::GameObject::Create("Camera");
    camObject->transform()->setPosition({0, 19.0f, -8.0f});
    camObject->transform()->setEulerAngles({50, 0, 0});
    auto* cam = camObject->AddComponent<engine::Camera>();
    cam->setFieldOfView(45);
    cam->setBackgroundColor({0.81f, 0.94f, 0.85f, 1});
    engine::RenderSettings::fog = true;
    // The same colour as the camera's background, so distant parts fade into it without a visible
    // edge.
    engine::RenderSettings::fogColor = {0.81f, 0.94f, 0.85f, 1};
    engine::RenderSettings::fogStartDistance = 15;
    engine::RenderSettings::fogEndDistance = 45;
    auto* sun = engine::GameObject::Create("Sun");
    sun->transform()->setEulerAngles({50, 30, 0});
    sun->AddComponent<engine::Light>();
    engine::RenderSettings::ambientLight = {0.45f, 0.45f, 0.5f, 1.0f};
    auto pixels = world->system<engine::RenderSystem>().RenderPixels(540, 960);
    ASSERT_TRUE(engine::WritePng(std::string(previews) + "/Street.png", 540, 960, pixels));
  }
  if (icons && std::string(icons) == "1") {
    for (const auto& car : ReadJson("Config/VehicleSort")) {
      engine::GameObject* m = Place("Car/Player/" + car.at(5).get<std::string>());
      ASSERT_NE(m, nullptr);
      Paint(m, "Car/Textures/" + car.at(5).get<std::string>() + "_0");
      // Drawn at twice the size and halved to 256 by 192. The default transparent background is
      // kept, so the icon has soft edges over whatever lies behind it.
      Image img = Half(Shoot(m, 512, 384));
      auto file = engine::Paths::AssetsDir() / "Car" / "Sprites" / (car.at(6).get<std::string>() + ".png");
      std::filesystem::create_directories(file.parent_path());
      ASSERT_TRUE(engine::WritePng(file.string(), img.width, img.height, img.rgba));
      engine::Object::DestroyImmediate(m);
    }
  }
}

}  // namespace
}  // namespace models_test
