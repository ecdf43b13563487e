#pragma once
// The floor gimmicks that lay collectables: rows along a jump arc, a straight line or the ground,
// and items put on the back of the traffic a floor spawns. A floor's record names its gimmick by
// template path; the gimmicks of the folder "Collectable/Gimmick" are made once per scene and
// registered under their paths.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Script.h"
#include "game/stage/FloorGimmick.h"

class BaseFloor;
class Coin;
namespace Korvane {
class MapObject;
}

class BaseGimmick : public engine::Script<BaseGimmick>, public FloorGimmick {
 public:
  static constexpr const char* kFolder = "Collectable/Gimmick";

  void Prepare(BaseFloor* /*myFloor*/) override {}
  void OnSpawnObstacle(Korvane::MapObject* /*obs*/) override {}
  virtual void Deactivate() {}
  void OnDestroy() override;

  /// Makes the gimmick of that template path in the scene and registers it; the one already
  /// registered when there is one. None when the template has no gimmick.
  static BaseGimmick* Load(const std::string& path);
  /// Loads every gimmick template of the folder; returns how many are registered.
  static int LoadAll();

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

/// The six settings of a row of items and its collect count, shared by the three item kinds.
class RowGimmick : public engine::Script<RowGimmick, BaseGimmick> {
 public:
  bool hasPraise = false;
  bool putBigCoinOnLast = false;
  int maxPutCount = 5;
  float v0 = 20.0f;
  float coinInterval = 2.5f;
  int collectCount = 0;

  void OnCollect();
  /// The jump-arc positions of a row on the floor, raised by `lift` along the floor's up.
  std::vector<engine::Vector3> ArcPositions(const BaseFloor* floor, float lift) const;

  void Reflect(engine::FieldVisitor& v) override;

  /// The car's praise: a praise effect ahead of the car.
  static void PraisePlayer();
};

class CoinSpawner : public engine::Script<CoinSpawner, RowGimmick> {
 public:
  void Prepare(BaseFloor* myFloor) override;
  virtual void PutCoin(BaseFloor* myFloor);

 protected:
  /// A coin from the pool at pos; none when the pool gave none.
  Coin* Put(const engine::Vector3& pos, bool big);
};

class BigCoinSpawner : public engine::Script<BigCoinSpawner, CoinSpawner> {
 public:
  int diffHeight = 0;
  void PutCoin(BaseFloor* myFloor) override;
  void Reflect(engine::FieldVisitor& v) override;
};

class ForwardCoinSpawner : public engine::Script<ForwardCoinSpawner, CoinSpawner> {
 public:
  void PutCoin(BaseFloor* myFloor) override;
};

class RideCoinSpawner : public engine::Script<RideCoinSpawner, CoinSpawner> {
 public:
  void PutCoin(BaseFloor* myFloor) override;
};

class TwoCoinSpawner : public engine::Script<TwoCoinSpawner, CoinSpawner> {
 public:
  void Prepare(BaseFloor* myFloor) override { floor_ = myFloor; }
  void OnSpawnObstacle(Korvane::MapObject* obs) override;

 private:
  BaseFloor* floor_ = nullptr;
};

class ChipSpawner : public engine::Script<ChipSpawner, RowGimmick> {
 public:
  void Prepare(BaseFloor* myFloor) override;
  virtual void PutChip(BaseFloor* myFloor);
};

class TwoChipSpawner : public engine::Script<TwoChipSpawner, ChipSpawner> {
 public:
  void Prepare(BaseFloor* myFloor) override { floor_ = myFloor; }
  void OnSpawnObstacle(Korvane::MapObject* obs) override;

 private:
  BaseFloor* floor_ = nullptr;
};

class KeySpawner : public engine::Script<KeySpawner, RowGimmick> {
 public:
  void Prepare(BaseFloor* myFloor) override;
  virtual void PutKey(BaseFloor* myFloor);
};

class TwoKeySpawner : public engine::Script<TwoKeySpawner, KeySpawner> {
 public:
  float interval = 1.7f;
  void Prepare(BaseFloor* myFloor) override { floor_ = myFloor; }
  void OnSpawnObstacle(Korvane::MapObject* obs) override;
  void Reflect(engine::FieldVisitor& v) override;

 private:
  BaseFloor* floor_ = nullptr;
};
