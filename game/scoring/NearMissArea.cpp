#include "game/scoring/NearMissArea.h"

#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "game/economy/AchievementManager.h"
#include "game/economy/CarManager.h"
#include "game/economy/TaskManager.h"
#include "game/localization/Language.h"
#include "game/localization/Localization.h"
#include "game/player/ActorBases.h"
#include "game/scoring/ScoreManager.h"
#include "game/stage/LevelManager.h"

CROSSWAY_REGISTER_COMPONENT(NearMissArea);

void NearMissArea::Awake() {
  gameObject()->setTag(kTag);  // passing traffic sounds its horn on this tag
  if (!playerProvider) playerProvider = GetComponentInParent<Korvane::ActorProvider>();
}

void NearMissArea::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Obstacle") || !playerProvider) return;
  const auto* state = playerProvider->gameObject()->GetComponent<Korvane::ActorState>();
  if (!state || state->MyState() == Korvane::ActorState::State::Ignore) return;
  const int amount = LevelManager::Instance()->CurrentAddScore();
  ScoreManager::Instance()->Increase(amount, transform()->position(),
                                     Localization::Instance()->GetString(Language::NEAR_MISS));
  TaskManager::Instance()->Collect(TaskType::PassBy, 1);
  AchievementManager::Instance()->Collect(CarManager::Instance()->CurCarID(), AchievementType::PassBy, 1);
}

void NearMissArea::Reflect(engine::FieldVisitor& v) { v.Field("playerProvider", playerProvider); }
