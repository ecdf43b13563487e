#pragma once
// Easing functions: progress in [0, 1] of a tween's time to progress of its value. The In/Out
// families are the usual polynomial, sine, exponential, circular, back, elastic and bounce
// curves; Back overshoots and Elastic rings, so their values leave [0, 1] between the ends.

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// The eased progress at time fraction t (clamped to [0, 1]); 0 at 0 and 1 at 1 for every ease.
/// `overshoot` sets how far Back swings past its ends.
float Evaluate(Ease ease, float t, float overshoot = 1.70158f);
const char* EaseName(Ease ease);

}  // namespace engine
