/*
 * Plays a praise effect near a car and checks, frame by frame, how its phrase pops up, follows,
 * fades and ends. The fixture builds the camera, the car and the effect with its tracker,
 * particles and phrase; each test then starts it with PlayEffect and steps the scene with Frames.
 * Sixty frames make one second, so each timed check depends on the running total of frames since
 * PlayEffect.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/camera/TargetTracker.h"
#include "game/scoring/PraiseEffect.h"
#include "game/stage/scenery/Terrain.h"
#include "game/ui/TextParts.h"
#include "tests/support/SceneFixture.h"

namespace {

class Praise : public testing_support::SceneTest {
 protected:
  Praise() {
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform()->setRotation(engine::Quat::Euler(25.0f, 0.0f, 0.0f));
    car = engine::GameObject::Create("Car")->transform();

    auto* root = engine::GameObject::Create("Praise");
    root->AddComponent<engine::ParticleSystem>();
    auto* tracker = root->AddComponent<Korvane::TargetTracker>();
    tracker->UpdateTarget(car);
    tracker->UpdateTrackType(Korvane::TargetTracker::TrackType::DiffSync);
    tracker->UpdateBasePos({0.0f, 0.5f, 0.0f});
    tracker->isSyncDirection = false;
    auto* phrase = engine::GameObject::Create("Phrase");
    phrase->AddComponent<engine::ui::RectTransform>();
    phrase->AddComponent<engine::ui::Text>();
    phrase->AddComponent<Korvane::TextParts>();
    phrase->AddComponent<Billboard>();
    phrase->transform()->SetParent(root->transform(), false);
    // The effect goes on last, once the tracker, particles and phrase exist, because nothing here
    // hands it those parts: it has to pick them up from its own object and its child.
    effect = root->AddComponent<PraiseEffect>();
  }
  engine::ui::Text* Phrase() { return effect->phraseText->GetComponent<engine::ui::Text>(); }

  engine::Transform* car = nullptr;
  PraiseEffect* effect = nullptr;
};

TEST_F(Praise, PopsUpFacingTheCameraFollowsTheCarAndFadesAway) {
  ASSERT_TRUE(effect->targetTracker && effect->phraseText && effect->billboard && effect->particles);
  effect->PlayEffect({0.0f, 0.0f, 4.0f});
  EXPECT_EQ(effect->transform()->position(), engine::Vector3(0.0f, 0.0f, 4.0f));
  EXPECT_TRUE(effect->targetTracker->playTracking);
  EXPECT_TRUE(Phrase()->enabled());
  EXPECT_NEAR(effect->phraseText->transform()->localScale().x, 0.2f, 1e-4f);
  car->setPosition({0.0f, 0.0f, 10.0f});
  Frames(1);
  EXPECT_LT(engine::Quat::Angle(effect->phraseText->transform()->rotation(), engine::Quat::Euler(25.0f, 0.0f, 0.0f)),
            0.01f);
  Frames(42);  // 0.72 s: the pop has settled
  EXPECT_NEAR(effect->phraseText->transform()->localScale().x, 1.0f, 1e-3f);
  EXPECT_NEAR(Phrase()->color().a, 1.0f, 1e-4f);
  // The effect began at z 4 and the car now stands at z 10, so passing 8 means it has covered more
  // than 4 of the 6 units between them.
  EXPECT_GT(effect->transform()->position().z, 8.0f) << "it follows the car";
  Frames(36);  // 1.3 s: fading
  EXPECT_LT(Phrase()->color().a, 0.8f);
  EXPECT_FALSE(effect->billboard->IsBillboard());
}

// The pooled effect is made with no car to follow; it finds the playing car and rides ahead of it.
TEST_F(Praise, WithoutATargetItFindsThePlayersCarAndRidesAheadOfIt) {
  // Drops the car the fixture set. That car stays in the scene at the origin, so the check on
  // Target also shows that the effect did not simply take it back.
  effect->targetTracker->UpdateTarget(nullptr);
  engine::Transform* player = engine::GameObject::Create("Player")->transform();
  player->setPosition({2.0f, 0.0f, 30.0f});
  effect->PlayEffect({2.0f, 0.0f, 34.0f});
  EXPECT_EQ(effect->targetTracker->Target(), player);
  Frames(40);
  const engine::Vector3 at = effect->transform()->position() - player->position();
  EXPECT_NEAR(at.y, PraiseEffect::kFollowOffset.y, 0.05f);
  EXPECT_NEAR(at.z, PraiseEffect::kFollowOffset.z, 0.05f);
  EXPECT_GT(at.y, 1.0f) << "clear of the car's roof";
}

TEST_F(Praise, EndsWhenItsParticlesHaveFinished) {
  effect->PlayEffect({0.0f, 0.0f, 0.0f});
  Frames(2);
  EXPECT_TRUE(effect->gameObject()->activeSelf());
  // Clearing the live particles as well leaves the system finished at once, so the end shows
  // within two frames instead of after a full particle lifetime.
  effect->particles->Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);
  Frames(2);
  // Ending deactivates the object and does not destroy it, which is why its tracker and phrase can
  // still be read below.
  EXPECT_FALSE(effect->gameObject()->activeSelf());
  EXPECT_FALSE(effect->targetTracker->playTracking);
  EXPECT_FALSE(Phrase()->enabled());
}

}  // namespace
