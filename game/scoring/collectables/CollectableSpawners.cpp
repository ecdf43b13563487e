/*
 * Places coins, chips and keys along floors and behind vehicles. A gimmick is made from its
 * template on the first Load and registered under its path, where later loads find it. Prepare
 * clears the collected count, then the Put methods work out positions, take items from the spawner
 * pools and activate them with the gimmick passed along; OnCollect counts towards the praise. The
 * kinds that answer OnSpawnObstacle make their items track the vehicle. A pool may yield no item,
 * so results are tested before use.
 */
#include "game/scoring/collectables/CollectableSpawners.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/KorvaneMath.h"
#include "game/player/effects/PlayerEffect.h"
#include "game/scoring/PraiseEffect.h"
#include "game/scoring/collectables/Collectables.h"
#include "game/stage/BaseFloor.h"
#include "game/stage/SpawnerManager.h"

CROSSWAY_REGISTER_COMPONENT(BaseGimmick);
CROSSWAY_REGISTER_COMPONENT(CoinSpawner);
CROSSWAY_REGISTER_COMPONENT(BigCoinSpawner);
CROSSWAY_REGISTER_COMPONENT(ForwardCoinSpawner);
CROSSWAY_REGISTER_COMPONENT(RideCoinSpawner);
CROSSWAY_REGISTER_COMPONENT(TwoCoinSpawner);
CROSSWAY_REGISTER_COMPONENT(ChipSpawner);
CROSSWAY_REGISTER_COMPONENT(TwoChipSpawner);
CROSSWAY_REGISTER_COMPONENT(KeySpawner);
CROSSWAY_REGISTER_COMPONENT(TwoKeySpawner);

using engine::Vector3;
using Korvane::SpawnerType;

namespace {

template <class T>
T* SpawnItem(SpawnerType type, const Vector3& pos) {
  T* item = Korvane::SpawnerManager::Instance()->Spawn<T>(type);
  if (item) item->MoveWorldPos(pos);
  return item;
}

// Mirrored objects have negative scale, which would turn a size measured with it negative.
Vector3 AbsScale(const engine::Transform* t) {
  const Vector3 s = t->lossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

engine::Collider* FirstChildCollider(Korvane::MapObject* obs) {
  auto all = obs->GetComponentsInChildren<engine::Collider>(true);
  return all.empty() ? nullptr : all.front();
}

}  // namespace

// Registration.

void BaseGimmick::OnDestroy() {
  // Clears the registry entry only if it still points to this object, so destroying an old gimmick
  // does not remove one registered later under the same path. The path is empty unless Load made
  // the object.
  if (!path_.empty() && FloorGimmick::Find(path_) == this) FloorGimmick::Register(path_, nullptr);
}

// Returns the registered gimmick if there is one, so repeated calls share one instance and its
// counter. On failure it returns null and leaves nothing behind: an instance without a gimmick
// part is destroyed again.
BaseGimmick* BaseGimmick::Load(const std::string& path) {
  if (auto* held = dynamic_cast<BaseGimmick*>(FloorGimmick::Find(path))) return held;
  const engine::GameObject* asset = engine::Assets::LoadTemplate(path);
  if (!asset) return nullptr;
  engine::GameObject* go = engine::Object::Instantiate(asset);
  auto* gimmick = go->GetComponent<BaseGimmick>();
  if (!gimmick) {
    engine::Log::Error(path + ": the template has no gimmick");
    engine::Object::Destroy(go);
    return nullptr;
  }
  gimmick->path_ = path;
  FloorGimmick::Register(path, gimmick);
  return gimmick;
}

int BaseGimmick::LoadAll() {
  // The error_code forms report a missing or unreadable folder without throwing when it is tested
  // or opened; a missing one simply loads nothing.
  const std::filesystem::path dir = engine::Paths::AssetsDir() / kFolder;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return 0;
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    const std::string suffix = ".prefab.json";
    // The name must be longer than the suffix, so a file called just ".prefab.json" is skipped. A
    // file "Row.prefab.json" becomes kFolder + "/Row", the form Load expects.
    if (name.size() > suffix.size() && name.ends_with(suffix))
      paths.push_back(std::string(kFolder) + "/" + name.substr(0, name.size() - suffix.size()));
  }
  std::sort(paths.begin(), paths.end());  // the same order on every machine
  int loaded = 0;
  for (const auto& p : paths)
    if (Load(p)) ++loaded;
  return loaded;
}

// Rows.

void RowGimmick::Reflect(engine::FieldVisitor& v) {
  v.Field("hasPraise", hasPraise);
  v.Field("putBigCoinOnLast", putBigCoinOnLast);
  v.Field("maxPutCount", maxPutCount);
  v.Field("v0", v0);
  v.Field("coinInterval", coinInterval);
}

