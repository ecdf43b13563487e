/*
 * Loads templates and scenes from the test data folder and checks the objects they become, using
 * two small components that list their fields in Reflect. A template is loaded once, stays
 * inactive and is shared; Instantiate turns it into live copies whose references lead into the
 * copy. The scene tests use the same loader through the world. Assets keeps what it loaded and the
 * components count in statics, so the fixture clears the assets and the Awake count before each
 * test.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/core/LayerMask.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Script.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

enum class Side { Left, Right };
// A specialization has to stand in a namespace that encloses the engine's template, so it and the
// enumeration stay outside the unnamed namespace below.
template <>
struct engine::EnumNames<Side> {
  // Pairs each name that JSON may use with its value; "Right" is read as Side::Right.
  static constexpr EnumName<Side> values[] = {{"Left", Side::Left}, {"Right", Side::Right}};
};

namespace {

// The Awake count is shared by all instances, which shows whether a load or a copy has brought
// objects to life.
class Spinner : public Script<Spinner> {
 public:
  float rate = 0.0f;
  static inline int awakeCount = 0;
  void Awake() override { ++awakeCount; }
  void Reflect(FieldVisitor& v) override { v.Field("rate", rate); }
};

// Holds fields of many kinds, so one template exercises numbers, text, colours, enumerations,
// vectors, references, lists and curves. The initial values matter: they are what remains when the
// JSON value is bad, as with speed at 1.
class Wheels : public Script<Wheels> {
 public:
  float speed = 1.0f;
  int count = 0;
  std::string label;
  Color tint;
  Side side = Side::Left;
  Vector3 offset{0.0f};
  Ref<Spinner> front;
  Ref<GameObject> self;
  std::vector<Ref<Spinner>> spinners;
  std::vector<float> weights;
  AnimationCurve ease;
  // Left out of Reflect, so building an instance from JSON does not touch it.
  static inline int staticCounter = 0;

  // The strings are the JSON keys, and they also appear in error pointers such as
  // /components/1/speed.
  void Reflect(FieldVisitor& v) override {
    v.Field("speed", speed);
    v.Field("count", count);
    v.Field("label", label);
    v.Field("tint", tint);
    v.Field("side", side);
    v.Field("offset", offset);
    v.Field("front", front);
    v.Field("self", self);
    v.Field("spinners", spinners);
    v.Field("weights", weights);
    v.Field("ease", ease);
  }
};

// Registration lets a template name the type as a string; an unregistered name is reported and its
// component skipped.
CROSSWAY_REGISTER_COMPONENT(Spinner);
CROSSWAY_REGISTER_COMPONENT(Wheels);

class TemplateTest : public testing_support::SceneTest {
 protected:
  TemplateTest() {
    Paths::SetAssetsDir(CROSSWAY_TEST_DATA "/assets");
    Assets::Clear();
    // The static outlives a test, and counts such as the 4 below rely on starting from zero.
    Spinner::awakeCount = 0;
  }
};

TEST_F(TemplateTest, FieldsAndReferencesAreReadFromJson) {
  const GameObject* car = Assets::LoadTemplate("Things/Car");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->tag(), "Obstacle");
  EXPECT_EQ(car->layer(), LayerMask::NameToLayer("Obstacle"));
  EXPECT_FALSE(car->activeInHierarchy()) << "templates never run";
  EXPECT_EQ(Spinner::awakeCount, 0);
  auto* w = car->GetComponent<Wheels>();
  ASSERT_NE(w, nullptr);
  EXPECT_FLOAT_EQ(w->speed, 2.5f);
  EXPECT_EQ(w->count, 4);
  EXPECT_EQ(w->label, "taxi");
  EXPECT_EQ(w->side, Side::Right);
  // The green byte 0xC5 is 197, and 197 / 255 is about 0.773.
  EXPECT_NEAR(w->tint.g, 0xC5 / 255.0f, 1e-6f);
  EXPECT_EQ(w->offset, Vector3(0, 1, 2));
  // Within the template a reference to its own root is the template object itself; a copy has to
  // redirect it.
  EXPECT_EQ(w->self.get(), car);
  ASSERT_TRUE(w->front);
  EXPECT_EQ(w->front->gameObject()->name(), "FrontWheel");
  EXPECT_FLOAT_EQ(w->front->rate, 90.0f);
  ASSERT_EQ(w->spinners.size(), 2u);
  EXPECT_EQ(w->spinners[1]->gameObject()->name(), "BackWheel");
  EXPECT_EQ(w->weights, (std::vector<float>{1, 2, 3}));
  EXPECT_NEAR(w->ease.Evaluate(0.5f), 0.5f, 1e-4f);
  EXPECT_FALSE(car->transform()->Find("Lamp")->gameObject()->activeSelf());
  EXPECT_EQ(Assets::LoadTemplate("Things/Car"), car) << "cached";
}

TEST_F(TemplateTest, InstantiateCopiesTheTreeAndPointsReferencesAtTheCopy) {
  const GameObject* car = Assets::LoadTemplate("Things/Car");
  GameObject* a = Object::Instantiate(car);
  GameObject* b = Object::Instantiate(car);
  EXPECT_EQ(a->name(), "Car(Clone)");
  EXPECT_EQ(a->transform()->Find("Body")->gameObject()->name(), "Body") << "only the root is renamed";
  // The template's own two spinners never woke, so 2 copies * 2 spinners = 4.
  EXPECT_EQ(Spinner::awakeCount, 4) << "two live copies of two spinners woke";
  auto* wa = a->GetComponent<Wheels>();
  auto* wb = b->GetComponent<Wheels>();
  // A reference copied as it stood would still lead to the template's FrontWheel.
  EXPECT_EQ(wa->front->gameObject(), a->transform()->Find("Body/FrontWheel")->gameObject());
  EXPECT_EQ(wa->self.get(), a);
  EXPECT_EQ(wb->spinners[0]->transform()->root(), b->transform());
  wa->speed = 9;
  EXPECT_FLOAT_EQ(wb->speed, 2.5f);
  EXPECT_FLOAT_EQ(car->GetComponent<Wheels>()->speed, 2.5f);
  // The copy of an inactive child stays inactive.
  EXPECT_FALSE(a->transform()->Find("Lamp")->gameObject()->activeInHierarchy());
  // Under a parent, local values stay local.
  GameObject* holder = GameObject::Create("holder");
  holder->transform()->setPosition({10, 0, 0});
  GameObject* c = Object::Instantiate(car, holder->transform());
  // The holder stands at (10, 0, 0), so the copy's world position is its local one moved by 10 in
  // x, and the template's y of 0.5 comes through unchanged.
  EXPECT_NEAR(c->transform()->position().x, 10.0f, 1e-5f);
  EXPECT_NEAR(c->transform()->position().y, 0.5f, 1e-5f);
}

TEST_F(TemplateTest, MalformedJsonIsOneLineWithFileAndPosition) {
  LogCapture capture;
  EXPECT_EQ(Assets::LoadTemplate("Things/Broken"), nullptr);
  ASSERT_EQ(capture.Count(LogLevel::Error), 1);
  const std::string& line = capture.lines()[0].text;
  EXPECT_NE(line.find("Things/Broken.prefab.json"), std::string::npos) << line;
  EXPECT_NE(line.find("line 5"), std::string::npos) << line;
  // Only the captured lines are emptied, not the assets, so the second load shows that the failure
  // is remembered.
  capture.Clear();
  EXPECT_EQ(Assets::LoadTemplate("Things/Broken"), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0) << "reported once";
  EXPECT_NE(Assets::LoadTemplate("Things/Car"), nullptr) << "the rest keeps loading";
}

TEST_F(TemplateTest, BrokenPartsAreSkippedAndNamedByPointer) {
  LogCapture capture;
  const GameObject* odd = Assets::LoadTemplate("Things/Odd");
  ASSERT_NE(odd, nullptr);
  EXPECT_TRUE(capture.ContainsSubstring(LogLevel::Error, "/layer: unknown layer"));
  // The pointer counts places in the file: the skipped component at 0 does not shift the Wheels
  // entry from 1.
  EXPECT_TRUE(capture.ContainsSubstring(LogLevel::Error, "/components/0: unknown component type 'NoSuchComponent'"));
  EXPECT_TRUE(capture.ContainsSubstring(LogLevel::Error, "/components/1/speed: expected a number"));
  EXPECT_TRUE(capture.ContainsSubstring(LogLevel::Error, "/components/1/side: expected an enumeration name"));
  EXPECT_TRUE(capture.ContainsSubstring(LogLevel::Error, "/components/1/front: no object at 'Missing/Part'"));
  // Searching backwards from position 0 can match only at the start, so this tests that each line
  // begins with the file and a pointer.
  for (const auto& l : capture.lines()) EXPECT_EQ(l.text.rfind("assets/Things/Odd.prefab.json: /", 0), 0u) << l.text;
  auto* w = odd->GetComponent<Wheels>();
  ASSERT_NE(w, nullptr);
  EXPECT_FLOAT_EQ(w->speed, 1.0f) << "a bad value leaves the default";
  EXPECT_EQ(w->count, 2) << "good values next to it still load";
  EXPECT_NE(odd->transform()->Find("Fine"), nullptr);
}

TEST_F(TemplateTest, MissingAssetsGiveNoneAndALine) {
  LogCapture capture;
  EXPECT_EQ(Assets::LoadTemplate("Things/Nope"), nullptr);
  EXPECT_FALSE(Assets::LoadText("Config/Nope").has_value());
  // One line for the template and one for the text; the successful load comes after the count.
  EXPECT_EQ(capture.Count(LogLevel::Error), 2);
  EXPECT_TRUE(Assets::LoadText("Config/Table").has_value());
  EXPECT_TRUE(Assets::Resolve("../outside", {".json"}).empty()) << "paths stay inside the assets folder";
}

class SceneLoadTest : public TemplateTest {
 protected:
  // The base constructor has already set the test assets folder by the time the world is given its
  // scene loader.
  SceneLoadTest() { Assets::UseForScenes(*world); }
};

TEST_F(SceneLoadTest, ReloadRebuildsSceneObjectsKeepsSurvivorsAndStatics) {
  ASSERT_TRUE(world->LoadSceneImmediate("Level"));
  GameObject* score = GameObject::Find("Managers/Score");
  ASSERT_NE(score, nullptr);
  // A Ref turns false once its object is destroyed, so it can be tested after the reload, when a
  // plain pointer would dangle.
  Ref<Wheels> before(score->GetComponent<Wheels>());
  before->count = 99;  // per-level state
  GameObject* keeper = GameObject::Create("Keeper");
  Object::DontDestroyOnLoad(keeper);
  Ref<GameObject> keeperRef(keeper);
  Wheels::staticCounter = 7;
  EXPECT_EQ(Spinner::awakeCount, 1);

  world->LoadScene("Level");  // deferred to the end of the frame
  // The old scene is still alive here, because the load only takes place while the next frame
  // runs.
  EXPECT_TRUE(before);
  Frames(1);
  EXPECT_FALSE(before) << "scene objects were destroyed";
  GameObject* again = GameObject::Find("Managers/Score");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetComponent<Wheels>()->count, 1) << "rebuilt from the asset";
  EXPECT_TRUE(keeperRef) << "survivors stay";
  EXPECT_EQ(Wheels::staticCounter, 7) << "static state stays";
  // The scene wakes one spinner each time it is built: one from the first load and one from the
  // reload.
  EXPECT_EQ(Spinner::awakeCount, 2);
  EXPECT_EQ(world->sceneLoadCount(), 2);
  // Old roots left beside the rebuilt ones would raise this count.
  EXPECT_EQ(world->roots().size(), 3u);
}

TEST_F(SceneLoadTest, BrokenSceneLogsAndLoadsNothing) {
  LogCapture capture;
  EXPECT_FALSE(world->LoadSceneImmediate("Bad"));
  EXPECT_TRUE(capture.ContainsSubstring(LogLevel::Error, "Scenes/Bad.scene.json: line 1"));
  // A scene that fails to parse leaves no half-built objects behind.
  EXPECT_TRUE(world->roots().empty());
  EXPECT_FALSE(world->LoadSceneImmediate("Missing"));
  EXPECT_TRUE(world->LoadSceneImmediate("Level")) << "a good scene still loads after a broken one";
}

}  // namespace
