/*
 * Builds scenery models from templates, with a plain block in place of a missing one, and measures
 * them. BuildModel asks a cached file check first, so a missing path is looked up once per assets
 * folder however many copies are made. Both measuring functions gather the corners of the
 * renderers' boxes in the space of a given transform: LocalBounds goes through world space,
 * BoundsBelow through the local transforms alone. AttachedModel builds its model when it awakes.
 */
#include "game/stage/scenery/ModelBuilder.h"

#include <map>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/GameObject.h"

namespace scenery {

namespace {
// Whether a model template file exists, asked of the file system once per assets folder and path:
// scenery builds the same few models by the hundred.
bool TemplateExists(const std::string& templatePath) {
  static std::map<std::string, bool> known;
  const std::string key = engine::Paths::AssetsDir().string() + "|" + templatePath;
  auto it = known.find(key);
  // A miss is kept as well, so a template added after the first query is not noticed.
  if (it == known.end()) it = known.emplace(key, !engine::Assets::Resolve(templatePath, {".prefab.json"}).empty()).first;
  return it->second;
}
}  // namespace

engine::GameObject* BuildModel(const std::string& templatePath, engine::Transform* parent, const std::string& name,
                               const engine::Vector3& fallbackSize) {
  // A null from LoadTemplate leads to the block as well.
  const engine::GameObject* tmpl = TemplateExists(templatePath) ? engine::Assets::LoadTemplate(templatePath) : nullptr;
  engine::GameObject* model;
  if (tmpl) {
    model = engine::Object::Instantiate(tmpl, parent, false);
  } else {
    // Said once per path: a pool makes many copies.
    static std::set<std::string> told;
    if (told.insert(templatePath).second)
      engine::Log::Warning("Missing model '" + templatePath + "': a plain block stands in");
    model = engine::GameObject::Create(name);
    model->transform()->SetParent(parent, false);
    auto* block = engine::GameObject::Create("Block");
    block->transform()->SetParent(model->transform(), false);
    // Raised by half its height so that it stands on the model's origin: a height of 6 puts the
    // centre at 3.
    block->transform()->setLocalPosition({0, fallbackSize.y * 0.5f, 0});
    block->transform()->setLocalScale(fallbackSize);
    block->AddComponent<engine::MeshFilter>()->setSharedMesh(engine::Primitives::Get(engine::PrimitiveType::Cube));
    // One material serves all the plain blocks, so changing it through one recolours the rest.
    static auto white = std::make_shared<engine::Material>();
    block->AddComponent<engine::MeshRenderer>()->setSharedMaterial(white);
  }
  model->setName(name);
  return model;
}

engine::Bounds LocalBounds(engine::GameObject* model, engine::Transform* space) {
  engine::Bounds out;
  bool any = false;
  std::vector<engine::Renderer*> renderers;
  model->GetComponentsInChildren<engine::Renderer>(renderers, true);
  for (auto* r : renderers) {
    engine::Bounds b = r->bounds();
    for (int i = 0; i < 8; ++i) {
      // The bits of i choose max or min per axis: 5 gives max x, min y and max z.
      engine::Vector3 corner{(i & 1) ? b.max().x : b.min().x, (i & 2) ? b.max().y : b.min().y,
                             (i & 4) ? b.max().z : b.min().z};
      engine::Vector3 p = space->InverseTransformPoint(corner);
      // The first corner sets the centre; growing from the default box instead would draw in the
      // origin. Without renderers the default box is returned.
      if (!any) {
        out.center = p;
        any = true;
      } else {
        out.Encapsulate(p);
      }
    }
  }
  return out;
}

engine::Bounds BoundsBelow(engine::GameObject* model, engine::Transform* space) {
  engine::Bounds out;
  bool any = false;
  std::vector<engine::Renderer*> renderers;
  model->GetComponentsInChildren<engine::Renderer>(renderers, true);
  for (auto* r : renderers) {
    auto* filter = r->GetComponent<engine::MeshFilter>();
    if (!filter || !filter->sharedMesh()) continue;
    // Composed from the top down, as the transforms compose their world matrices.
    std::vector<engine::Transform*> chain;
    // Stops below space, whose own transform stays out of the result; if space is no ancestor, the
    // chain runs up to the root.
    for (engine::Transform* t = r->transform(); t && t != space; t = t->parent()) chain.push_back(t);
    engine::Matrix4x4 m(1.0f);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      m = m * engine::TRS((*it)->localPosition(), (*it)->localRotation(), (*it)->localScale());
    const engine::Bounds& local = filter->sharedMesh()->bounds();
    engine::Bounds b;
    b.center = engine::Vector3(m * engine::Vector4(local.center, 1.0f));
    // Summing the columns' absolute values gives the half-size of the turned box: a quarter turn
    // about y makes (2, 1, 0.5) into (0.5, 1, 2).
    for (int i = 0; i < 3; ++i) b.extents += glm::abs(engine::Vector3(m[i]) * local.extents[i]);
    for (int i = 0; i < 8; ++i) {
      engine::Vector3 corner{(i & 1) ? b.max().x : b.min().x, (i & 2) ? b.max().y : b.min().y,
                             (i & 4) ? b.max().z : b.min().z};
      if (!any) {
        out.center = corner;
        any = true;
      } else {
        out.Encapsulate(corner);
      }
    }
  }
  return out;
}

}  // namespace scenery

#include "engine/scene/ComponentRegistry.h"
#include "game/stage/MapModel.h"
#include "game/stage/MapObject.h"

void AttachedModel::Awake() {
  // Without its template this becomes a post 0.3 wide and 3 high, and it still gets its MapModel.
  engine::GameObject* model = scenery::BuildModel(templatePath, transform(), "Model", engine::Vector3(0.3f, 3, 0.3f));
  model->AddComponent<Korvane::MapModel>();
}

CROSSWAY_REGISTER_COMPONENT(AttachedModel);
