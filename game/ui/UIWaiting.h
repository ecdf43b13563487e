#pragma once
// The waiting spinner (canvas "UIWaitingCanvas"): a circle that turns once every two seconds
// while shown.

#include "engine/tween/Tweens.h"
#include "game/core/SingletonMono.h"

class UIWaiting : public Korvane::SingletonMono<UIWaiting> {
 public:
  static constexpr const char* kCanvasName = "UIWaitingCanvas";
  static constexpr float kCanvasDepth = 3.0f;
  static constexpr float kTurnSeconds = 2.0f;

  void Show();
  void Close();

  engine::GameObject* spinner() const { return spinner_.get(); }
  engine::Transform* circle() const { return circle_.get(); }
  const engine::TweenRef& tween() const { return tween_; }

 protected:
  void OnAwake() override;

 private:
  engine::Ref<engine::GameObject> spinner_;
  engine::Ref<engine::Transform> circle_;
  engine::TweenRef tween_;
};
