#pragma once
// Building a scenery object's visible part from a model template at run time.

#include <string>

#include "engine/core/MeshData.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace scenery {

/// The model template instantiated under `parent` as a child named `name`; a placeholder block
/// of `fallbackSize` (and one log line) when the template cannot be loaded.
engine::GameObject* BuildModel(const std::string& templatePath, engine::Transform* parent, const std::string& name,
                               const engine::Vector3& fallbackSize);
/// The box around every renderer below `model`, in `space`'s coordinates.
engine::Bounds LocalBounds(engine::GameObject* model, engine::Transform* space);
/// The same box for a `space` above `model`, from local values alone: it does not depend on
/// where `space` stands, so a model built on a placed and turned object measures as at the origin.
engine::Bounds BoundsBelow(engine::GameObject* model, engine::Transform* space);

}  // namespace scenery

#include "engine/scene/Script.h"

/// Builds a model template as the child "Model" of its object at creation, with a map model.
class AttachedModel : public engine::Script<AttachedModel> {
 public:
  void Awake() override;
  void Reflect(engine::FieldVisitor& v) override { v.Field("template", templatePath); }

 private:
  std::string templatePath;
};
