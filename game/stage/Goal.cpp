/*
 * Clears the level once when the player touches the goal. GoalModel filters trigger contacts by
 * tag and passes them to OnHittedEnter, which plays the sound, updates the progress, raises
 * OnGoal, switches the collider off and starts the paper bursts. OnActivate undoes the cleared
 * state and switches the collider back on, so the same goal can serve again.
 */
#include "game/stage/Goal.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/audio/SoundManager.h"
#include "game/stage/FloorPlayer.h"
#include "game/stage/StageManager.h"

using engine::Vector3;

void Goal::Awake() {
  BaseFloor::Awake();
  // Only fills in what is not already set, so a model or spawner assigned through Reflect wins
  // over the search.
  if (!mapModel) mapModel = GetComponentInChildren<Korvane::MapModel>(true);
  if (!paperSpawner) paperSpawner = GetComponentInChildren<Korvane::Spawner>(true);
}

void Goal::OnActivate() {
  BaseFloor::OnActivate();
  cleared_ = false;
  if (auto* m = mapModel.get()) m->UpdateCollisionEnable(true);
}

void Goal::Place(const LevelTable::Floor& floorInfo) {
  BaseFloor::Place(floorInfo);
  // The model scales with the road: a width of 6 gives 0.6 across and 0.45 in depth.
  if (auto* m = mapModel.get()) m->UpdateScale({roadWidth * 0.1f, 1.0f, roadWidth * 0.075f});
  MoveWorldPos(MyWorldPos() + engine::V3::up * 0.03f);
}

void Goal::OnHittedEnter(engine::Collider* /*coll*/) {
  FloorPlayer* player = FloorPlayer::Find();
  // Contacts arrive on enter and again on stay, so the flag lets just the first through. A touch
  // while the player is not Operational leaves it unset, and a later stay can still clear the
  // level.
  if (cleared_ || !player || player->PlayerState() != FloorPlayer::Operational) return;
  cleared_ = true;
  if (!victoryClip.empty())
    if (auto clip = engine::AudioClip::Load(victoryClip))
      Korvane::SoundManager::Instance()->Play(Korvane::SoundType::SE, clip, Korvane::SoundManager::Space::TwoD, 0,
                                              2.0f);
  StageManager::Instance()->UpdateCurrentProgress(floorId);
  if (!OnGoal.empty()) OnGoal.Invoke();
  if (auto* m = mapModel.get()) m->UpdateCollisionEnable(false);
  StartCoroutine(PaperRoutine());
  engine::Log::Info("=========goal~~~");
}

engine::Routine Goal::PaperRoutine() {
  auto burst = [this](const Vector3& at) {
    Korvane::Spawner* spawner = paperSpawner.get();
    engine::Transform* t = spawner ? spawner->Spawn() : nullptr;
    if (!t) return;
    t->setPosition(at);
    if (auto* ps = t->GetComponentInChildren<engine::ParticleSystem>()) ps->Emit(15);
  };
  // Three pairs of bursts, left edge then right, at 0, 6 and 12 units ahead of the goal with 0.1
  // seconds after each burst.
  for (int n = 0; n < 3; ++n) {
    Vector3 p = MyWorldPos() + engine::V3::forward * (6.0f * n) + engine::V3::left * (roadWidth / 2);
    burst(p);
    co_await engine::WaitForSeconds(0.1);
    burst(p + engine::V3::right * roadWidth);
    co_await engine::WaitForSeconds(0.1);
  }
}

void Goal::Reflect(engine::FieldVisitor& v) {
  BaseFloor::Reflect(v);
  v.Field("victoryClip", victoryClip);
  v.Field("mapModel", mapModel);
  v.Field("paperSpawner", paperSpawner);
}

void GoalModel::Forward(engine::Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Player")) return;
  if (Korvane::MapObject* obj = MapObj()) obj->OnHittedEnter(other);
}

CROSSWAY_REGISTER_COMPONENT(Goal);
CROSSWAY_REGISTER_COMPONENT(GoalModel);
