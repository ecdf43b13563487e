#pragma once
// The scene's layout nodes: "GameStructure" with "Managers", "Observers" and "Common" under it,
// and "LevelDesign" at the top level. Each node is made on first use and again after a reload.

#include "engine/scene/Transform.h"
#include "game/core/SceneSingleton.h"

namespace Korvane {

class GameStructure : public SceneSingleton<GameStructure> {
 public:
  enum class Type { Manager = 0, Observer = 1, LevelDesign = 2, Common = 3 };

  static engine::Transform* MyGameStructure();
  static engine::Transform* Managers();
  static engine::Transform* Observers();
  static engine::Transform* Common();
  static engine::Transform* LevelDesign();
  /// The node of a type; none for any other value.
  static engine::Transform* GetTrans(Type type);

  void Awake() override;

 private:
  static engine::Transform* Node(engine::Ref<engine::Transform>& slot, const char* name, bool underRoot);

  static inline engine::Ref<engine::Transform> root_;
  static inline engine::Ref<engine::Transform> managers_;
  static inline engine::Ref<engine::Transform> observers_;
  static inline engine::Ref<engine::Transform> common_;
  static inline engine::Ref<engine::Transform> levelDesign_;
};

template <class T>
template <class TypeEnum>
void SceneSingleton<T>::SetParent(TypeEnum type) {
  this->transform()->SetParent(GameStructure::GetTrans(type));
}

}  // namespace Korvane
