/*
 * Handles the life of a pooled pickup from activation to payout. Activate stores the spawner, and
 * for a coin its kind, before handing over to the shared activation; Update then turns the item
 * until a trigger call passes the touch test. A successful touch plays the effect at the item,
 * tells the spawner, adds to the wallet and deactivates the item last. A coin caught by the magnet
 * first leaves its vehicle and closes in on the car, but it is still paid for through the same
 * touch test.
 */
#include "game/scoring/collectables/Collectables.h"

#include "engine/audio/AudioClip.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/audio/SoundManager.h"
#include "game/core/KorvaneVibration.h"
#include "game/core/flow/GameManager.h"
#include "game/economy/AchievementManager.h"
#include "game/economy/CarManager.h"
#include "game/economy/ResManager.h"
#include "game/economy/TaskManager.h"
#include "game/presentation/camera/TargetTrackerCorutine.h"
#include "game/presentation/effects/BaseEffect.h"
#include "game/scoring/collectables/CollectableSpawners.h"
#include "game/stage/FloorPlayer.h"
#include "game/stage/SpawnerManager.h"

CROSSWAY_REGISTER_COMPONENT(Collectable);
CROSSWAY_REGISTER_COMPONENT(Coin);
CROSSWAY_REGISTER_COMPONENT(Chip);
CROSSWAY_REGISTER_COMPONENT(Key);
CROSSWAY_REGISTER_COMPONENT(AutoCollectCoin);

using engine::Vector3;

void Collectable::Reflect(engine::FieldVisitor& v) {
  MapObject::Reflect(v);
  v.Field("rollSpeed", rollSpeed);
  v.Field("targetTracker", targetTracker);
}

void Collectable::Awake() {
  MapObject::Awake();
  // A tracker assigned beforehand wins over the lookup. With neither, the reference stays empty
  // until StartTrack adds one.
  if (!targetTracker) targetTracker = GetComponent<TargetTrackerCorutine>();
}

void Collectable::Update() {
  // Scaling by the frame time keeps the turn rate independent of frame rate: a rollSpeed of 60 and
  // a 0.02 s frame give a step of 1.2. World space keeps the spin about the vertical even when the
  // item is tilted.
  transform()->Rotate(engine::V3::up * (static_cast<float>(rollSpeed) * engine::Time::deltaTime()), engine::Space::World);
}

// A pooled item must let go of its vehicle here, or it would still be following it at its next
// use.
void Collectable::OnDeactivate() { StopTrack(); }

void Collectable::StartTrack(engine::Transform* target, const Vector3& diffDistance) {
  TargetTrackerCorutine* t = targetTracker.get();
  // The added tracker is stored in the field so that StopTrack can find it and later rides reuse
  // it.
  if (!t) t = targetTracker = gameObject()->AddComponent<TargetTrackerCorutine>();
  t->UpdateBasePos(diffDistance);
  t->UpdateTrackType(TargetTrackerCorutine::TrackType::DiffSync);
  t->UpdateIsSyncDirection(false);
  t->UpdateTarget(target);
  t->StartTrack(this);
}

void Collectable::StopTrack() {
  if (TargetTrackerCorutine* t = targetTracker.get()) t->StopTrack();
}

bool Collectable::IsPlayerTouch(engine::Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Player")) return false;
  FloorPlayer* player = FloorPlayer::Find();
  // With no FloorPlayer found, or one in the Ignore state, the touch is refused and the item stays
  // in place.
  return player && player->PlayerState() != FloorPlayer::Ignore;
}

void Collectable::PlayEffect(Korvane::SpawnerType effect) const {
  engine::Transform* t = Korvane::SpawnerManager::Instance()->Spawn(effect);
  if (!t) return;
  // A BaseEffect receives the position as a std::any holding a Vector3, the type
  // PickupBurst::PlayEffect casts to; other effects are simply moved there.
  if (auto* fx = t->GetComponent<Korvane::BaseEffect>())
    fx->PlayEffect(std::any(transform()->position()));
  else
    t->setPosition(transform()->position());
}

void Collectable::PlaySound(const std::string& clipPath) {
  if (clipPath.empty()) return;
  if (auto clip = engine::AudioClip::Load(clipPath))
    Korvane::SoundManager::Instance()->Play(Korvane::SoundType::SE, clip, Korvane::SoundManager::Space::TwoD, 0, 0.4f);
}

// Coin.

void Coin::Reflect(engine::FieldVisitor& v) {
  Collectable::Reflect(v);
  v.Field("getSE", getSE);
  v.Field("getBigSE", getBigSE);
  v.Field("autoCollectSpeed", autoCollectSpeed);
  v.Field("myType", myType);
}

