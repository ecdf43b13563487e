// Particle systems without drawing: emission, lifetime, stopping, seeds and colours.

#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Color;
using engine::ParticleSystem;

// Systems built here emit nothing until a test starts them, so each particle count follows from
// the numbers that the test sets.
class ParticleTest : public testing_support::SceneTest {
 protected:
  ParticleSystem* Make(int burst, float lifetime = 1.0f, bool loop = false) {
    auto* go = engine::GameObject::Create("Effect");
    auto* ps = go->AddComponent<ParticleSystem>();
    // The new component sits on an active object and may already have started by its play-on-awake
    // setting, so it is stopped and emptied before its settings change.
    ps->Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->main.playOnAwake = false;
    ps->main.loop = loop;
    ps->main.duration = 0.5f;
    ps->main.startLifetime = {lifetime};
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, burst}};
    return ps;
  }
};

TEST_F(ParticleTest, OneShotBurstPlaysUntilItsLastParticleDies) {
  ParticleSystem* ps = Make(30, 1.0f);
  EXPECT_TRUE(ps->isStopped());
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 30);
  Frames(45);  // 0.75 s: emission over, particles alive
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 30);
  Frames(20);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());
}

// Between Stop and the death of the last particle the system is neither playing nor stopped. The
// second Stop, with clearing, ends that state at once.
TEST_F(ParticleTest, StopEndsPlayingAtOnceAndEmissionWithIt) {
  ParticleSystem* ps = Make(10, 1.0f, true);
  ps->emission.rateOverTime = 100.0f;
  ps->Play();
  Frames(6);
  int alive = ps->particleCount();
  ASSERT_GT(alive, 10);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isStopped()) << "particles still alive";
  Frames(6);
  EXPECT_LE(ps->particleCount(), alive) << "no new particles after Stop";
  ps->Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, EmitWorksWithoutPlayingAndRespectsTheCap) {
  ParticleSystem* ps = Make(0);
  ps->main.maxParticles = 25;
  ps->Emit(10);
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_FALSE(ps->isPlaying());
  // The cap cuts the request short instead of refusing it: 15 of the 100 fit beside the 10 already
  // there.
  ps->Emit(100);
  EXPECT_EQ(ps->particleCount(), 25);
}

TEST_F(ParticleTest, LoopingRepeatsBurstsAndRateEmits) {
  ParticleSystem* ps = Make(5, 10.0f, true);
  ps->emission.rateOverTime = 20.0f;
  ps->Play();
  // A lifetime of 10 s keeps everything emitted alive, so the count is the sum of all emission: 3
  // bursts of 5, and 20 per second for 1.25 s.
  ps->Simulate(1.25f);  // bursts at 0, 0.5, 1.0 and 25 by rate
  EXPECT_EQ(ps->particleCount(), 15 + 25);
}

TEST_F(ParticleTest, SameSeedSameParticles) {
  auto positions = [&](uint32_t seed) {
    ParticleSystem* ps = Make(20);
    // The seed is set before Play so that the burst already draws from it. Each call builds a new
    // system, so equal results cannot come from shared state.
    ps->setRandomSeed(seed);
    ps->Play();
    ps->Simulate(0.1f);
    std::vector<engine::Vector3> out;
    for (auto& p : ps->particles()) out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(positions(4), positions(4));
  EXPECT_NE(positions(4), positions(5));
}

TEST_F(ParticleTest, ShapeRadiusBoundsTheStartPositions) {
  for (float radius : {1.0f, 4.5f}) {
    ParticleSystem* ps = Make(200);
    // With no speed and no time simulated, the positions read below are the start positions
    // themselves.
    ps->main.startSpeed = {0.0f};
    ps->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
    ps->shape.radius = radius;
    ps->Emit(200);
    float farthest = 0.0f;
    for (auto& p : ps->particles()) farthest = std::max(farthest, glm::length(p.position));
    EXPECT_LE(farthest, radius + 1e-4f);
    // The lower bound shows that the radius is really used: at 4.5 some particle must lie beyond
    // 3.6, which a sphere stuck at radius 1 could not give.
    EXPECT_GT(farthest, radius * 0.8f);
  }
}

TEST_F(ParticleTest, StartColourModes) {
  ParticleSystem* ps = Make(0);
  ps->main.duration = 1.0f;
  ps->main.startColor = engine::MinMaxGradient(engine::Gradient(Color(1, 0, 0), Color(0, 0, 1)));
  ps->emission.rateOverTime = 10.0f;
  ps->Play();
  // 57 frames are 0.95 s, just short of both the duration and the 1 s lifetime, so the first
  // particle is still alive and the last was emitted near the gradient's end.
  Frames(57);
  ASSERT_GE(ps->particleCount(), 9);
  const auto& first = ps->particles().front();
  const auto& last = ps->particles().back();
  EXPECT_GT(first.color.r, 0.7f) << "early particles take the start of the gradient";
  EXPECT_GT(last.color.b, 0.7f) << "late ones its end";

  ParticleSystem* two = Make(0);
  two->main.startColor = engine::MinMaxGradient(Color(1, 1, 0), Color(0, 1, 1));
  two->Emit(50);
  for (auto& p : two->particles()) {
    EXPECT_NEAR(p.color.g, 1.0f, 1e-5f);
    // One blend factor t for all channels gives red 1 - t and blue t, which add up to 1. Separate
    // factors for each channel would break the sum.
    EXPECT_NEAR(p.color.r + p.color.b, 1.0f, 1e-5f) << "between the two colours";
  }
}

TEST_F(ParticleTest, PlayOnAwakeFollowsActivation) {
  auto* go = engine::GameObject::Create("Smoke");
  // Adding the component to an inactive object holds back its start, which leaves time to set the
  // burst before SetActive(true) plays it.
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->emission.bursts = {{0.0f, 3}};
  go->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  Frames(1);
  EXPECT_GT(ps->particleCount(), 0);
  go->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

}  // namespace
