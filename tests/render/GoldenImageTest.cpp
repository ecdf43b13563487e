// Small scenes compared with checked-in images.

#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/render/RenderFixture.h"

namespace render_test {
namespace {

using engine::Color;
using engine::Vector3;

TEST_F(RenderTest, LitBoxInFog) {
  engine::RenderSettings::fog = true;
  engine::RenderSettings::fogColor = {0.81f, 0.94f, 0.85f, 1.0f};
  engine::RenderSettings::fogStartDistance = 4.0f;
  engine::RenderSettings::fogEndDistance = 14.0f;
  auto* cam = MakeCamera({0.0f, 2.5f, -4.0f}, {30.0f, 0.0f, 0.0f});
  // The sky takes the fog's colour, so ground that fades out runs into it without a visible edge.
  // The box is about 4.7 from the camera, just past the fog's start at 4, and keeps nearly all its
  // own colour.
  cam->setBackgroundColor(engine::RenderSettings::fogColor);
  MakeSun({50.0f, -30.0f, 0.0f});
  MakeBox({0.0f, 0.0f, 0.0f}, Colored({0.9f, 0.2f, 0.15f}))->transform()->setEulerAngles({0.0f, 30.0f, 0.0f});
  auto* ground = MakeBox({0.0f, -0.5f, 10.0f}, Colored({0.55f, 0.82f, 0.49f}), engine::PrimitiveType::Plane);
  ground->transform()->setLocalScale({1.0f, 1.0f, 3.0f});
  ExpectMatchesGolden(Render(), "lit_box_fog");
}

TEST_F(RenderTest, TexturedQuad) {
  auto* cam = MakeCamera({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
  cam->setOrthographic(true);
  cam->setOrthographicSize(1.0f);
  auto tex = std::make_shared<engine::Texture2D>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, (x + y) % 2 ? Color(0.9f, 0.1f, 0.1f) : Color(1, 1, 1));
  tex->SetPixel(0, 0, {0.1f, 0.2f, 0.9f});  // marks the bottom-left corner
  // Point filtering keeps the texel edges hard; blending would smear the single blue texel that
  // shows whether the picture is flipped.
  tex->setFilterMode(engine::FilterMode::Point);
  // An unlit material needs no sun, so this scene has none.
  auto mat = std::make_shared<engine::Material>("Unlit");
  mat->setMainTexture(tex);
  MakeBox({0.0f, 0.0f, 0.0f}, mat, engine::PrimitiveType::Quad)->transform()->setLocalScale({1.6f, 1.6f, 1.0f});
  ExpectMatchesGolden(Render(), "textured_quad");
}

TEST_F(RenderTest, OrthographicSprites) {
  auto* cam = MakeCamera({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
  cam->setOrthographic(true);
  cam->setOrthographicSize(1.0f);
  cam->setBackgroundColor({0.2f, 0.2f, 0.25f});
  auto disk = std::make_shared<engine::Texture2D>(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // 7.5 is the middle of pixels 0 to 15. Pixel (1, 7) gives 42.5 and is inside; pixel (0, 7)
      // gives 56.5 and stays transparent, as do the corners.
      float dx = x - 7.5f, dy = y - 7.5f;
      disk->SetPixel(x, y, dx * dx + dy * dy < 56.0f ? Color(1.0f, 0.8f, 0.1f, 1.0f) : Color(1, 1, 1, 0));
    }
  disk->setFilterMode(engine::FilterMode::Point);
  auto* a = engine::GameObject::Create("Disk");
  a->transform()->setPosition({-0.8f, -0.8f, 0.0f});
  // 16 pixels at 10 per unit make 1.6 units. The pivot is the lower-left corner, so a position of
  // -0.8 centres the disk.
  a->AddComponent<engine::SpriteRenderer>()->setSprite(engine::Sprite::Create(disk, {0, 0, 16, 16}, {0, 0}, 10.0f));
  auto* b = engine::GameObject::Create("Veil");
  auto* veil = b->AddComponent<engine::SpriteRenderer>();
  veil->setSprite(engine::Sprite::Create(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f}, 1.0f));
  veil->setColor({0.2f, 0.4f, 1.0f, 0.5f});
  // Both sprites lie at depth 0, so the sorting order is what puts the half-transparent veil over
  // the disk.
  veil->setSortingOrder(1);
  b->transform()->setLocalScale({0.8f, 0.8f, 1.0f});
  ExpectMatchesGolden(Render(), "ortho_sprites");
}

TEST_F(RenderTest, ParticlesAtFixedSeed) {
  MakeCamera({0.0f, 1.0f, -5.0f}, {10.0f, 0.0f, 0.0f});
  MakeSun({50.0f, -30.0f, 0.0f});
  auto* go = engine::GameObject::Create("Burst");
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  // Off, so that nothing is emitted before the settings and the seed below are in place.
  ps->main.playOnAwake = false;
  ps->main.loop = false;
  ps->main.duration = 1.0f;
  ps->main.startLifetime = {2.0f};
  ps->main.startSpeed = {1.0f, 2.5f};
  ps->main.startSize = {0.15f, 0.3f};
  ps->main.startColor = engine::MinMaxGradient(Color(1.0f, 0.3f, 0.2f), Color(1.0f, 0.9f, 0.2f));
  // With no steady rate the burst at time 0 is the sole source, so the count is exactly 40. A
  // lifetime of 2 s keeps all of them alive at 0.4 s.
  ps->emission.rateOverTime = 0.0f;
  ps->emission.bursts = {{0.0f, 40}};
  ps->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
  ps->shape.radius = 0.5f;
  // Speed, size and colour are drawn from ranges; a fixed seed makes them repeat, without which no
  // stored image could match.
  ps->setRandomSeed(7);
  auto* go2 = engine::GameObject::Create("Confetti");
  go2->transform()->setPosition({0.0f, -1.0f, 1.0f});
  auto* confetti = go2->AddComponent<engine::ParticleSystem>();
  confetti->main.playOnAwake = false;
  confetti->renderer.renderMode = engine::ParticleSystemRenderMode::Mesh;
  confetti->main.startSize = {0.2f};
  confetti->main.startRotation = {0.0f, 180.0f};
  confetti->main.startColor = engine::MinMaxGradient(Color(0.2f, 0.5f, 1.0f), Color(0.2f, 1.0f, 0.5f));
  confetti->emission.rateOverTime = 0.0f;
  confetti->emission.bursts = {{0.0f, 12}};
  confetti->setRandomSeed(3);
  ps->Play();
  confetti->Play();
  // Both systems advance by a set time instead of by frames, so the picture does not depend on
  // frame timing.
  ps->Simulate(0.4f);
  confetti->Simulate(0.4f);
  ASSERT_EQ(ps->particleCount(), 40);
  ExpectMatchesGolden(Render(), "particles_seed7");
  // The 52 particles take two draws, so each system must be drawn as one batch and not particle by
  // particle.
  EXPECT_EQ(renderer().drawCalls(), 2) << "one draw per particle kind";
}

}  // namespace
}  // namespace render_test
