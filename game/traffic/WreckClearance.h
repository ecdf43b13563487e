#pragma once
// Wrecks that lie on the player's road are cleared away a moment after the crash: left there they
// would close the road for good, and a car waiting behind them could only time out.

#include <vector>

namespace engine {
class Collider;
}

namespace WreckClearance {

/// Long enough to see the crash and the wreck come to rest.
inline constexpr float kShownSeconds = 2.0f;
/// How often a wreck beside the road looks again (another crash may push it on).
inline constexpr float kRecheckSeconds = 0.5f;

/// Whether the wreck's box, reaching a little below its wheels, overlaps a floor the player drives on.
bool BlocksPlayerRoad(const engine::Collider& wreck, std::vector<engine::Collider*>& buffer);

}  // namespace WreckClearance