void RowGimmick::OnCollect() {
  ++collectCount;
  // The equality gives the praise once, on the item that completes the row; counts beyond
  // maxPutCount do not repeat it.
  if (collectCount == maxPutCount && hasPraise) PraisePlayer();
}

void RowGimmick::PraisePlayer() {
  engine::GameObject* player = engine::GameObject::Find("Player");
  if (!player) return;
  if (auto* effects = player->GetComponent<PlayerEffect>()) {
    effects->OnPraise();
    return;
  }
  // A car without its show parts still gets the praise.
  auto* praise = Korvane::SpawnerManager::Instance()->Spawn<PraiseEffect>(SpawnerType::PraiseEffect);
  if (!praise) return;
  const engine::Transform* t = player->transform();
  praise->PlayEffect(t->position() + t->forward() * 4.0f);
}

// Gives maxPutCount points on a parabola, one per time step of coinInterval, and none when the
// count is zero or less. The base lies half a road width ahead of the floor's origin, raised by
// lift along the floor's own up.
std::vector<Vector3> RowGimmick::ArcPositions(const BaseFloor* floor, float lift) const {
  std::vector<Vector3> out;
  const engine::Transform* ft = floor->transform();
  Vector3 base = ft->position() + ft->forward() * (floor->RoadWidth() * 0.5f) + ft->up() * lift;
  // Over a river the row starts half a unit higher: a lift of 1.2 becomes 1.7 on a level floor.
  if (floor->MySpawnerType() == SpawnerType::River) base += Vector3(0.0f, 0.5f, 0.0f);
  // Points halfway between the floor's heading and world forward. A level floor turned a quarter
  // to the right gives about (0.71, 0, 0.71), a 45 degree diagonal.
  const Vector3 dir = engine::V3::Normalize(ft->forward() + engine::V3::forward);
  // The pitch in degrees, the factor converting from radians. It is 0 on a level floor, as dir.y
  // is then 0.
  const float deg = std::atan2(dir.y, dir.z) * 57.29578f;
  const Vector3 flat(dir.x, 0.0f, dir.z);
  const float gravityY = engine::Physics::gravity().y;
  for (int i = 0; i < maxPutCount; ++i)
    out.push_back(base + Korvane::KorvaneMath::GetParabolaPos(v0, deg, static_cast<float>(i) * coinInterval, flat,
                                                              gravityY));
  return out;
}

// Coins.

Coin* CoinSpawner::Put(const Vector3& pos, bool big) {
  Coin* coin = SpawnItem<Coin>(SpawnerType::Coin, pos);
  if (coin) coin->Activate(this, big ? Coin::Type::Big : Coin::Type::Normal);
  return coin;
}

void CoinSpawner::Prepare(BaseFloor* myFloor) {
  collectCount = 0;
  if (myFloor) PutCoin(myFloor);
}

void CoinSpawner::PutCoin(BaseFloor* myFloor) {
  const auto points = ArcPositions(myFloor, 1.2f);
  // With maxPutCount 5, the coin at index 4 is the big one when putBigCoinOnLast is set.
  for (int i = 0; i < static_cast<int>(points.size()); ++i)
    Put(points[i], putBigCoinOnLast && i == maxPutCount - 1);
}

void BigCoinSpawner::Reflect(engine::FieldVisitor& v) {
  CoinSpawner::Reflect(v);
  v.Field("diffHeight", diffHeight);
}

void BigCoinSpawner::PutCoin(BaseFloor* myFloor) {
  // ArcPositions reads this field, so it has to be set before the call; the value from Reflect
  // does not shape this row.
  coinInterval = 5.0f;
  for (const Vector3& p : ArcPositions(myFloor, static_cast<float>(diffHeight) + 1.2f)) Put(p, true);
}

void ForwardCoinSpawner::PutCoin(BaseFloor* myFloor) {
  const engine::Transform* ft = myFloor->transform();
  Vector3 p = ft->position() + engine::V3::up;
  // The coins follow the slope of the floor, 2.5 units apart: five of them span 10 units.
  for (int i = 0; i < maxPutCount; ++i, p += ft->forward() * 2.5f) Put(p, putBigCoinOnLast && i == maxPutCount - 1);
}

void RideCoinSpawner::PutCoin(BaseFloor* myFloor) {
  const uint32_t mask = engine::LayerMask::GetMask({"Floor"});
  Vector3 p = myFloor->transform()->position() + engine::V3::up;
  // The row runs backwards along the world axis, so the coin at index 0 lies farthest forward and
  // is the last one met when driving forward. That is why the big coin goes there.
  for (int i = 0; i < maxPutCount; ++i, p += engine::V3::back * 2.0f) {
    engine::RaycastHit hit;
    // The ray starts 11 units above the floor's origin height and reaches 19 below it, so it finds
    // floors higher or lower than this one. The first gap ends the row.
    if (!engine::Physics::Raycast(p + Vector3(0.0f, 10.0f, 0.0f), engine::V3::down, hit, 30.0f, mask)) return;
    const Vector3 up = hit.transform ? hit.transform->up() : engine::V3::up;
    const bool big = putBigCoinOnLast && i == 0;
    // Raised along the surface's own up, so coins stand off a slope at right angles; the big one
    // gets more room.
    Put(hit.point + up * (big ? 1.5f : 0.5f), big);
  }
}

