#include "game/stage/scenery/Tree.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/stage/scenery/ModelBuilder.h"
#include "game/stage/scenery/SceneryModels.h"

namespace {
enum class Tint { Own, Tree, TreeShade, Stone, Grass };

bool IsColor(const engine::Color& c, int r, int g, int b) {
  auto near = [](float f, int v) { return std::abs(f * 255.0f - static_cast<float>(v)) < 1.5f; };
  return near(c.r, r) && near(c.g, g) && near(c.b, b);
}

// Parts on a white or light grey base take the scheme's tree colour, parts on a mid grey base its
// shade; stones and grass are drawn in their own marker greys; coloured parts (trunks) keep their own.
Tint TintOf(engine::Renderer* r) {
  auto* mr = dynamic_cast<engine::MeshRenderer*>(r);
  if (!mr || !mr->sharedMaterial()) return Tint::Own;
  engine::Color c = mr->sharedMaterial()->color();
  if (IsColor(c, 0xE2, 0xE2, 0xE2)) return Tint::Stone;
  if (IsColor(c, 0xEA, 0xF2, 0xE4)) return Tint::Grass;
  const float luma = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  if (luma > 0.7f) return Tint::Tree;
  const float spread = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
  return spread < 0.05f && luma > 0.4f ? Tint::TreeShade : Tint::Own;
}
}  // namespace

void Tree::Awake() {
  MapObject::Awake();
  initScale = MyScale();
  // Models are built when first shown: a tree shows one of them, and trees come by the hundred.
  // A new tree waits for whoever places it to pick its model, so it builds just that one.
  if (treeList.empty()) treeList.resize(modelList.size());
  if (!treeList.empty() &&
      treeList[static_cast<size_t>(std::clamp(currentNum, 0, static_cast<int>(treeList.size()) - 1))])
    ShowTree(currentNum);
}

Korvane::MapModel* Tree::BuildTreeModel(size_t i) {
  engine::GameObject* model =
      scenery::BuildModel(modelList[i], transform(), "Model" + std::to_string(i), engine::Vector3(1.2f, 2.5f, 1.2f));
  // The trigger sits on the model: keep it on the tree's layer, which only meets the road.
  model->setLayer(gameObject()->layer());
  engine::Bounds b = scenery::BoundsBelow(model, transform());
  auto* box = model->AddComponent<engine::BoxCollider>();
  box->setIsTrigger(true);
  box->setCenter(b.center);
  box->setSize(glm::max(b.size(), engine::Vector3(0.1f)));
  // After the trigger, so that the model finds it and hides it with the renderers.
  auto* tm = model->AddComponent<TreeModel>();
  std::vector<engine::Renderer*> renderers;
  model->GetComponentsInChildren<engine::Renderer>(renderers, true);
  for (auto* r : renderers) switch (TintOf(r)) {
      case Tint::Tree: tm->treeRenderList.emplace_back(r); break;
      case Tint::TreeShade: tm->treeShadeRenderList.emplace_back(r); break;
      case Tint::Stone: tm->stoneRenderList.emplace_back(r); break;
      case Tint::Grass: tm->grassRenderList.emplace_back(r); break;
      case Tint::Own: break;
    }
  tm->SetModelSize(b.size() * initScale);
  treeList[i] = engine::Ref<Korvane::MapModel>(tm);
  return tm;
}

void Tree::OnActivate() {
  static constexpr float headings[] = {0, 25, 50, 75, 100};
  setMyWorldRotation({0, headings[engine::Random::Range(0, 5)], 0});
}

void Tree::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  engine::GameObject* go = other->gameObject();
  if (go->CompareTag("Floor") || go->CompareTag("PlayerRoad")) Deactivate();
}

void Tree::ShowTree(int num) {
  if (treeList.empty()) return;
  currentNum = std::clamp(num, 0, static_cast<int>(treeList.size()) - 1);
  const auto shown = static_cast<size_t>(currentNum);
  if (!treeList[shown].get() && shown < modelList.size()) BuildTreeModel(shown);
  for (size_t i = 0; i < treeList.size(); ++i) {
    Korvane::MapModel* m = treeList[i].get();
    if (!m) continue;
    if (static_cast<int>(i) == currentNum)
      m->Show();
    else
      m->Hide();
  }
}

engine::Vector3 Tree::CurrentSize() const {
  if (treeList.empty() || !treeList[static_cast<size_t>(currentNum)]) return engine::Vector3(0.0f);
  return treeList[static_cast<size_t>(currentNum)]->ModelSize();
}

void Tree::Reflect(engine::FieldVisitor& v) {
  MapObject::Reflect(v);
  v.Field("modelList", modelList);
  v.Field("initScale", initScale);
  v.Field("treeList", treeList);
  v.Field("currentNum", currentNum);
}

CROSSWAY_REGISTER_COMPONENT(Tree);
