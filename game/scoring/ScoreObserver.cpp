#include "game/scoring/ScoreObserver.h"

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
  addScoreTextSpawner->Init(SpawnerType::Null, engine::Assets::LoadTemplate(kTextPath));
}

ScoreObserver::Popup ScoreObserver::Place(const engine::Vector3& worldPos) {
  if (!addScoreTextSpawner || !addScoreTextSpawner->Template()) return {};
  engine::Transform* t = addScoreTextSpawner->Spawn();
  if (!t) return {};
  auto* text = t->gameObject()->GetComponentInChildren<BaseTextParts>(true);
  if (!text) {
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
  popup.pooled->setLocalScale(engine::Vector3(kNearMissScale));
  // The scheme's colour, chosen to read on its ground.
  popup.text->setTextColor(EnvironmentManager::Instance()->NearMissColor());
  Display(popup, *message + "\n+" + std::to_string(score->AdditionalScore), kNearMissHold, kNearMissShrink);
}

void ScoreObserver::Display(const Popup& popup, const std::string& message, float holdTime, float shrinkTime) {
  popup.text->UpdateText(message);
  popup.text->Activate();
  engine::Transform* root = popup.pooled;
  engine::GameObject* pooled = root->gameObject();
  const engine::Vector3 scale = root->localScale();
  auto seq = engine::Tweens::NewSequence();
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
