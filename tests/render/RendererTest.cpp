// What the renderer draws, checked by probing pixels, and how many draws it takes.

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/core/LayerMask.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/gl/Gfx.h"
#include "tests/render/RenderFixture.h"
#include "tests/storage/TempDir.h"

namespace render_test {
namespace {

using engine::Color;
using engine::Vector3;

// Alpha is not compared. The default tolerance of 0.03 allows about 7 steps of 255 in each
// channel.
void ExpectColor(const Color& actual, const Color& expected, const char* where, float tolerance = 0.03f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

/// A white spot lamp 4 above the origin, pointing down: 40 degrees wide, reaching 10.
void MakeLampAbove(float intensity) {
  auto* go = engine::GameObject::Create("Spot");
  go->transform()->setPosition({0, 4, 0});
  go->transform()->setEulerAngles({90, 0, 0});
  auto* spot = go->AddComponent<engine::Light>();
  spot->setType(engine::LightType::Spot);
  // The angle is the full width of the cone, so on a floor 4 below the lit circle has a radius of
  // 4 * tan(20°), about 1.46.
  spot->setSpotAngle(40);
  spot->setRange(10);
  spot->setIntensity(intensity);
}

// Counts draws to pin down what splits a batch. The 200 cubes use three materials that differ in
// colour alone, and still go out in one draw.
TEST_F(RenderTest, IdenticalMeshesBatchWhateverTheirColours) {
  MakeCamera({0, 20, -30}, {30, 0, 0});
  MakeSun({50, -30, 0});
  std::shared_ptr<engine::Material> looks[] = {Colored({1, 0, 0}), Colored({0, 1, 0}), Colored({0, 0, 1})};
  for (int i = 0; i < 200; ++i) MakeBox({(i % 20) * 1.5f - 15.0f, 0.0f, (i / 20) * 1.5f}, looks[i % 3]);
  Render();
  EXPECT_EQ(renderer().drawCalls(), 1);

  // The sphere reuses an existing material and the next box reuses the cube mesh, so each adds one
  // difference to the scene: 1 + 1 + 1 = 3 draws.
  MakeBox({0, 2, 0}, looks[0], engine::PrimitiveType::Sphere);
  auto textured = Colored({1, 1, 1});
  textured->setMainTexture(std::make_shared<engine::Texture2D>(2, 2));
  MakeBox({2, 2, 0}, textured);
  Render();
  EXPECT_EQ(renderer().drawCalls(), 3) << "a new mesh and a new texture each need their own draw";

  // Out of view: not drawn at all.
  auto* behind = MakeBox({0, 20, -60}, Colored({1, 1, 1}), engine::PrimitiveType::Cylinder);
  Render();
  EXPECT_EQ(renderer().drawCalls(), 3);
  // Moved into view, the cylinder costs a fourth draw. This shows that the count stayed at 3
  // before because it was culled, not because it joined a batch.
  behind->transform()->setPosition({0, 0, 5});
  Render();
  EXPECT_EQ(renderer().drawCalls(), 4);
}

TEST_F(RenderTest, CullingMaskHidesLayers) {
  auto* cam = MakeCamera({0, 0, -3}, {0, 0, 0});
  auto* box = MakeBox({0, 0, 0}, Colored({1, 1, 1}, "Unlit"));
  const int layer = 9;
  box->setLayer(layer);
  // Everything but bit 9 is left in the mask, so the centre pixel shows the camera's black
  // background through the place where the box stands.
  cam->setCullingMask(engine::LayerMask::Everything & ~engine::LayerMask::Bit(layer));
  ExpectColor(Render().At(48, 48), {0, 0, 0}, "hidden layer");
  cam->setCullingMask(engine::LayerMask::Bit(layer));
  ExpectColor(Render().At(48, 48), {1, 1, 1}, "shown layer");
}

// The overlay camera is created first but has the higher depth, so drawing in order of creation
// would let the blue clear wipe out its box.
TEST_F(RenderTest, CamerasDrawInDepthOrderAndDepthOnlyKeepsColour) {
  auto* overlay = MakeCamera({0, 0, -3}, {0, 0, 0});
  overlay->setDepth(1);
  overlay->setClearFlags(engine::CameraClearFlags::Depth);
  overlay->setCullingMask(engine::LayerMask::Bit(10));
  auto* back = MakeCamera({0, 0, -3}, {0, 0, 0});
  back->setBackgroundColor({0, 0, 1});
  // Nothing stands on layer 0, so this camera adds its blue background and no objects. The green
  // box can come from the overlay alone.
  back->setCullingMask(engine::LayerMask::Bit(0));
  auto* box = MakeBox({0, 0, 0}, Colored({0, 1, 0}, "Unlit"));
  box->setLayer(10);
  Pixels px = Render();
  ExpectColor(px.At(48, 48), {0, 1, 0}, "overlay camera's box");
  ExpectColor(px.At(2, 2), {0, 0, 1}, "background of the lower camera survives a depth-only clear");
}

TEST_F(RenderTest, RenderTextureFeedsAMaterial) {
  auto rt = std::make_shared<engine::RenderTexture>(16, 16);
  auto* mirror = MakeCamera({0, 0, -3}, {0, 0, 0});
  mirror->setTargetTexture(rt);
  // By depth alone this camera would come after the one that shows its texture, and the quad would
  // then sample a texture not yet drawn.
  mirror->setDepth(5);  // still drawn before the screen cameras
  mirror->setBackgroundColor({1, 0.5f, 0});
  // An empty mask draws no objects, which leaves the whole texture in the background colour, so
  // any point of the quad can be probed.
  mirror->setCullingMask(0);
  auto* cam = MakeCamera({0, 0, -3}, {0, 0, 0});
  cam->setCullingMask(engine::LayerMask::Bit(0));
  auto screenMat = std::make_shared<engine::Material>("Unlit");
  screenMat->setMainTexture(rt);
  MakeBox({0, 0, 0}, screenMat, engine::PrimitiveType::Quad);
  ExpectColor(Render().At(48, 48), {1, 0.5f, 0}, "quad shows the render texture");
  auto px = rt->ReadPixels();
  ASSERT_EQ(px.size(), 16u * 16u * 4u);
  EXPECT_EQ(px[0], 255);
}

// The camera looks straight down from 10 with a 90 degree view, so the picture spans 20 units of
// floor, 4.8 pixels to a unit. Pixel (5, 5) is nearly 9 units from the middle on each axis, far
// outside the lit circle of about 1.46.
TEST_F(RenderTest, SpotLightLightsOnlyItsCone) {
  // Without ambient light the lamp is the only source, so a dark pixel means that the lamp does
  // not reach it.
  engine::RenderSettings::ambientLight = {0, 0, 0, 1};
  MakeCamera({0, 10, 0}, {90, 0, 0}, 90.0f);
  MakeBox({0, 0, 0}, Colored({1, 1, 1}), engine::PrimitiveType::Plane)->transform()->setLocalScale({3, 1, 3});
  MakeLampAbove(2.0f);
  Pixels px = Render();
  EXPECT_GT(px.At(48, 48).r, 0.5f) << "under the lamp";
  EXPECT_LT(px.At(5, 5).r, 0.02f) << "outside the cone";
}

// Light under a lamp 4 above a white floor, range 10, intensity 0.5: the falloff (1 - 16/100)^2 =
// 0.7056 times 0.5 gives 0.3528; seen from 10 above through fog from 5 to 15, half of it and half
// of the fog's colour reach the eye. Surfaces within the lamp's reach are drawn a second time,
// only inside the lamp's box on screen, and a box standing in its light is lit on top only.
TEST_F(RenderTest, SpotLightAddsItsHandWorkedLightThroughTheFog) {
  engine::RenderSettings::ambientLight = {0, 0, 0, 1};
  engine::RenderSettings::fog = true;
  engine::RenderSettings::fogColor = {0.2f, 0.4f, 0.6f, 1};
  engine::RenderSettings::fogStartDistance = 5;
  engine::RenderSettings::fogEndDistance = 15;
  MakeCamera({0, 10, 0}, {90, 0, 0}, 90.0f);
  MakeBox({0, 0, 0}, Colored({1, 1, 1}), engine::PrimitiveType::Plane)->transform()->setLocalScale({3, 1, 3});
  auto* far = MakeBox({-8, 0.5f, 8}, Colored({1, 1, 1}));  // lit by nothing but the fog
  MakeLampAbove(0.5f);
  Pixels px = Render();
  // The fog's colour must enter once, with the plain draw. If the lamp's second draw added it
  // again, red would read 0.3764 instead of 0.2764.
  ExpectColor(px.At(48, 48), {0.1f + 0.1764f, 0.2f + 0.1764f, 0.3f + 0.1764f}, "under the lamp", 0.015f);
  ExpectColor(px.At(5, 5), {0.1f, 0.2f, 0.3f}, "outside the cone: only the fog", 0.015f);
  EXPECT_EQ(renderer().drawCalls(), 3) << "the floor plainly, the far box, the floor again for the lamp";
  // Nearer to the eye the fog takes less: at 9 it lets (15 - 9) / 10 = 0.6 of the light through
  // and adds 0.4 of its own colour, such as 0.4 * 0.2 = 0.08 in red.
  far->transform()->setPosition({0, 0.5f, 0});  // now in the light, and hiding the floor's middle
  px = Render();
  // Its top, 3 below the lamp and 9 from the eye: 0.5 (1 - 9/100)^2 = 0.41405 through fog at 0.6,
  // once: the floor it hides adds nothing.
  ExpectColor(px.At(48, 48), {0.08f + 0.2484f, 0.16f + 0.2484f, 0.24f + 0.2484f}, "the box's top", 0.015f);
}

// The shipped play scene keeps its fog in the scene: on, and ending past where it begins even
// when the data says otherwise.
TEST_F(RenderTest, SceneLightingSwitchesTheFogOn) {
  auto* look = engine::GameObject::Create("Look")->AddComponent<engine::SceneLighting>();
  look->fog = true;
  look->fogStartDistance = 22;
  // The end lies before the start on purpose. Apply must raise it to the start, 22, rather than
  // pass on a reversed range.
  look->fogEndDistance = 10;
  look->Apply();
  EXPECT_TRUE(engine::RenderSettings::fog);
  EXPECT_EQ(engine::RenderSettings::fogStartDistance, 22.0f);
  EXPECT_EQ(engine::RenderSettings::fogEndDistance, 22.0f);

  std::ifstream file(engine::Paths::AssetsDir() / "Scenes/Main.scene.json");
  // The last argument turns off exceptions while parsing, so malformed text gives a discarded
  // value instead of a throw from this call.
  const auto scene = nlohmann::json::parse(file, nullptr, false);
  int found = 0;
  for (const auto& object : scene["objects"])
    for (const auto& c : object.value("components", nlohmann::json::array()))
      if (c.value("type", "") == "SceneLighting") {
        ++found;
        EXPECT_TRUE(c.value("fog", false)) << "the far road melts into the scheme's colour";
        // Missing fields both fall back to 0 and fail the strict comparison, so the scene has to
        // state its own range and cannot lean on the correction in Apply.
        EXPECT_LT(c.value("fogStartDistance", 0.0f), c.value("fogEndDistance", 0.0f));
      }
  // Exactly one is wanted: with none the checks above would never run, and two would write to the
  // same global settings.
  EXPECT_EQ(found, 1);
}

// Fog applies to unlit materials as well. The background stays black, so the fog's colour at the
// second probe proves that the far box was drawn there and not left out.
TEST_F(RenderTest, FogMeltsFarObjectsIntoTheFogColour) {
  engine::RenderSettings::fog = true;
  engine::RenderSettings::fogColor = {0.8f, 0.6f, 0.4f, 1};
  engine::RenderSettings::fogStartDistance = 5;
  engine::RenderSettings::fogEndDistance = 20;
  MakeCamera({0, 0, 0}, {0, 0, 0});
  MakeBox({-1, 0, 3}, Colored({0, 0, 1}, "Unlit"));
  MakeBox({1, 0, 40}, Colored({0, 0, 1}, "Unlit"))->transform()->setLocalScale({10, 10, 1});
  Pixels px = Render();
  ExpectColor(px.At(20, 48), {0, 0, 1}, "near box before the fog starts");
  ExpectColor(px.At(56, 48), {0.8f, 0.6f, 0.4f}, "far box beyond the fog's end");
}

TEST_F(RenderTest, OwnMaterialCopiesChangeOneObject) {
  MakeCamera({0, 0, -5}, {0, 0, 0});
  auto shared = Colored({1, 0, 0}, "Unlit");
  auto* left = MakeBox({-1, 0, 0}, shared);
  auto* right = MakeBox({1, 0, 0}, shared);
  auto* r = left->GetComponent<engine::MeshRenderer>();
  // Asking for material() gives this renderer a copy of its own, and the colour goes into that
  // copy. The shared material and the right box, which still points to it, stay red.
  r->material()->setColor({0, 0, 1});
  EXPECT_NE(r->sharedMaterial(), shared);
  EXPECT_EQ(shared->color(), Color(1, 0, 0));
  EXPECT_EQ(right->GetComponent<engine::MeshRenderer>()->sharedMaterial(), shared);
  Pixels px = Render();
  ExpectColor(px.At(35, 48), {0, 0, 1}, "left box has its own colour");
  ExpectColor(px.At(61, 48), {1, 0, 0}, "right box keeps the shared one");

  // Several slots: the second sub-mesh takes the second material.
  auto mesh = std::make_shared<engine::MeshData>(*engine::Primitives::Get(engine::PrimitiveType::Quad));
  // The quad's six indices are split into two sub-meshes of one triangle each. This is done on a
  // copy of the mesh, because the one from Primitives is handed out to other objects too.
  auto tris = mesh->triangles(0);
  mesh->SetTriangles({tris[0], tris[1], tris[2]}, 0);
  mesh->SetTriangles({tris[3], tris[4], tris[5]}, 1);
  right->GetComponent<engine::MeshFilter>()->setMesh(mesh);
  right->GetComponent<engine::MeshRenderer>()->setSharedMaterials({Colored({1, 1, 0}, "Unlit"), Colored({0, 1, 1}, "Unlit")});
  // The larger quad makes room for a probe in each triangle. Its centre falls near (65, 48), and
  // the two probes lie on opposite sides of the diagonal through it.
  right->transform()->setLocalScale({1.8f, 1.8f, 1});
  px = Render();
  ExpectColor(px.At(53, 56), {1, 1, 0}, "first triangle, first material");
  ExpectColor(px.At(69, 40), {0, 1, 1}, "second triangle, second material");
}

// A renderer that already owns its material must pass on a separate copy with the same colour. If
// both held one material, recolouring the copy would recolour the original.
TEST_F(RenderTest, CopiedRendererDoesNotShareItsOwnMaterial) {
  auto* box = MakeBox({0, 0, 0}, Colored({1, 0, 0}));
  auto* r = box->GetComponent<engine::MeshRenderer>();
  r->material()->setColor({0, 1, 0});
  engine::GameObject* copy = engine::Object::Instantiate(box);
  auto* r2 = copy->GetComponent<engine::MeshRenderer>();
  EXPECT_NE(r2->sharedMaterial(), r->sharedMaterial());
  EXPECT_EQ(r2->sharedMaterial()->color(), Color(0, 1, 0));
}

TEST_F(RenderTest, TrailDrawsWhereTheObjectWent) {
  MakeCamera({0, 10, 0}, {90, 0, 0}, 90.0f);
  auto* car = engine::GameObject::Create("Car");
  car->transform()->setPosition({-8, 0, 0});
  car->transform()->setEulerAngles({90, 0, 0});  // forward points down: the trail lies on the ground
  auto* trail = car->AddComponent<engine::TrailRenderer>();
  trail->setAlignment(engine::LineAlignment::TransformZ);
  trail->setStartWidth(1.0f);
  trail->setEndWidth(1.0f);
  auto mat = std::make_shared<engine::Material>("Unlit/Transparent");
  trail->setSharedMaterial(mat);
  // One frame after each step lets the trail record the path from x = -8 to -1. At 4.8 pixels to a
  // unit, pixel 30 looks at about x = -3.65, which the object has already passed.
  for (int i = 0; i < 8; ++i) {
    car->transform()->setPosition({-8.0f + i, 0, 0});
    Frames(1);
  }
  Pixels px = Render();
  ExpectColor(px.At(30, 48), {1, 1, 1}, "on the trail");
  ExpectColor(px.At(30, 70), {0, 0, 0}, "beside the trail");
  trail->Clear();
  // Clear drops the points recorded so far, and switching off emission keeps new ones from being
  // added before the next picture.
  trail->setEmitting(false);
  ExpectColor(Render().At(30, 48), {0, 0, 0}, "cleared");
}

TEST_F(RenderTest, ScreenshotWritesAPngOfTheRequestedSize) {
  MakeCamera({0, 0, -3}, {0, 0, 0});
  MakeBox({0, 0, 0}, Colored({1, 1, 1}, "Unlit"));
  const std::string file = ::testing::TempDir() + "shot.png";
  // The size differs from the 96 by 96 screen, so the file shows that the arguments decide the
  // picture's size.
  ASSERT_TRUE(renderer().Screenshot(file, 54, 96));
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  ASSERT_TRUE(engine::ReadPng(file, w, h, px));
  EXPECT_EQ(w, 54);
  EXPECT_EQ(h, 96);
  engine::LogCapture log;
  EXPECT_FALSE(renderer().Screenshot("/nonexistent/dir/shot.png", 8, 8));
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "/nonexistent/dir/shot.png: cannot write the PNG ("));
}

// Bad data must give a null texture and an error that carries the name passed in, since bytes from
// memory have no path of their own to report.
TEST_F(RenderTest, BrokenPngIsReportedAndGivesNoTexture) {
  engine::LogCapture log;
  const uint8_t junk[] = {1, 2, 3, 4};
  EXPECT_EQ(engine::Texture2D::LoadFromMemory(junk, sizeof junk, "junk.png"), nullptr);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "junk.png: cannot read the image"));
  EXPECT_EQ(engine::Texture2D::LoadFromFile("/nonexistent.png"), nullptr);
}

