/*
 * Scores traffic that enters the zone around the car and leaves it again without a hit. Entering
 * obstacles are held in a fixed set of slots; leaving one pays, while Touched empties the slots of
 * a vehicle that hit the car. Update empties them all as soon as the car is out of play, so
 * nothing held from before a crash is paid afterwards.
 */
#include "game/scoring/NearMissArea.h"

#include "engine/core/LayerMask.h"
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

// A missing provider or state part counts as out of play, so the zone then scores nothing.
bool NearMissArea::InPlay() const {
  if (!playerProvider) return false;
  const auto* state = playerProvider->gameObject()->GetComponent<Korvane::ActorState>();
  return state && state->MyState() != Korvane::ActorState::State::Ignore;
}

void NearMissArea::Update() {
  // A crash ends the run for everything around the car: what leaves the zone later is no escape.
  if (InPlay()) return;
  for (auto& slot : inside) slot = nullptr;
}

void NearMissArea::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Obstacle") || !InPlay()) return;
  // A collider already held is not stored twice, so one stay in the zone pays once.
  for (auto& slot : inside)
    if (slot.get() == other) return;
  for (auto& slot : inside)
    if (!slot) {
      slot = other;
      return;
    }
  // Reached with all 16 slots taken. The vehicle is paid now, and its exit pays nothing because no
  // slot holds it.
  Pay();
}

void NearMissArea::OnTriggerExit(engine::Collider* other) {
  if (!other) return;
  for (auto& slot : inside) {
    if (slot.get() != other) continue;
    // The slot is freed before the layer test, so a wreck gives up its place too. The layer is
    // read on leaving, which catches a vehicle wrecked while inside.
    slot = nullptr;
    // A wreck lying beside the car, or one cleared off the road, was never dodged.
    static const int wrecks = engine::LayerMask::NameToLayer("CrashedObstacle");
    if (InPlay() && other->gameObject()->layer() != wrecks) Pay();
    return;
  }
}

void NearMissArea::Touched(const engine::GameObject* vehicle) {
  if (!vehicle) return;
  // The search goes on after a match, since slots hold colliders and one vehicle may have several
  // in the zone.
  for (auto& slot : inside)
    if (slot && slot->gameObject() == vehicle) slot = nullptr;
}

int NearMissArea::Waiting() const {
  int n = 0;
  for (const auto& slot : inside) n += slot ? 1 : 0;
  return n;
}

void NearMissArea::Pay() {
  const int amount = LevelManager::Instance()->CurrentAddScore();
  ScoreManager::Instance()->Increase(amount, transform()->position(),
                                     Localization::Instance()->GetString(Language::NEAR_MISS));
  TaskManager::Instance()->Collect(TaskType::PassBy, 1);
  AchievementManager::Instance()->Collect(CarManager::Instance()->CurCarID(), AchievementType::PassBy, 1);
}

void NearMissArea::Reflect(engine::FieldVisitor& v) { v.Field("playerProvider", playerProvider); }
