/*
 * Gives the materials held by EnvironmentManager to a map model's renderers just before the base
 * Show runs. Multi-part models are coloured in one of two ways: through separate renderer lists,
 * one material to a list, or through the numbered slots of a single mesh renderer. The materials
 * are fetched anew at each Show, so a model takes whatever the manager returns at that moment.
 * WaterModel colours nothing and instead passes the player's trigger contact on to its map object.
 */
#include "game/stage/scenery/SceneryModels.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/presentation/EnvironmentManager.h"
#include "game/stage/MapObject.h"

namespace {

// Renderers of other kinds are passed over; the result is null when the model has no mesh
// renderer, so callers test it.
engine::MeshRenderer* FirstMeshRenderer(const Korvane::MapModel& model) {
  for (auto* r : model.MyRendererList())
    if (auto* mr = dynamic_cast<engine::MeshRenderer*>(r)) return mr;
  return nullptr;
}

/// Puts materials into slots of the model's first renderer, growing its list as needed.
void SetSlots(const Korvane::MapModel& model,
              std::initializer_list<std::pair<size_t, std::shared_ptr<engine::Material>>> slots) {
  auto* r = FirstMeshRenderer(model);
  if (!r) return;
  // The edits go into a copy that is set back whole, so slots not named keep their material.
  auto mats = r->sharedMaterials();
  for (const auto& [slot, mat] : slots) {
    // Gaps repeat the last material: [A] with slot 2 grows to [A, A, A] before slot 2 is replaced.
    // An empty list grows with nulls.
    if (mats.size() <= slot) mats.resize(slot + 1, mats.empty() ? nullptr : mats.back());
    mats[slot] = mat;
  }
  r->setSharedMaterials(std::move(mats));
}

}  // namespace

void TreeModel::Show() {
  auto* env = EnvironmentManager::Instance();
  // The casts skip empty references and renderers that are not mesh renderers.
  for (auto& ref : treeRenderList)
    if (auto* mr = dynamic_cast<engine::MeshRenderer*>(ref.get())) mr->setSharedMaterial(env->TreeMat());
  for (auto& ref : treeShadeRenderList)
    if (auto* mr = dynamic_cast<engine::MeshRenderer*>(ref.get())) mr->setSharedMaterial(env->TreeShadeMat());
  for (auto& ref : stoneRenderList)
    if (auto* mr = dynamic_cast<engine::MeshRenderer*>(ref.get())) mr->setSharedMaterial(env->StoneMat());
  for (auto& ref : grassRenderList)
    if (auto* mr = dynamic_cast<engine::MeshRenderer*>(ref.get())) mr->setSharedMaterial(env->GrassMat());
  MapModel::Show();
}

void TreeModel::Reflect(engine::FieldVisitor& v) {
  MapModel::Reflect(v);
  v.Field("treeRenderList", treeRenderList);
  v.Field("treeShadeRenderList", treeShadeRenderList);
  v.Field("stoneRenderList", stoneRenderList);
  v.Field("grassRenderList", grassRenderList);
}

void TreeStoneModel::Show() {
  auto* env = EnvironmentManager::Instance();
  SetSlots(*this, {{2, env->TreeMat()}, {3, env->GrassMat()}});
  MapModel::Show();
}

void GrassAndStoneModel::Show() {
  auto* env = EnvironmentManager::Instance();
  SetSlots(*this, {{1, env->GrassMat()}, {0, env->StoneMat()}});
  MapModel::Show();
}

void GrassModel::Show() {
  if (auto* r = FirstMeshRenderer(*this)) r->setSharedMaterial(EnvironmentManager::Instance()->GrassMat());
  MapModel::Show();
}

void StoneModel::Show() {
  SetSlots(*this, {{0, EnvironmentManager::Instance()->StoneMat()}});
  MapModel::Show();
}

void WaterModel::OnTriggerEnter(engine::Collider* other) {
  // Other colliders, such as traffic, must not count as the player reaching the water.
  if (!other || !other->gameObject()->CompareTag("Player")) return;
  if (auto* obj = MapObj()) obj->OnHittedEnter(other);
}

CROSSWAY_REGISTER_COMPONENT(TreeModel);
CROSSWAY_REGISTER_COMPONENT(TreeStoneModel);
CROSSWAY_REGISTER_COMPONENT(GrassAndStoneModel);
CROSSWAY_REGISTER_COMPONENT(GrassModel);
CROSSWAY_REGISTER_COMPONENT(StoneModel);
CROSSWAY_REGISTER_COMPONENT(WaterModel);
