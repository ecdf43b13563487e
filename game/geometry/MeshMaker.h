#pragma once
// Builds a triangle strip of road surface from a list of cross-sections, in the builder's own
// coordinates. Pooled; every build starts from nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MeshData.h"
#include "game/geometry/MeshInfo.h"
#include "game/stage/MapObject.h"

namespace engine {
class MeshCollider;
class MeshFilter;
class MeshRenderer;
class Material;
}  // namespace engine

namespace Korvane {

class MeshMaker : public engine::Script<MeshMaker, MapObject> {
 public:
  void Awake() override;

  void UpdateDirect(bool clockwise) { isClockwise = clockwise; }
  /// Builds from at least one section; returns the last one.
  MeshInfo MakeMesh(const std::vector<MeshInfo>& MeshInfoList, bool hasCollider, float margin);
  MeshInfo MakeMesh(const std::vector<MeshInfo>& MeshInfoList, const std::shared_ptr<engine::Material>& mat,
                    bool hasCollider, float margin);
  void ResetMesh();
  void AddPoint(const MeshInfo& info);
  void ActivatePhysics();

  virtual void CreateMesh(const MeshInfo& info);
  virtual void SetFirstPoint(const MeshInfo& info);

  const std::shared_ptr<engine::MeshData>& Mesh() const { return mesh; }
  bool IsClockwise() const { return isClockwise; }
  float UScrollSpeed() const { return uScrollSpeed; }
  /// The collider, when the object has one (enabled only for builds that ask for it).
  engine::MeshCollider* GetMeshCollider() const;

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  MeshInfo Build(const std::vector<MeshInfo>& list, const std::shared_ptr<engine::Material>* mat, bool hasCollider,
                 float margin);

  engine::Ref<engine::MeshCollider> meshCollider;
  engine::Ref<engine::MeshFilter> meshFilter;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  std::shared_ptr<engine::Material> centerMat;
  std::vector<engine::Vector3> points;
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Vector2> uvs;
  std::vector<uint32_t> centerTris;
  std::shared_ptr<engine::MeshData> mesh;
  int offset = 0;
  float xoffset = 0.0f;
  float uScrollSpeed = 12.0f;
  bool isClockwise = true;
  float margin = 0.02f;
};

}  // namespace Korvane
