#pragma once
// Holds the environment settings, picks the colour scheme of the current level and prepares
// per-scheme copies of the shared materials, which everything built afterwards takes. Objects
// built before a refresh keep the copies they were given.

#include <memory>

#include "game/core/SceneSingleton.h"
#include "game/presentation/Environment.h"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

class EnvironmentManager : public Korvane::SceneSingleton<EnvironmentManager> {
 public:
  void Awake() override;

  /// Materials for the scheme of the current level, made afresh.
  void Refresh();
  /// Uses these settings from now on and refreshes (tools, tests).
  void UseEnvironment(std::shared_ptr<Korvane::Environment> env);

  const std::shared_ptr<Korvane::Environment>& MyEnvironment() const { return myEnvironment; }
  /// Index of the current scheme: the current level modulo the scheme count.
  int CurrentIndex() const { return currentIndex; }
  const Korvane::ColorInfo& CurrentInfo() const;

  const engine::Color& CurrentColor() const { return CurrentInfo().FogColor(); }
  const engine::Gradient& CurrentFloorColor() const { return CurrentInfo().Background(); }
  const std::shared_ptr<engine::Texture2D>& MyRoadTexture() const { return CurrentInfo().myRoadTexture; }
  const std::shared_ptr<engine::Texture2D>& RoadTexture() const { return CurrentInfo().roadTexture; }
  const std::shared_ptr<engine::Texture2D>& DotRoadTexture() const { return CurrentInfo().dotRoadTexture; }
  const engine::Color& TreeColor() const { return CurrentInfo().TreeColor(); }
  const engine::Color& GrassColor() const { return CurrentInfo().GrassColor(); }
  const engine::Color& StoneColor() const { return CurrentInfo().StoneColor(); }
  const engine::Color& NearMissColor() const { return CurrentInfo().NearMissColor(); }
  const engine::Color& LightColor() const { return CurrentInfo().LightColor(); }

  const std::shared_ptr<engine::Material>& GroundColorMat() const { return groundColorMat; }
  const std::shared_ptr<engine::Material>& GroundColorMat2() const { return groundColorMat2; }
  const std::shared_ptr<engine::Material>& PlayerRoadMat() const { return playerRoadMat; }
  const std::shared_ptr<engine::Material>& SideRoadMat() const { return sideRoadMat; }
  const std::shared_ptr<engine::Material>& AdditionalLineMat() const { return additionalLineMat; }
  const std::shared_ptr<engine::Material>& DeepGroundMat() const { return deepGroundMat; }
  const std::shared_ptr<engine::Material>& TreeMat() const { return treeMat; }
  /// The tree colour in shade, for the darker parts of a crown.
  const std::shared_ptr<engine::Material>& TreeShadeMat() const { return treeShadeMat; }
  const std::shared_ptr<engine::Material>& GrassMat() const { return grassMat; }
  const std::shared_ptr<engine::Material>& StoneMat() const { return stoneMat; }

 private:
  std::shared_ptr<Korvane::Environment> myEnvironment;
  int currentIndex = 0;
  std::shared_ptr<engine::Material> groundColorMat, groundColorMat2, playerRoadMat, sideRoadMat, additionalLineMat,
      deepGroundMat, treeMat, treeShadeMat, grassMat, stoneMat;
};
