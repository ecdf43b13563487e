/*
 * Picks the colour scheme for the current level and builds the scene's materials from it. Awake
 * and UseEnvironment both lead to Refresh, which settles the environment, then the scheme index,
 * then the materials. The materials are copies, so the environment's own, which the cache may
 * share, keep their colours.
 */
#include "game/presentation/EnvironmentManager.h"

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/stage/LevelManager.h"

namespace {

// Settings that cannot be read still leave one neutral scheme, so the road is drawn.
std::shared_ptr<Korvane::Environment> Fallback() {
  // Built once and kept for the whole run, so references into it stay valid.
  static auto env = [] {
    auto e = std::make_shared<Korvane::Environment>();
    Korvane::ColorInfo info;
    info.background = engine::Gradient(engine::Color(0.55f, 0.8f, 0.5f), engine::Color(0.49f, 0.74f, 0.44f));
    info.fogColor = engine::Color(0.8f, 0.9f, 0.85f);
    info.treeColor = engine::Color(0.25f, 0.6f, 0.3f);
    info.grassColor = engine::Color(0.6f, 0.85f, 0.4f);
    info.stoneColor = engine::Color(0.7f, 0.7f, 0.65f);
    info.nearMissColor = engine::Color(1.0f, 0.3f, 0.2f);
    info.lightColor = engine::Color::white();
    e->colorSchema.colorList.push_back(info);
    for (auto* m : {&e->playerRoadMat, &e->sideRoadMat, &e->groundColorMat, &e->groundColorMat2, &e->deepGroundMat,
                    &e->additionalLineMat, &e->treeMat, &e->grassMat, &e->stoneMat})
      *m = std::make_shared<engine::Material>();
    return e;
  }();
  return env;
}

// A missing source gives a new default material, so Refresh can set colours without checking for
// null.
std::shared_ptr<engine::Material> CopyOf(const std::shared_ptr<engine::Material>& shared) {
  return shared ? std::make_shared<engine::Material>(*shared) : std::make_shared<engine::Material>();
}

// How much light the shaded parts of a crown keep.
constexpr float kTreeShade = 0.68f;

engine::Color KeyColor(const engine::Gradient& g, size_t index) {
  const auto& keys = g.colorKeys();
  if (keys.empty()) return engine::Color::white();
  // An index past the end takes the last key, so a gradient with a single colour serves both
  // ground materials.
  return keys[std::min(index, keys.size() - 1)].color;
}

}  // namespace

void EnvironmentManager::Awake() {
  // An object refused as the instance loads and builds nothing.
  if (!CheckInstance()) return;
  // An environment assigned beforehand is kept.
  if (!myEnvironment) myEnvironment = Korvane::Environment::Load();
  Refresh();
}

void EnvironmentManager::UseEnvironment(std::shared_ptr<Korvane::Environment> env) {
  myEnvironment = std::move(env);
  Refresh();
}

const Korvane::ColorInfo& EnvironmentManager::CurrentInfo() const {
  // Guards calls made before Refresh has run. The reference returned points into the environment
  // and holds until that is replaced.
  const auto& env = myEnvironment && myEnvironment->ColorCount() > 0 ? myEnvironment : Fallback();
  return env->colorSchema.colorList[static_cast<size_t>(currentIndex) % env->colorSchema.colorList.size()];
}

void EnvironmentManager::Refresh() {
  if (!myEnvironment || myEnvironment->ColorCount() == 0) myEnvironment = Fallback();
  int count = myEnvironment->ColorCount();
  int level = LevelManager::Instance()->CurrentLevel();
  // Levels beyond the list start over: with 4 schemes, level 6 takes scheme 2. It must be set
  // before the colours are read, as CurrentInfo selects by it.
  currentIndex = ((level % count) + count) % count;

  const Korvane::Environment& env = *myEnvironment;
  const engine::Gradient& g = CurrentFloorColor();
  groundColorMat = CopyOf(env.groundColorMat);
  groundColorMat->setColor(KeyColor(g, 0));
  groundColorMat2 = CopyOf(env.groundColorMat2);
  groundColorMat2->setColor(KeyColor(g, 1));
  playerRoadMat = CopyOf(env.playerRoadMat);
  playerRoadMat->setMainTexture(MyRoadTexture());
  sideRoadMat = CopyOf(env.sideRoadMat);
  sideRoadMat->setMainTexture(RoadTexture());
  additionalLineMat = CopyOf(env.additionalLineMat);
  additionalLineMat->setMainTexture(DotRoadTexture());
  deepGroundMat = CopyOf(env.deepGroundMat);
  engine::Color deep = KeyColor(g, 1);
  // A slightly darker form of the second ground colour: a green of 0.44 becomes 0.34, with alpha
  // unchanged.
  deepGroundMat->setColor({deep.r - 0.1f, deep.g - 0.1f, deep.b - 0.1f, deep.a});
  treeMat = CopyOf(env.treeMat);
  treeMat->setColor(TreeColor());
  // Made from the same source as treeMat, so the two differ in colour alone.
  treeShadeMat = CopyOf(env.treeMat);
  const engine::Color tree = TreeColor();
  // Scaling the three channels alike darkens the crown without changing its hue: a green of 0.6
  // becomes 0.408.
  treeShadeMat->setColor({tree.r * kTreeShade, tree.g * kTreeShade, tree.b * kTreeShade, tree.a});
  grassMat = CopyOf(env.grassMat);
  grassMat->setColor(GrassColor());
  stoneMat = CopyOf(env.stoneMat);
  stoneMat->setColor(StoneColor());
}

CROSSWAY_REGISTER_COMPONENT(EnvironmentManager);
