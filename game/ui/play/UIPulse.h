#pragma once
// Breathes while shown: the element grows a little and back, again and again, to draw the eye
// (the hold-to-drive finger).

#include "engine/scene/Script.h"
#include "engine/tween/Tweens.h"

class UIPulse : public engine::Script<UIPulse> {
 public:
  float scale = 1.12f;
  float period = 0.9f;

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(engine::FieldVisitor& v) override {
    v.Field("scale", scale);
    v.Field("period", period);
  }

 private:
  engine::TweenRef tween_;
};