void Coin::Activate(CoinSpawner* spawner, Type type) {
  // The kind has to be set before activation, because OnActivate picks the scale from it.
  mySpawner = spawner;
  myType = type;
  MapObject::Activate();
}

void Coin::OnActivate() {
  Collectable::OnActivate();
  isAutoCollect = false;
  // Both kinds set their scale, since a pooled coin may return as the other kind.
  ChangeScale(myType == Type::Big ? Vector3(1.0f, 0.8f, 1.0f) : Vector3(0.5f));
}

void Coin::Update() {
  Collectable::Update();
  if (!isAutoCollect) return;
  engine::GameObject* player = engine::GameObject::Find("Player");
  if (!player) return;
  const Vector3 from = transform()->position();
  const Vector3 to = player->transform()->position();
  // The step is a share of the distance left, not a fixed speed: at 5 and a 0.02 s frame, t is
  // 0.1, so a coin 10 units away moves 1. The car's position is read anew each frame.
  const float t = engine::Time::deltaTime() * static_cast<float>(autoCollectSpeed);
  transform()->setPosition({engine::Mathf::Lerp(from.x, to.x, t), engine::Mathf::Lerp(from.y, to.y, t),
                            engine::Mathf::Lerp(from.z, to.z, t)});
}

void Coin::MoveToPlayer() {
  // The tracker must stop first, or it and the flight in Update would both move the coin.
  StopTrack();
  isAutoCollect = true;
}

int Coin::Gold() const {
  const int base = myType == Type::Big ? kBigGold : kNormalGold;
  GameManager* gm = GameManager::Peek();
  // Read at the moment of collecting, so a big coin pays 20, or 40 while doubling is on.
  return gm && gm->IsUseDoubleCoin() ? base * 2 : base;
}

void Coin::TryCollect(engine::Collider* other) {
  // Enter, stay and exit all lead here; the active test keeps a coin that is already deactivated
  // from paying again.
  if (!gameObject()->activeInHierarchy() || !IsPlayerTouch(other)) return;
  const bool big = myType == Type::Big;
  PlayEffect(big ? Korvane::SpawnerType::BigCoinEffect : Korvane::SpawnerType::CoinEffect);
  if (CoinSpawner* s = mySpawner.get()) s->OnCollect();
  PlaySound(big ? getBigSE : getSE);
  if (big) Korvane::KorvaneVibration::Instance()->LightVibrate();
  ResManager::Instance()->EarnGold(Gold());
  TaskManager::Instance()->Collect(TaskType::MagnetCoin, 1);
  AchievementManager::Instance()->Collect(CarManager::Instance()->CurCarID(), AchievementType::MagnetCoin, 1);
  isAutoCollect = false;
  Deactivate();
}

// Chip.

void Chip::Reflect(engine::FieldVisitor& v) {
  Collectable::Reflect(v);
  v.Field("effect", effect);
}

void Chip::Activate(ChipSpawner* spawner) {
  mySpawner = spawner;
  MapObject::Activate();
}

void Chip::TryCollect(engine::Collider* other) {
  if (!gameObject()->activeInHierarchy() || !IsPlayerTouch(other)) return;
  PlayEffect(Korvane::SpawnerType::ChipEffect);
  if (ChipSpawner* s = mySpawner.get()) s->OnCollect();
  PlaySound(effect);
  Korvane::KorvaneVibration::Instance()->LightVibrate();
  ResManager::Instance()->EarnChip(1);
  Deactivate();
}

// Key.

void Key::Reflect(engine::FieldVisitor& v) {
  Collectable::Reflect(v);
  v.Field("effect", effect);
}

void Key::Activate(KeySpawner* spawner) {
  mySpawner = spawner;
  MapObject::Activate();
}

void Key::OnTriggerEnter(engine::Collider* other) {
  // Only entry leads here, so a touch refused in the Ignore state is not retried while the car
  // stays inside.
  if (!gameObject()->activeInHierarchy() || !IsPlayerTouch(other)) return;
  PlayEffect(Korvane::SpawnerType::KeyEffect);
  if (KeySpawner* s = mySpawner.get()) s->OnCollect();
  PlaySound(effect);
  Korvane::KorvaneVibration::Instance()->LightVibrate();
  ResManager::Instance()->EarnKey(1);
  Deactivate();
}

// The magnet.

void AutoCollectCoin::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  // The collider may sit on a child of the coin, hence the search through the parents.
  if (Coin* coin = other->gameObject()->GetComponentInParent<Coin>()) coin->MoveToPlayer();
}
