#pragma once
// The visible and solid part of a map object, on a child of it: its renderers and its collider
// are switched together.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Script.h"

namespace engine {
class Collider;
class Renderer;
class Texture;
}  // namespace engine

namespace Korvane {

class MapObject;

class MapModel : public engine::Script<MapModel> {
 public:
  void Awake() override;

  const std::vector<engine::Renderer*>& MyRendererList() const { return rendererList_; }
  /// The first collider below the model.
  engine::Collider* MyCollider() const;
  MapObject* MapObj() const { return mapObj_.get(); }
  const engine::Vector3& ModelSize() const { return size; }

  virtual void Show() { UpdateState(true); }
  void Hide() { UpdateState(false); }
  virtual void UpdateCollisionEnable(bool isActive);
  void UpdateScale(const engine::Vector3& idealScale);
  void UpdateMaterialTexture(const std::shared_ptr<engine::Texture>& /*newTex*/) {}

  void Reflect(engine::FieldVisitor& v) override { v.Field("size", size); }

 protected:
  void UpdateState(bool isShow);
  /// Finds renderers, collider and map object (again, after the tree changed).
  void Collect();

  engine::Vector3 size{1.0f};

 private:
  std::vector<engine::Renderer*> rendererList_;
  engine::RefBase collider_;
  engine::Ref<MapObject> mapObj_;
  bool collected_ = false;
};

}  // namespace Korvane
