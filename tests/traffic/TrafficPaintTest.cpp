// Traffic colours: each vehicle is tinted with one of its kind's variations, never with the
// player's own paint, and only on the parts that wear the body colour.

#include <set>

#include "engine/assets/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "game/traffic/BaseCar.h"
#include "game/traffic/TrafficPaint.h"
#include "tests/traffic/TrafficFixture.h"

namespace traffic_testing {
namespace {

engine::Color Hex(const char* text) {
  engine::Color c;
  engine::Color::TryParseHtml(text, c);
  return c;
}

bool Near(const engine::Color& a, const engine::Color& b) { return TrafficPaint::Distance(a, b) < 0.01f; }

// The car variations as the level lists name them, with the colours the texture tool paints.
const char* const kCarVariations[] = {"Car_Red", "Car_Yellow", "Car_Blue", "Car_White", "Car_Orange", "Car_Green"};
const char* const kCarColours[] = {"#E8413A", "#FFC21F", "#2E7BE6", "#F4F4F0", "#FF8A1F", "#35B45A"};

class TrafficPaintTest : public TrafficTest {
 protected:
  TrafficPaintTest() { UseAssets(previousAssets); }  // the shipped textures and models
};

TEST_F(TrafficPaintTest, AVariationTextureStandsForItsMiddleColour) {
  for (int i = 0; i < 6; ++i) {
    auto c = TrafficPaint::ColourOf(std::string("Traffic/Textures/") + kCarVariations[i]);
    ASSERT_TRUE(c.has_value()) << kCarVariations[i];
    EXPECT_TRUE(Near(*c, Hex(kCarColours[i]))) << kCarVariations[i];
  }
  EXPECT_FALSE(TrafficPaint::ColourOf("Traffic/Textures/Car_Plaid").has_value());
}

TEST_F(TrafficPaintTest, ThePlayersColourIsLeftOutOfTheDraw) {
  std::vector<engine::Color> colours;
  for (const char* c : kCarColours) colours.push_back(Hex(c));
  struct Case {
    const char* player;  // "" = no car chosen yet
    std::vector<int> allowed;
  };
  const Case cases[] = {
      {"#E8463A", {1, 2, 3, 4, 5}},     // the first car's red: orange is a different paint
      {"#2F7DE1", {0, 1, 3, 4, 5}},     // its blue skin
      {"#1E2A38", {0, 1, 2, 3, 4, 5}},  // a dark car matches nothing
      {"", {0, 1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    std::optional<engine::Color> player;
    if (*c.player) player = Hex(c.player);
    EXPECT_EQ(TrafficPaint::AllowedAgainst(colours, player), c.allowed) << c.player;
  }
  // A kind whose only paint is the player's keeps it rather than going unpainted.
  EXPECT_EQ(TrafficPaint::AllowedAgainst({Hex("#E8413A")}, Hex("#E8463A")), std::vector<int>{0});
}

TEST_F(TrafficPaintTest, OnlyTheBodyColouredPartsTakeThePaint) {
  struct Case {
    const char* model;
    std::set<std::string> painted;
  };
  const Case cases[] = {
      {"Model/Traffic/Car", {"Body", "Roof"}},
      {"Model/Traffic/Bus", {"Body", "Pillar", "PillarBack"}},
      {"Model/Traffic/Truck", {"Cab", "CabRoof"}},
  };
  const engine::Color paint = Hex("#35B45A");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    engine::GameObject* model = engine::Object::Instantiate(engine::Assets::LoadTemplate(c.model));
    ASSERT_NE(model, nullptr);
    std::vector<engine::MeshRenderer*> renderers;
    model->GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
    std::map<engine::MeshRenderer*, engine::Color> before;
    for (auto* r : renderers) before[r] = r->sharedMaterial()->color();
    EXPECT_EQ(TrafficPaint::Paint(model, paint), static_cast<int>(c.painted.size()));
    for (auto* r : renderers) {
      const std::string& name = r->gameObject()->name();
      EXPECT_EQ(r->sharedMaterial()->color(), c.painted.count(name) ? paint : before[r]) << name;
    }
    // The template's own material is untouched: the next vehicle starts from the authored colour.
    engine::GameObject* fresh = engine::Object::Instantiate(engine::Assets::LoadTemplate(c.model));
    auto* body = fresh->transform()->GetChild(0)->GetComponent<engine::MeshRenderer>();
    EXPECT_NE(body->sharedMaterial()->color(), paint);
  }
}

TEST_F(TrafficPaintTest, CarsOfOneKindComeInSeveralColoursButNeverThePlayers) {
  std::vector<std::string> variations;
  for (const char* v : kCarVariations) variations.push_back(std::string("Traffic/Textures/") + v);
  const engine::Color player = Hex("#E8463A");
  std::set<std::string> seen;
  for (int i = 0; i < 24; ++i) {
    engine::GameObject* go = engine::Object::Instantiate(engine::Assets::LoadTemplate("Traffic/Vehicle/Car"));
    auto* car = go->GetComponent<BaseCar>();
    ASSERT_NE(car, nullptr);
    car->ApplyColorVariation(variations, player);
    auto* body = car->transform()->Find("Model/Body")->GetComponent<engine::MeshRenderer>();
    const engine::Color c = body->sharedMaterial()->color();
    EXPECT_GE(TrafficPaint::Distance(c, player), TrafficPaint::kSameColourDistance);
    EXPECT_TRUE(Near(c, *TrafficPaint::ColourOf(car->ColorVariation()))) << car->ColorVariation();
    seen.insert(car->ColorVariation());
    engine::Object::Destroy(go);
  }
  EXPECT_GE(seen.size(), 4u) << "the variations are drawn, not one colour for the kind";
  EXPECT_EQ(seen.count("Traffic/Textures/Car_Red"), 0u);
}

}  // namespace
}  // namespace traffic_testing