TEST_F(RenderTest, ATextureThatFailedIsReportedOnceNotEachTimeItIsAskedFor) {
  const std::filesystem::path previous = engine::Paths::AssetsDir();
  storage_testing::TempDir assets;
  std::filesystem::create_directories(assets / "Sprites");
  storage_testing::WriteBytes(assets / "Sprites" / "broken.png", "not a PNG");
  engine::Paths::SetAssetsDir(assets.path());
  // The cache is emptied after the switch of folder, so that nothing loaded earlier can answer for
  // the names asked for below.
  engine::Assets::Clear();
  {
    engine::LogCapture log;
    for (int i = 0; i < 50; ++i) {
      EXPECT_EQ(engine::Sprite::Load("Sprites/broken"), nullptr);
      EXPECT_EQ(engine::Texture2D::Load("Sprites/missing"), nullptr);
    }
    // 100 requests give two errors, one for the unreadable file and one for the missing file, so a
    // failure has to be remembered just as a success is.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "broken.png"));
    EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "Sprites/missing"));
  }
  // The assets folder and the cache are shared by the whole process. Both are put back so that
  // later tests neither look in the temporary folder nor meet the remembered failures.
  engine::Paths::SetAssetsDir(previous);
  engine::Assets::Clear();
}

// Stands apart from RenderTest because it needs a GLES context of its own. The display is declared
// before the world, so the world is destroyed first, while the context still exists.
TEST(GlesDisplayTest, ShadersCompileAndDrawInAGles3Context) {
  auto display = engine::Display::Create({.offscreen = true, .width = 16, .height = 16, .gles = true});
  ASSERT_NE(display, nullptr) << "no GLES 3.0 context, or the shaders do not compile as GLES";
  EXPECT_TRUE(display->gles());
  engine::Screen::SetSize(16, 16);
  engine::World world;
  auto* cam = engine::GameObject::Create("Cam");
  cam->transform()->setPosition({0, 0, -3});
  cam->AddComponent<engine::Camera>()->setBackgroundColor({0, 0, 0, 1});
  auto* box = engine::GameObject::Create("Box");
  box->AddComponent<engine::MeshFilter>()->setSharedMesh(engine::Primitives::Get(engine::PrimitiveType::Cube));
  box->AddComponent<engine::MeshRenderer>()->setSharedMaterial(std::make_shared<engine::Material>("Unlit"));
  auto px = world.system<engine::RenderSystem>().RenderPixels(16, 16);
  ASSERT_EQ(px.size(), 16u * 16u * 4u);
  // The index picks the red byte of pixel (8, 8) in a picture 16 wide: (8 * 16 + 8) * 4 = 544.
  EXPECT_EQ(px[(8 * 16 + 8) * 4], 255) << "the white box in the middle";
  EXPECT_EQ(px[0], 0) << "the black background in the corner";
}

}  // namespace
}  // namespace render_test

