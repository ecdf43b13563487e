#pragma once
// Meshes on objects: MeshFilter holds the mesh, MeshRenderer its materials, one per sub-mesh
// (the last one serves any further sub-meshes).
//
// sharedMaterial(s) are the materials as assigned, shared with every renderer that uses them;
// material(s) give this renderer its own copies on first use, so changing them touches only it.
// Objects with the same mesh and shader batch into one draw whatever their colours.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/MeshData.h"
#include "engine/render/Material.h"
#include "engine/render/RenderLists.h"
#include "engine/scene/Script.h"

namespace engine {

class MeshFilter : public Script<MeshFilter> {
 public:
  const std::shared_ptr<MeshData>& sharedMesh() const { return mesh_; }
  void setSharedMesh(std::shared_ptr<MeshData> m) { mesh_ = std::move(m); }
  /// This object's own copy of the mesh (made on first use), safe to change.
  const std::shared_ptr<MeshData>& mesh();
  void setMesh(std::shared_ptr<MeshData> m);

  void Awake() override;
  void Reflect(FieldVisitor& v) override;

 private:
  std::shared_ptr<MeshData> mesh_;
  bool ownMesh_ = false;
  std::string primitive_;  // a built-in mesh by name, from templates
};

class Renderer : public Behaviour {
 public:
  /// World-space bounds, for culling.
  virtual Bounds bounds() const = 0;
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int v) { sortingOrder_ = v; }

  RenderListSlot renderListSlot;

 protected:
  int sortingOrder_ = 0;
};

class MeshRenderer : public Script<MeshRenderer, Renderer> {
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& other);

  const std::shared_ptr<Material>& sharedMaterial() const;
  void setSharedMaterial(std::shared_ptr<Material> m);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void setSharedMaterials(std::vector<std::shared_ptr<Material>> m);
  /// This renderer's own copy of the first material.
  const std::shared_ptr<Material>& material();
  void setMaterial(std::shared_ptr<Material> m) { setSharedMaterial(std::move(m)); }
  /// Own copies of every material.
  const std::vector<std::shared_ptr<Material>>& materials();

  Bounds bounds() const override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Reflect(FieldVisitor& v) override;

 private:
  std::shared_ptr<Material>& OwnCopy(size_t slot);
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> own_;
  // From templates: a material of this colour and texture (shared by all that name the same).
  Color color_ = Color::white();
  std::string texture_;
  std::string shader_ = "Standard";
};

}  // namespace engine
