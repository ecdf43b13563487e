#pragma once
// A roadside tree: one object holding several alternative tree models, one shown at a time; a
// model named in the model list is built the first time it is shown. It leaves by itself when it
// finds itself on a floor or the player's road.

#include <string>
#include <vector>

#include "game/stage/MapModel.h"
#include "game/stage/MapObject.h"

class Tree : public engine::Script<Tree, Korvane::MapObject> {
 public:
  void Awake() override;
  void OnActivate() override;
  void OnTriggerEnter(engine::Collider* other) override;

  /// Clamped to a valid model; shows that model and hides the others.
  void ShowTree(int num);
  int CurrentNum() const { return currentNum; }
  /// Extent of the model shown; zero without models.
  engine::Vector3 CurrentSize() const;
  /// One entry per model; models from the model list stay empty until first shown.
  const std::vector<engine::Ref<Korvane::MapModel>>& TreeList() const { return treeList; }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  Korvane::MapModel* BuildTreeModel(size_t i);

  /// Model templates to build the list from, when it is not authored.
  std::vector<std::string> modelList;
  engine::Vector3 initScale{1.0f};
  std::vector<engine::Ref<Korvane::MapModel>> treeList;
  int currentNum = 0;
};
