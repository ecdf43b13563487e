#pragma once
// Runs the world's tweens once a frame, after the components' LateUpdate and before rendering.
// A tween created before that point in a frame gets that frame's time; one created while the
// tweens run (in a callback) starts with the next frame.

#include <memory>
#include <vector>

#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenSystem final : public WorldSystem {
 public:
  explicit TweenSystem(World& world) : world_(world) {}
  ~TweenSystem() override;

  void LateUpdate() override;
  /// Tweens tied to no object die with the scene (their callbacks may hold its objects);
  /// the others die when their targets do.
  void SceneUnloading() override;

  void Add(std::shared_ptr<Tween> tween);
  /// Kills the tweens whose target or id is `targetOrId`; how many.
  int Kill(const void* targetOrId, bool complete = false);
  int KillAll(bool complete = false);
  int Pause(const void* targetOrId);
  int Play(const void* targetOrId);
  /// Live tweens (playing or paused) of a target or id.
  int Count(const void* targetOrId) const;
  int activeCount() const;
  World& world() const { return world_; }

 private:
  template <class F>
  int ForMatching(const void* key, F&& f);

  World& world_;
  std::vector<std::shared_ptr<Tween>> tweens_;
  std::vector<std::shared_ptr<Tween>> added_;
  bool updating_ = false;
};

}  // namespace engine
