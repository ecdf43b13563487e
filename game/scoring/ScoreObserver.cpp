/*
 * Turns score notifications into pooled texts that hold, shrink and go back to the pool. Awake
 * builds the pool, Place takes a text from it and sets it above the point, and Display fills and
 * animates it. Near-miss texts also get a slot with their offset from the camera, which LateUpdate
 * uses to carry them along; switching a text off ends its animation cycle and marks its slot as
 * free. If the pool or a text cannot be had, the increment is not shown.
 */
#include "game/scoring/ScoreObserver.h"

#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/presentation/EnvironmentManager.h"
#include "game/scoring/ScoreManager.h"
#include "game/stage/Spawner.h"
#include "game/ui/TextParts.h"

namespace Korvane {

CROSSWAY_REGISTER_COMPONENT(ScoreObserver);

void ScoreObserver::Awake() {
  if (addScoreTextSpawner) return;
  const engine::GameObject* holder = engine::Assets::LoadTemplate(kSpawnerPath);
  if (!holder) return;  // the asset layer has logged it; increments still count, only unseen
  engine::GameObject* made = engine::Object::Instantiate(holder);
  made->transform()->setLocalScale(engine::V3::one);
  addScoreTextSpawner = made->GetComponent<Spawner>();
  if (!addScoreTextSpawner) {
    engine::Log::Error(std::string(kSpawnerPath) + ": no Spawner on the floating text pool");
    return;
  }
  // Place asks the spawner for its template before each spawn, so a text template that failed to
  // load leads to no popup.
  addScoreTextSpawner->Init(SpawnerType::Null, engine::Assets::LoadTemplate(kTextPath));
}

ScoreObserver::Popup ScoreObserver::Place(const engine::Vector3& worldPos) {
  if (!addScoreTextSpawner || !addScoreTextSpawner->Template()) return {};
  engine::Transform* t = addScoreTextSpawner->Spawn();
  if (!t) return {};
  auto* text = t->gameObject()->GetComponentInChildren<BaseTextParts>(true);
  if (!text) {
    // The object is switched off again, so a spawned item without a text part does not stay
    // visible in the scene.
    t->gameObject()->SetActive(false);
    return {};
  }
  t->setPosition(worldPos + engine::Vector3(0.0f, 1.0f, 0.0f));
  if (auto* cam = engine::Camera::main()) {
    t->setRotation(cam->transform()->rotation());
    // Drawn with the scene's camera, so the windows and adverts stay on top of the texts.
    if (auto* canvas = t->gameObject()->GetComponentInChildren<engine::ui::Canvas>(true)) {
      canvas->renderMode = engine::ui::RenderMode::ScreenSpaceCamera;
      canvas->worldCamera = cam;
    }
  }
  return {t, text};
}

// The parameter carries only the position; the amount comes from the score manager. An increment
// of 0, or a parameter of another type, shows nothing.
void ScoreObserver::Notify(const std::any& param) {
  const ScoreManager* score = ScoreManager::Peek();
  const auto* pos = std::any_cast<engine::Vector3>(&param);
  if (!score || !pos || score->AdditionalScore == 0) return;
  if (Popup popup = Place(*pos); popup.text)
    Display(popup, "+" + std::to_string(score->AdditionalScore), kPlainHold, kPlainShrink);
}

void ScoreObserver::Notify(const std::any& param1, const std::any& param2) {
  const ScoreManager* score = ScoreManager::Peek();
  const auto* pos = std::any_cast<engine::Vector3>(&param1);
  const auto* message = std::any_cast<std::string>(&param2);
  if (!score || !pos || !message || score->AdditionalScore == 0) return;
  Popup popup = Place(*pos);
  if (!popup.text) return;
  // Must come before Display, which takes the root's present scale as the size to hold.
  popup.pooled->setLocalScale(engine::Vector3(kNearMissScale));
  if (const engine::Camera* cam = engine::Camera::main()) {
    const engine::Vector3 offset = NearMissOffset(*pos);
    // Replaces the position set by Place. The same offset goes into the slot, so the first
    // LateUpdate does not make the text jump.
    popup.pooled->setPosition(cam->transform()->position() + offset);
    // With every place taken (rare: a text lives a second), the first stops riding along.
    Riding* slot = &nearMisses[0];
    for (Riding& r : nearMisses)
      if (!r.text || !r.text->activeSelf()) {
        slot = &r;
        break;
      }
    *slot = {engine::Ref<engine::GameObject>(popup.pooled->gameObject()), offset};
  }
  // The scheme's colour, chosen to read on its ground.
  popup.text->setTextColor(EnvironmentManager::Instance()->NearMissColor());
  Display(popup, *message + "\n+" + std::to_string(score->AdditionalScore), kNearMissHold, kNearMissShrink);
}

// Starts one unit above worldPos plus kNearMissAbove along the camera's up, then moves up past
// texts still showing. It needs a main camera, which the caller has checked.
engine::Vector3 ScoreObserver::NearMissOffset(const engine::Vector3& worldPos) const {
  const engine::Transform* cam = engine::Camera::main()->transform();
  const engine::Vector3 up = cam->up(), right = cam->right();
  engine::Vector3 offset = worldPos + engine::Vector3(0.0f, 1.0f, 0.0f) + up * kNearMissAbove - cam->position();
  // Each pass lifts it over one text in its way; a stack of n needs at most n passes.
  for (size_t pass = 0; pass < nearMisses.size(); ++pass) {
    bool moved = false;
    for (const Riding& r : nearMisses) {
      if (!r.text || !r.text->activeSelf()) continue;
      const engine::Vector3 d = offset - r.offset;
      const float across = engine::V3::Dot(d, right), along = engine::V3::Dot(d, up);
      // Texts collide when they are at most 4 units apart sideways and less than 2 apart in
      // height.
      if (std::abs(across) > kNearMissLine * 2.0f || std::abs(along) >= kNearMissLine) continue;
      // Leaves the new text one line above the other. At 0.5 above it the lift is 1.5; at 0.5
      // below it the lift is 2.5. The text only ever moves up, so lifting it over one cannot push
      // it down onto another, but it may now meet one already checked in this pass.
      offset += up * (kNearMissLine - along);
      moved = true;
    }
    if (!moved) break;
  }
  return offset;
}

// Adds only the camera's position, so the offset keeps its world direction when the camera turns.
void ScoreObserver::LateUpdate() {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  const engine::Vector3 at = cam->transform()->position();
  for (Riding& r : nearMisses) {
    if (!r.text) continue;
    if (!r.text->activeSelf()) {
      // A text that went back to the pool is forgotten here, so its old slot does not move it once
      // it is spawned again for another increment.
      r.text = nullptr;
      continue;
    }
    r.text->transform()->setPosition(at + r.offset);
  }
}

void ScoreObserver::Display(const Popup& popup, const std::string& message, float holdTime, float shrinkTime) {
  popup.text->UpdateText(message);
  popup.text->Activate();
  engine::Transform* root = popup.pooled;
  engine::GameObject* pooled = root->gameObject();
  const engine::Vector3 scale = root->localScale();
  auto seq = engine::Tweens::NewSequence();
  // Scaling to the size it already has changes nothing visible and serves as the hold. A near miss
  // is gone after 1.0 + 0.1 = 1.1 s, a plain text after 0.75 + 0.2 = 0.95 s.
  seq.Append(engine::Tweens::Scale(root, scale, holdTime))
      .Append(engine::Tweens::Scale(root, engine::Vector3(0.0f, 0.0f, 1.0f), shrinkTime))
      .AppendCallback([ref = engine::Ref<engine::GameObject>(pooled)] {
        if (ref) ref->SetActive(false);
      });
  seq.SetTarget(root);
}

void ScoreObserver::Reflect(engine::FieldVisitor& v) {
  v.Field("scoreText", scoreText);
  v.Field("addScoreTextSpawner", addScoreTextSpawner);
}

}  // namespace Korvane
