/*
 * Supplies meshes and materials for drawing, shared until someone asks to change them. Both
 * components pair a pointer with an "own" flag: the non-const getters copy the shared object once
 * and set the flag, and later calls return that copy. Awake fills in what templates named, and
 * enabled renderers stand in RenderList<MeshRenderer>.
 */
#include "engine/render/MeshRenderer.h"

#include <map>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderLists.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

CROSSWAY_REGISTER_COMPONENT(MeshFilter);
CROSSWAY_REGISTER_COMPONENT(MeshRenderer);

// --- MeshFilter

const std::shared_ptr<MeshData>& MeshFilter::mesh() {
  if (mesh_ && !ownMesh_) {
    mesh_ = std::make_shared<MeshData>(*mesh_);
    ownMesh_ = true;
  }
  return mesh_;
}

void MeshFilter::setMesh(std::shared_ptr<MeshData> m) {
  mesh_ = std::move(m);
  // No copy is made: the caller's mesh counts as this object's own, so mesh() hands back that very
  // object.
  ownMesh_ = true;
}

void MeshFilter::Awake() {
  // A mesh assigned before Awake wins over the template's name. ownMesh_ stays false for a
  // built-in mesh, so mesh() copies it before anyone changes it.
  if (!mesh_ && !primitive_.empty()) {
    mesh_ = Primitives::Find(primitive_);
    if (!mesh_) Log::Warning(gameObject()->name() + ": MeshFilter: no built-in mesh named \"" + primitive_ + "\"");
  }
}

void MeshFilter::Reflect(FieldVisitor& v) { v.Field("primitive", primitive_); }

// --- MeshRenderer

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Script(other), materials_(other.materials_), own_(other.own_), color_(other.color_), texture_(other.texture_),
      shader_(other.shader_) {
  // A copy must not share the original's own materials.
  for (size_t i = 0; i < materials_.size(); ++i)
    if (i < own_.size() && own_[i] && materials_[i]) materials_[i] = std::make_shared<Material>(*materials_[i]);
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
  // The getter returns a reference, so the empty case needs a null pointer that outlives the call.
  static const std::shared_ptr<Material> none;
  return materials_.empty() ? none : materials_[0];
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
  if (materials_.empty()) materials_.resize(1);
  materials_[0] = std::move(m);
  own_.resize(materials_.size(), false);
  // Clearing the flag makes the next material() call copy the new material instead of changing the
  // shared one.
  own_[0] = false;
}

void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
  materials_ = std::move(m);
  own_.assign(materials_.size(), false);
}

// The slot must be below materials_.size(). An empty slot gets a new default material.
std::shared_ptr<Material>& MeshRenderer::OwnCopy(size_t slot) {
  own_.resize(materials_.size(), false);
  if (!own_[slot]) {
    materials_[slot] = materials_[slot] ? std::make_shared<Material>(*materials_[slot]) : std::make_shared<Material>();
    own_[slot] = true;
  }
  return materials_[slot];
}

const std::shared_ptr<Material>& MeshRenderer::material() {
  if (materials_.empty()) materials_.resize(1);
  return OwnCopy(0);
}

// Unlike material(), this adds no slot when the list is empty.
const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
  for (size_t i = 0; i < materials_.size(); ++i) OwnCopy(i);
  return materials_;
}

Bounds MeshRenderer::bounds() const {
  Bounds b;
  auto* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh()) return b;
  const Bounds& local = filter->sharedMesh()->bounds();
  const Matrix4x4& m = transform()->localToWorldMatrix();
  Vector3 c = Vector3(m * Vector4(local.center, 1.0f));
  Vector3 e{0.0f};
  // Summing the absolute scaled axes gives the world box around the rotated local box:
  // half-extents of 1 turned 45 degrees about y give about 1.41 in x and z, and 1 in y.
  for (int i = 0; i < 3; ++i) e += glm::abs(Vector3(m[i]) * local.extents[i]);
  b.center = c;
  b.extents = e;
  return b;
}

void MeshRenderer::Awake() {
  if (!materials_.empty()) return;
  // Renderers built from templates with the same look share one material.
  using Key = std::tuple<std::string, uint32_t, std::string>;
  // The map holds its materials until the program ends. Colours that pack to the same 32 bits
  // share the material made for the first of them.
  static std::map<Key, std::shared_ptr<Material>> looks;
  auto& m = looks[Key{shader_, color_.ToRGBA32(), texture_}];
  if (!m) {
    m = std::make_shared<Material>(shader_);
    m->setColor(color_);
    if (!texture_.empty()) m->setMainTexture(Texture2D::Load(texture_));
  }
  setSharedMaterial(m);
}

void MeshRenderer::OnEnable() { RenderList<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { RenderList<MeshRenderer>::Remove(this); }
void MeshRenderer::OnDestroy() { RenderList<MeshRenderer>::Remove(this); }

void MeshRenderer::Reflect(FieldVisitor& v) {
  v.Field("color", color_);
  v.Field("texture", texture_);
  v.Field("shader", shader_);
  v.Field("sortingOrder", sortingOrder_);
}

}  // namespace engine