namespace render_test {
namespace {

// A screenshot asked for at a frame shows that frame as it was drawn, also when the frame ends by
// loading another scene (which a picture taken after the frame would show instead, unbuilt).
TEST_F(RenderTest, AScreenshotAtRenderShowsTheFrameDrawnBeforeASceneLoad) {
  // The new scene holds nothing but a camera with a green background, so a picture of it cannot be
  // mistaken for the white box of the old one.
  world->SetSceneBuilder([this](engine::World&, const std::string&) {
    MakeCamera({0, 0, -3}, {0, 0, 0})->setBackgroundColor({0.0f, 1.0f, 0.0f, 1.0f});
    return true;
  });
  MakeCamera({0, 0, -3}, {0, 0, 0});
  MakeBox({0, 0, 0}, Colored({1, 1, 1}, "Unlit"));
  const std::string drawn = testing::TempDir() + "render-at-render.png";
  const std::string after = testing::TempDir() + "render-after-frame.png";
  renderer().ScreenshotAtRender(drawn, 32, 32);
  // Both requests wait for the next frame, which draws the old scene for the picture and then
  // loads the new one. That is why the two files differ after a single frame.
  world->LoadScene("Next");
  Frames(1);
  EXPECT_EQ(renderer().TakeFailedScreenshots(), 0);
  ASSERT_TRUE(renderer().Screenshot(after, 32, 32));
  auto centre = [](const std::string& file) {
    auto tex = engine::Texture2D::LoadFromFile(file);
    // A file that cannot be loaded reads as clear, which matches neither expected colour, so the
    // test fails without using a null texture.
    return tex ? tex->GetPixel(16, 16) : engine::Color::clear();
  };
  EXPECT_EQ(centre(drawn), engine::Color(1, 1, 1, 1)) << "the box, as the frame drew it";
  EXPECT_EQ(centre(after), engine::Color(0, 1, 0, 1)) << "after the frame only the new scene is left";

  // A screenshot that cannot be written is counted once.
  renderer().ScreenshotAtRender(testing::TempDir() + "no-such-folder/x.png", 32, 32);
  Frames(1);
  EXPECT_EQ(renderer().TakeFailedScreenshots(), 1);
  // Taking the count also resets it, so the same failure is not reported twice.
  EXPECT_EQ(renderer().TakeFailedScreenshots(), 0);
}

}  // namespace
}  // namespace render_test