void TwoCoinSpawner::OnSpawnObstacle(Korvane::MapObject* obs) {
  if (!obs) return;
  float length = 0.0f;
  if (auto* box = obs->GetComponentInChildren<engine::BoxCollider>(true)) {
    const Vector3 size = box->size() * AbsScale(box->transform());
    // The longer horizontal side counts as the length, whichever axis the box was laid along.
    // Without a box it stays 0 and the first coin sits at the vehicle's own position.
    length = std::max(size.x, size.z);
  }
  const engine::Transform* vt = obs->transform();
  const Vector3 f = vt->forward();
  const float r = engine::Random::value();
  // Out of ten vehicles, on average two carry no coin, three carry one, three carry two and two
  // carry three.
  const int count = r < 0.2f ? 0 : r < 0.5f ? 1 : r < 0.8f ? 2 : 3;
  // Measured from the vehicle's position: at length 4 the coins trail by 3, 4.7 and 6.4 units.
  const Vector3 back = -f * (length * 0.75f);
  for (int i = 0; i < count; ++i) {
    const Vector3 offset = back - f * (1.7f * static_cast<float>(i));
    // Only the first coin can be big, with a chance of one in five; the second random value is
    // drawn for that coin alone.
    if (i == 0 && engine::Random::value() < 0.2f) {
      Coin* coin = Put(vt->position() + back, true);
      if (!coin || f.x == 0.0f) continue;  // straight ahead: nowhere to lean, left where it was put
      // The lean goes to the vehicle's left when it heads towards positive x and to its right when
      // it heads towards negative x.
      const Vector3 side = vt->right() * (f.x > 0.0f ? -0.2f : 0.2f);
      coin->StartTrack(obs->transform(), back + Vector3(0.0f, 1.0f, 0.0f) + side);
      continue;
    }
    if (Coin* coin = Put(vt->position() + offset, false))
      coin->StartTrack(obs->transform(), offset + Vector3(0.0f, 0.5f, 0.0f));
  }
}

// Chips.

void ChipSpawner::Prepare(BaseFloor* myFloor) {
  collectCount = 0;
  if (myFloor) PutChip(myFloor);
}

void ChipSpawner::PutChip(BaseFloor* myFloor) {
  for (const Vector3& p : ArcPositions(myFloor, 1.2f))
    if (Chip* chip = SpawnItem<Chip>(SpawnerType::Chip, p)) chip->Activate(this);
}

void TwoChipSpawner::OnSpawnObstacle(Korvane::MapObject* obs) {
  // About one vehicle in twenty gets a chip.
  if (!obs || engine::Random::value() >= 0.05f) return;
  engine::Collider* c = FirstChildCollider(obs);
  // This is the extent along the world's z axis, so a turned vehicle gives a different distance
  // than one driving straight. Without a collider it is 0 and the chip sits over the vehicle's
  // position.
  const float s = c ? c->bounds().size().z : 0.0f;
  const Vector3 back = -obs->transform()->forward() * s;
  if (Chip* chip = SpawnItem<Chip>(SpawnerType::Chip, obs->transform()->position() + back)) {
    chip->Activate(this);
    // The item is spawned level with the vehicle's position; the tracking offset adds the height
    // of 1.2.
    chip->StartTrack(obs->transform(), back + Vector3(0.0f, 1.2f, 0.0f));
  }
}

// Keys.

void KeySpawner::Prepare(BaseFloor* myFloor) {
  collectCount = 0;
  if (myFloor) PutKey(myFloor);
}

void KeySpawner::PutKey(BaseFloor* myFloor) {
  for (const Vector3& p : ArcPositions(myFloor, 1.2f))
    if (Key* key = SpawnItem<Key>(SpawnerType::Key, p)) key->Activate(this);
}

void TwoKeySpawner::Reflect(engine::FieldVisitor& v) {
  // The base call comes first so the row's own settings are passed on as well.
  KeySpawner::Reflect(v);
  v.Field("interval", interval);
}

void TwoKeySpawner::OnSpawnObstacle(Korvane::MapObject* obs) {
  if (!obs || engine::Random::value() >= 0.05f) return;
  // The distance behind the vehicle is the configured interval, not a measured length, so it is
  // the same for short and long vehicles.
  const Vector3 back = -obs->transform()->forward() * interval;
  if (Key* key = SpawnItem<Key>(SpawnerType::Key, obs->transform()->position() + back)) {
    key->Activate(this);
    key->StartTrack(obs->transform(), back + Vector3(0.0f, 1.2f, 0.0f));
  }
}
