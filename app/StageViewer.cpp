/*
 * Builds one level table in a world of its own, steps it for a fixed number of frames and looks at
 * the whole road from above. After each world frame the camera is placed afresh from the floors
 * then standing, and only then is a screenshot attempted, so pictures follow the road as it grows.
 * A failed screenshot or a stage without a table turns the exit status to 1 without ending the run
 * early.
 */
#include "app/StageViewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Presentation.h"
#include "app/Session.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/core/GameLayers.h"
#include "game/presentation/EnvironmentManager.h"
#include "game/scoring/collectables/CollectableSpawners.h"
#include "game/stage/BaseFloor.h"
#include "game/stage/LevelManager.h"
#include "game/stage/SpawnerManager.h"
#include "game/stage/StageLoader.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageTable.h"

namespace app {
namespace {

// Used both for the camera's rotation and for the distance worked out in FrameChain, so the two
// stay in agreement.
constexpr float kPitch = 58.0f;
constexpr float kFov = 45.0f;

// Frames every floor of the chain: the camera looks down the road at kPitch from behind, far
// enough back for the whole length and width to fit the portrait screen.
void FrameChain(engine::Camera* camera, const Options& options) {
  StageCreater* creater = StageManager::Instance()->GetStageCreater();
  BaseFloor* floor = creater ? creater->CurrentEndFloor() : nullptr;
  if (!floor) return;
  // Inverted bounds, so the first floor visited sets both corners.
  engine::Vector3 lo(1e9f), hi(-1e9f);
  for (; floor; floor = floor->NextFloor) {
    lo = glm::min(lo, floor->MyWorldPos());
    hi = glm::max(hi, floor->MyWorldPos());
  }
  const float halfRoad = 8.0f;  // some ground either side of the player's road
  lo -= engine::Vector3(halfRoad, 0, 3);
  hi += engine::Vector3(halfRoad, 0, 3);
  const engine::Vector3 centre = (lo + hi) * 0.5f;
  const float ez = (hi.z - lo.z) * 0.5f, ex = (hi.x - lo.x) * 0.5f, ey = (hi.y - lo.y) * 0.5f;
  // The casts matter: as integers 540 / 960 would be 0 and the width would never fit.
  const float aspect = static_cast<float>(options.width) / static_cast<float>(options.height);
  const float tanV = std::tan(kFov * 0.5f * engine::Mathf::Deg2Rad);
  const float tanH = tanV * aspect;
  const float p = kPitch * engine::Mathf::Deg2Rad;
  // Half the road's extent as seen along the picture's vertical axis: length is foreshortened by
  // the sine of the pitch, height by its cosine.
  const float along = ez * std::sin(p) + ey * std::cos(p);
  // The tighter of the two fits wins, with 8% margin; the last term makes up for the near end
  // standing closer than the centre. With ez 50, ey 0, ex 8 and a 540 × 960 picture, height needs
  // about 102 and width about 34, so d is 102.4 * 1.08 + 26.5, roughly 137.
  const float d = std::max(along / tanV, ex / tanH) * 1.08f + ez * std::cos(p);
  const engine::Vector3 forward = engine::Quat::Euler(kPitch, 0, 0) * engine::V3::forward;
  camera->transform()->setPosition(centre - forward * d);
  camera->transform()->setEulerAngles({kPitch, 0, 0});
  camera->setFarClipPlane(d * 2.0f + 200.0f);
}

// The level a table plays as in the shipped level lists, or -1 when it is in neither.
int ListedLevel(const std::string& stage) {
  const auto table = LevelTable::Load(stage);
  if (!table) return -1;
  // List A is searched first, so a table in both lists gets its index from A. The index counts
  // from 0.
  for (const char* listPath : {StageManager::STAGE_TABLE_A, StageManager::STAGE_TABLE_B})
    if (const auto list = StageTable::Load(listPath))
      for (size_t i = 0; i < list->levelList.size(); ++i)
        if (list->levelList[i].levelTable == table) return static_cast<int>(i);
  return -1;
}

}  // namespace

int RunStageViewer(const Options& options) {
  constexpr float kFrameTime = 1.0f / 60.0f;
  const int frames = options.frames.value_or(120);
  engine::Screen::SetSize(options.width, options.height);
  // Declared outside the block below so that the world is destroyed while the display still
  // exists.
  std::unique_ptr<engine::Display> display;
  int status = 0;
  {
    Korvane::GameLayers::Configure();
    engine::World world;
    world.system<engine::RenderSystem>().setAutoRender(false);

    auto* camGo = engine::GameObject::Create("Main Camera");
    camGo->setTag("MainCamera");
    auto* camera = camGo->AddComponent<engine::Camera>();
    camera->setFieldOfView(kFov);
    auto* lightGo = engine::GameObject::Create("Directional Light");
    lightGo->transform()->setEulerAngles({50, -30, 0});
    lightGo->AddComponent<engine::Light>()->setIntensity(1.0f);

    // Colours follow the level as in play, so a listed table shows in its own scheme.
    if (const int level = ListedLevel(options.stage); level >= 0) LevelManager::Instance()->UseLevel(level);
    auto* env = EnvironmentManager::Instance();
    // Read after UseLevel, so that the background can follow the chosen level.
    camera->setBackgroundColor(env ? env->CurrentColor() : engine::Color(0.8f, 0.9f, 0.85f));
    engine::RenderSettings::fog = false;
    Korvane::SpawnerManager::Instance();
    StageManager::Instance();
    BaseGimmick::LoadAll();  // floors hand themselves to their collectable gimmicks
    StageLoader::Open(options.stage);

    for (int i = 0; i < frames; ++i) {
      world.Frame(kFrameTime);
      FrameChain(camera, options);
      if (!TakeScreenshots(world, options, engine::Time::frameCount(), display)) status = 1;
    }
    if (!TakeScreenshots(world, options, -1, display)) status = 1;
    // Checked only after the loop, so a missing table still runs every frame before it is
    // reported.
    if (!StageManager::Instance()->CurrentTable()) {
      std::fprintf(stderr, "crossway: %s: no level table to view\n", options.stage.c_str());
      status = 1;
    }
  }
  return status;
}

}  // namespace app
