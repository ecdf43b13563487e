/*
 * Checks how the level number picks a colour scheme and how that scheme reaches the road, scenery,
 * fog, sky and terrain. Environment reads the settings, from the shipped assets or from given
 * text, and EnvironmentManager picks a scheme and hands out painted copies of its materials. A
 * level change partway through a test takes three steps in order: save the number, let
 * LevelManager read it with Init, then call Refresh. ColorManager's own wrapping and the light's
 * fade are tested apart from that path.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/scene/Time.h"
#include "game/presentation/ColorManager.h"
#include "game/presentation/DirectionalLight.h"
#include "game/presentation/Environment.h"
#include "game/presentation/EnvironmentManager.h"
#include "game/stage/LevelManager.h"
#include "game/stage/scenery/Terrain.h"
#include "tests/stage/StageFixture.h"

using engine::Color;
using engine::LogCapture;
using engine::Vector3;
using Korvane::Environment;

namespace {

class Schemes : public stage_testing::StageTest {
 protected:
  // Climbs three folders from the test data to find the shipped assets: /a/b/c/d gives /a/assets.
  // The cache is cleared so that settings loaded by an earlier test are not reused.
  Schemes()
      : StageTest(std::filesystem::path(CROSSWAY_TEST_DATA).parent_path().parent_path().parent_path() / "assets") {
    Environment::ClearCache();
  }
  // Cleared again on the way out, so that later tests do not pick up settings loaded here.
  ~Schemes() override { Environment::ClearCache(); }

  // Only stores the number. A LevelManager that has already read its level needs Init before it
  // sees the new one.
  static void AtLevel(int level) { PlayerPrefsManager::SaveEncryptedInt(LevelManager::Key, level); }
};

// Compares alpha as well as the three colours. EXPECT carries on after a failure, so all the wrong
// channels of a colour show up in one run.
void ExpectColor(const Color& got, const Color& want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
  EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
  EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
  EXPECT_NEAR(got.a, want.a, 1e-5f) << what;
}

TEST_F(Schemes, ShippedSettingsReadCleanlyWithTexturesForEveryScheme) {
  LogCapture log;
  auto env = Environment::Load();
  ASSERT_NE(env, nullptr);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
  EXPECT_GE(env->ColorCount(), 5);
  for (const auto& info : env->colorSchema.colorList) {
    EXPECT_NE(info.myRoadTexture, nullptr);
    EXPECT_NE(info.roadTexture, nullptr);
    EXPECT_NE(info.dotRoadTexture, nullptr);
    EXPECT_EQ(info.roadTexture->wrapMode(), engine::TextureWrapMode::Repeat);
    // Two ground shades that can be told apart, but not far apart.
    Color a = info.Background().colorKeys()[0].color, b = info.Background().colorKeys()[1].color;
    // Brightness as a weighted sum, with green counting most and blue least. The weights add up to
    // 1, so a grey of 0.50 beside one of 0.55 differs by 0.05 and passes both limits.
    float la = 0.299f * a.r + 0.587f * a.g + 0.114f * a.b, lb = 0.299f * b.r + 0.587f * b.g + 0.114f * b.b;
    EXPECT_GT(std::abs(la - lb), 0.02f);
    EXPECT_LT(std::abs(la - lb), 0.12f);
  }
  EXPECT_EQ(env->GetFont(40), "Font/HYXiaoBoHuaBaoHeiW");
  EXPECT_EQ(env->GetFont(10), "Font/FOT-NewRodinProN-B");
  EXPECT_TRUE(env->HasFont());
}

TEST_F(Schemes, TheSchemeFollowsTheLevelAndWrapsAround) {
  int count = Environment::Load()->ColorCount();
  struct Case {
    int level, scheme;
  };
  // With five schemes the levels are 0, 4, 5 and 13, giving schemes 0, 4, 0 and 3. The last case
  // needs at least four schemes to hold.
  for (Case c : {Case{0, 0}, Case{count - 1, count - 1}, Case{count, 0}, Case{2 * count + 3, 3}}) {
    AtLevel(c.level);
    LevelManager::Instance()->Init();
    auto* env = EnvironmentManager::Instance();
    env->Refresh();
    EXPECT_EQ(env->CurrentIndex(), c.scheme) << "level " << c.level;
    ExpectColor(env->CurrentColor(), env->MyEnvironment()->colorSchema.colorList[c.scheme].FogColor(), "fog");
  }
}

TEST_F(Schemes, PreparedMaterialsAreFreshCopiesAndEarlierCopiesStay) {
  AtLevel(1);
  auto* mgr = EnvironmentManager::Instance();
  const auto& env = *mgr->MyEnvironment();
  const auto& info = env.colorSchema.colorList[1];
  ExpectColor(mgr->GroundColorMat()->color(), info.Background().colorKeys()[0].color, "ground 1");
  ExpectColor(mgr->GroundColorMat2()->color(), info.Background().colorKeys()[1].color, "ground 2");
  Color g2 = info.Background().colorKeys()[1].color;
  // The deep ground is the second ground shade made darker by 0.1 in each colour channel, with
  // alpha kept: a red of 0.6 becomes 0.5.
  ExpectColor(mgr->DeepGroundMat()->color(), {g2.r - 0.1f, g2.g - 0.1f, g2.b - 0.1f, g2.a}, "deep ground");
  ExpectColor(mgr->TreeMat()->color(), info.TreeColor(), "tree");
  ExpectColor(mgr->GrassMat()->color(), info.GrassColor(), "grass");
  ExpectColor(mgr->StoneMat()->color(), info.StoneColor(), "stone");
  EXPECT_EQ(mgr->PlayerRoadMat()->mainTexture(), info.myRoadTexture);
  EXPECT_EQ(mgr->SideRoadMat()->mainTexture(), info.roadTexture);
  EXPECT_EQ(mgr->AdditionalLineMat()->mainTexture(), info.dotRoadTexture);
  EXPECT_EQ(mgr->AdditionalLineMat()->shaderName(), env.additionalLineMat->shaderName());
  // The manager has to paint a copy. Painting the material held by the settings would carry one
  // scheme's colour over into the next, which is why the original must still be white and without
  // a texture.
  EXPECT_NE(mgr->TreeMat(), env.treeMat);
  ExpectColor(env.treeMat->color(), Color::white(), "the shared material is untouched");
  EXPECT_EQ(env.playerRoadMat->mainTexture(), nullptr);

  // Kept across the level change to stand for scenery built earlier. Refresh must make a new
  // material and leave this one alone, or ground already on screen would change colour.
  auto before = mgr->GroundColorMat();
  AtLevel(2);
  LevelManager::Instance()->Init();
  mgr->Refresh();
  EXPECT_NE(mgr->GroundColorMat(), before);
  ExpectColor(before->color(), info.Background().colorKeys()[0].color, "an earlier copy keeps its colour");
  ExpectColor(mgr->GroundColorMat()->color(), env.colorSchema.colorList[2].Background().colorKeys()[0].color, "new");
}

TEST_F(Schemes, BrokenSettingsAreReportedOneLineEach) {
  // The settings text, whether Parse gives back an environment, and the exact messages in the
  // order they are logged.
  struct Case {
    const char* text;
    bool loads;
    std::vector<std::string> lines;
  };
  const std::string f = "env.json: ";
  // The first two texts leave nothing to use, so loading fails. The third has faults in single
  // fields and still loads: scheme 0 is dropped for having one background colour, while scheme 1
  // stays despite its bad fog colour and texture, so the count is 1. Messages keep the position in
  // the source list, so the surviving scheme is still reported as colorList[1].
  const Case cases[] = {
      {R"({"colorSchema": {"colorList": []}})",
       false,
       {f + "colorSchema: an environment needs at least one colour scheme"}},
      {R"([1, 2])", false, {f + "not an environment (expected an object)"}},
      {R"({"treeMat": {"color": "green"}, "colorSchema": {"colorList": [
          {"background": ["#102030"]}, {"background": ["#102030", "#203040"], "fogColor": 7,
           "roadTexture": "Textures/Nowhere"}]}})",
       true,
       {f + "treeMat.color: expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]), got \"green\"",
        f + "colorSchema.colorList[0].background: expected a list of at least two colours",
        f + "colorSchema.colorList[1].fogColor: expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]), got 7",
        f + "colorSchema.colorList[1].roadTexture: missing texture 'Textures/Nowhere'"}},
  };
  for (const auto& c : cases) {
    LogCapture log;
    auto env = Environment::Parse(c.text, "env.json");
    EXPECT_EQ(env != nullptr, c.loads) << c.text;
    // These texts set hardly any materials, so messages about missing ones are left out and the
    // comparison covers just the faults under test.
    std::vector<std::string> got;
    for (const auto& l : log.lines())
      if (l.text.find("missing material") == std::string::npos) got.push_back(l.text);
    EXPECT_EQ(got, c.lines) << c.text;
    if (env) {
      EXPECT_EQ(env->ColorCount(), 1);
      ASSERT_NE(env->stoneMat, nullptr) << "a missing material has a stand-in";
    }
  }
}

TEST_F(Schemes, WithoutSettingsTheRoadStillGetsAScheme) {
  auto* mgr = EnvironmentManager::Instance();
  // Null makes the manager fall back to an environment with a single scheme, so a ground material
  // can still be made.
  mgr->UseEnvironment(nullptr);
  EXPECT_EQ(mgr->MyEnvironment()->ColorCount(), 1);
  EXPECT_NE(mgr->GroundColorMat(), nullptr);
}

TEST_F(Schemes, ColorManagerWrapsTheNumber) {
  auto* cm = Korvane::ColorManager::Instance();
  // Wrapping by a count of zero has no answer, so without schemes Init has to leave the current
  // one null.
  cm->Init(3);
  EXPECT_EQ(cm->CurrentColorInfo(), nullptr) << "no schemes, nothing picked";
  auto schema = std::make_shared<Korvane::ColorSchema>();
  for (float r : {0.1f, 0.2f, 0.3f}) {
    Korvane::ColorInfo i;
    i.fogColor = {r, 0, 0, 1};
    schema->colorList.push_back(i);
  }
  cm->colorSchema = schema;
  // The reds tell the three schemes apart. Number 3 wraps to index 0 and so to 0.1; number 7
  // leaves 1 and so gives 0.2.
  for (auto [num, r] : {std::pair{0, 0.1f}, {2, 0.3f}, {3, 0.1f}, {7, 0.2f}}) {
    cm->Init(num);
    ASSERT_NE(cm->CurrentColorInfo(), nullptr);
    EXPECT_FLOAT_EQ(cm->CurrentColorInfo()->FogColor().r, r) << num;
  }
}

TEST_F(Schemes, LightFadesOnUnscaledTimeAndFinishesOnceAFrameLater) {
  auto* go = engine::GameObject::Create("Sun");
  auto* light = go->AddComponent<engine::Light>();
  auto* dl = go->AddComponent<DirectionalLight>();
  light->setIntensity(1.0f);
  // Scaled time stands still from here on, so the fade can move only if it runs on unscaled time.
  engine::Time::setTimeScale(0.0f);
  int finished = 0;
  dl->UpdateIntensity(0.0f, 2.0f, 0.5f, [&] { ++finished; });
  EXPECT_FLOAT_EQ(light->intensity(), 0.0f) << "the start value is set at once";
  Frames(15);  // 0.25 s
  // Half of the 0.5 s has passed, so the value is halfway from 0 to 2. One frame moves it by about
  // 0.07, so the tolerance allows for a frame more or less.
  EXPECT_NEAR(light->intensity(), 1.0f, 0.1f);
  EXPECT_EQ(finished, 0);
  Frames(15);
  EXPECT_NEAR(light->intensity(), 2.0f, 1e-4f);
  EXPECT_EQ(finished, 0) << "called the frame after the end value";
  Frames(3);
  EXPECT_EQ(finished, 1);
  // With one argument the value is set inside the call: no frame runs before the check.
  dl->UpdateIntensity(5.0f);
  EXPECT_FLOAT_EQ(light->intensity(), 5.0f);
  dl->UpdateIntensity(0.0f, -1.0f);  // no time at all
  Frames(2);
  EXPECT_FLOAT_EQ(light->intensity(), 0.0f);
  // The time scale is static and would stay at zero for whatever runs next.
  engine::Time::setTimeScale(1.0f);
}

}  // namespace

namespace {

TEST_F(Schemes, TheTerrainTheFogAndTheSkyTakeTheSchemesColourAndTheTerrainKeepsUnderTheCamera) {
  for (int level : {0, 3}) {
    SCOPED_TRACE(level);
    // A new world for each level, since a MainCamera left from the first round could be taken for
    // the current one.
    world = std::make_unique<engine::World>();
    AtLevel(level);
    LevelManager::Instance()->Init();
    auto* mgr = EnvironmentManager::Instance();
    mgr->Refresh();
    const Color want = mgr->CurrentColor();

    auto* camObj = engine::GameObject::Create("Main Camera");
    camObj->setTag("MainCamera");
    auto* camera = camObj->AddComponent<engine::Camera>();
    camObj->transform()->setPosition({2.0f, 22.5f, -8.0f});
    // The terrain's template colour may be shared: painting it must not repaint the others.
    auto shared = std::make_shared<engine::Material>();
    auto* other = engine::GameObject::Create("Other")->AddComponent<engine::MeshRenderer>();
    other->setSharedMaterial(shared);
    auto* ground = engine::GameObject::Create("Terrain");
    auto* r = ground->AddComponent<engine::MeshRenderer>();
    r->setSharedMaterial(shared);
    ground->AddComponent<Terrain>();
    // The terrain needs a frame to start, and it paints itself, the fog and the sky by then.
    Frames(1);

    ExpectColor(r->sharedMaterial()->color(), want, "terrain");
    ExpectColor(engine::RenderSettings::fogColor, want, "fog");
    ExpectColor(camera->backgroundColor(), want, "sky");
    ExpectColor(other->sharedMaterial()->color(), Color::white(), "the shared material");
    // The camera already stands at the first spot. The second is far away, so a terrain placed
    // just once at the start would fail there.
    for (Vector3 at : {Vector3(2.0f, 22.5f, -8.0f), Vector3(-30.0f, 15.0f, 420.0f)}) {
      camObj->transform()->setPosition(at);
      Frames(1);
      const Vector3 p = ground->transform()->position();
      EXPECT_FLOAT_EQ(p.x, at.x);
      EXPECT_FLOAT_EQ(p.z, at.z);
      // The limit moves with the camera: the ground must lie below -7.5 for a height of 22.5, and
      // below -15 for a height of 15.
      EXPECT_LT(p.y, at.y - 30.0f) << "below any chasm the camera looks into";
    }
  }
}

}  // namespace
