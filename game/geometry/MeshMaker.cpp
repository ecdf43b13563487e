/*
 * Turns a list of cross-sections into a mesh. Build clears the working buffers, SetFirstPoint lays
 * the opening edge and creates the mesh, and AddPoint calls CreateMesh for each further section.
 * The buffers are then copied into the mesh and handed to the filter and, on request, the
 * collider. Between sections, offset carries the vertex index and xoffset the texture position.
 */
#include "game/geometry/MeshMaker.h"

#include "engine/core/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"

namespace Korvane {

void MeshMaker::Awake() {
  MapObject::Awake();
  meshCollider = GetComponent<engine::MeshCollider>();
  meshFilter = GetComponent<engine::MeshFilter>();
  meshRenderer = GetComponent<engine::MeshRenderer>();
  gameObject()->setLayer(engine::LayerMask::NameToLayer("Floor"));
}

engine::MeshCollider* MeshMaker::GetMeshCollider() const { return meshCollider.get(); }

MeshInfo MeshMaker::MakeMesh(const std::vector<MeshInfo>& list, bool hasCollider, float m) {
  return Build(list, nullptr, hasCollider, m);
}

MeshInfo MeshMaker::MakeMesh(const std::vector<MeshInfo>& list, const std::shared_ptr<engine::Material>& mat,
                             bool hasCollider, float m) {
  return Build(list, &mat, hasCollider, m);
}

MeshInfo MeshMaker::Build(const std::vector<MeshInfo>& list, const std::shared_ptr<engine::Material>* mat,
                          bool hasCollider, float m) {
  // An empty list returns before anything is touched, so the previous mesh and collider state
  // stay.
  if (list.empty()) return MeshInfo();
  // Has to be set before the first section, whose texture coordinates already use it.
  margin = m;
  ResetMesh();
  SetFirstPoint(list.front());
  for (size_t i = 1; i < list.size(); ++i) AddPoint(list[i]);

  mesh->vertices = vertices;
  mesh->uv = uvs;
  mesh->SetTriangles(centerTris);
  mesh->RecalculateBounds();
  mesh->RecalculateNormals();
  mesh->MarkChanged();
  if (meshFilter) meshFilter->setSharedMesh(mesh);
  // A null pointer means the caller gave no material, and the renderer keeps its own.
  if (mat && meshRenderer) meshRenderer->setSharedMaterial(*mat);

  // A reused object may still have its collider on from an earlier build, hence the explicit
  // switch off.
  if (hasCollider)
    ActivatePhysics();
  else if (meshCollider)
    meshCollider->setEnabled(false);
  return list.back();
}

void MeshMaker::ResetMesh() {
  points.clear();
  vertices.clear();
  uvs.clear();
  centerTris.clear();
  offset = 0;
  xoffset = 0.0f;
}

void MeshMaker::AddPoint(const MeshInfo& info) {
  points.push_back(info.Pos);
  CreateMesh(info);
}

void MeshMaker::ActivatePhysics() {
  if (!meshCollider) return;
  meshCollider->setSharedMesh(mesh);
  meshCollider->setConvex(true);
  meshCollider->setEnabled(true);
}

void MeshMaker::SetFirstPoint(const MeshInfo& s) {
  points.push_back(s.Pos);
  vertices.push_back(s.Right);
  vertices.push_back(s.Left);
  if (isClockwise) {
    uvs.emplace_back(1.0f, 0.0f);
    uvs.emplace_back(margin, 0.0f);
  } else {
    uvs.emplace_back(margin, 0.0f);
    uvs.emplace_back(1.0f, 0.0f);
  }
  // Each build gets a new mesh, so a holder of the earlier one does not see it change.
  mesh = std::make_shared<engine::MeshData>();
}

void MeshMaker::CreateMesh(const MeshInfo& s) {
  vertices.push_back(s.Right);
  vertices.push_back(s.Left);
  if (isClockwise) {
    uvs.emplace_back(1.0f, xoffset);
    uvs.emplace_back(margin, xoffset);
  } else {
    uvs.emplace_back(margin, xoffset);
    uvs.emplace_back(1.0f, xoffset);
  }
  // Needs two points: AddPoint has already pushed this section's centre. At a uScrollSpeed of 12,
  // a step of 6 adds 0.5.
  xoffset += engine::V3::Distance(points[points.size() - 2], points.back()) / uScrollSpeed;
  uint32_t o = static_cast<uint32_t>(offset);
  // Two triangles join the previous edge to this one: 0, 1, 2 and 1, 3, 2 at offset 0, then 2, 3,
  // 4 and 3, 5, 4 at offset 2.
  centerTris.insert(centerTris.end(), {o, o + 1, o + 2, o + 1, o + 3, o + 2});
  offset += 2;
}

void MeshMaker::Reflect(engine::FieldVisitor& v) {
  MapObject::Reflect(v);
  v.Field("uScrollSpeed", uScrollSpeed);
  v.Field("isClockwise", isClockwise);
  v.Field("margin", margin);
}

}  // namespace Korvane

CROSSWAY_REGISTER_COMPONENT(Korvane::MeshMaker);
