#pragma once
// The geometry the lanes share: headings, the curves of their painted fillers and the paint.

#include <vector>

#include "engine/core/Math.h"
#include "game/geometry/MeshInfo.h"

namespace Korvane {
class MeshMaker;
}  // namespace Korvane

namespace LaneCurve {

constexpr float kDeg = 0.017453292f;
constexpr float kSqrt2 = 1.4142135f;

/// v turned `heading` degrees about the up axis.
engine::Vector3 Turn(const engine::Vector3& v, float heading);
/// The point at t on the quadratic curve from a through the control b to c.
engine::Vector3 Bezier(engine::Vector3 a, engine::Vector3 b, const engine::Vector3& c, float t);
/// The 21 sections of the strip between the curves `outer` and `inner`, each facing the next,
/// the last facing `lastForward`.
void BendSections(std::vector<MeshInfo>& out, const engine::Vector3 (&outer)[3], const engine::Vector3 (&inner)[3],
                  bool isClockwise, const engine::Vector3& lastForward);
/// Meshes the sections as painted line (no collider), in the scheme's line colour where it has one.
void PaintLine(Korvane::MeshMaker* maker, const std::vector<MeshInfo>& sections);

}  // namespace LaneCurve
