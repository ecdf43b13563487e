#pragma once
// The goal: laid over the first floor after the level's last record. The player touching it
// clears the level and sets off paper bursts along the road.

#include <memory>

#include <string>
#include "engine/core/Event.h"
#include "game/stage/BaseFloor.h"
#include "game/stage/MapModel.h"
#include "game/stage/Spawner.h"

class Goal : public engine::Script<Goal, BaseFloor> {
 public:
  /// Raised when the player reaches the goal; the game controller clears the level on it and the
  /// camera stops tracking.
  static inline engine::Event<> OnGoal;

  void Awake() override;
  void Place(const LevelTable::Floor& floorInfo) override;
  void OnActivate() override;
  void OnHittedEnter(engine::Collider* coll) override;

  Korvane::MapModel* GoalModel() const { return mapModel.get(); }
  bool IsCleared() const { return cleared_; }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Routine PaperRoutine();

  /// Asset path of the victory sound.
  std::string victoryClip;
  engine::Ref<Korvane::MapModel> mapModel;
  engine::Ref<Korvane::Spawner> paperSpawner;
  bool cleared_ = false;
};

/// The goal's model: hands the player's touch to the goal.
class GoalModel : public engine::Script<GoalModel, Korvane::MapModel> {
 public:
  void OnTriggerEnter(engine::Collider* other) override { Forward(other); }
  void OnTriggerStay(engine::Collider* other) override { Forward(other); }

 private:
  void Forward(engine::Collider* other);
};
