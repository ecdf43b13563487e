#include "game/stage/roundabout/CircleModel.h"

#include <vector>

#include "game/geometry/FanMaker.h"
#include "game/geometry/MeshMaker.h"
#include "game/stage/roundabout/RoundPath.h"

namespace CircleModel {

namespace {
// Ten-degree sections: round enough seen from the car, few enough to stay low-poly.
constexpr int kSections = 36;
}  // namespace

void BuildRing(Korvane::MeshMaker& maker, float innerRadius, float outerRadius, bool fromBelow) {
  std::vector<MeshInfo> sections;
  sections.reserve(kSections + 1);
  for (int i = 0; i <= kSections; ++i) {
    const float a = 360.0f * static_cast<float>(i) / kSections;
    const engine::Vector3 in = RoundPath::Offset(a, innerRadius);
    const engine::Vector3 out = RoundPath::Offset(a, outerRadius);
    // Going round by rising angle the island lies on the right.
    if (fromBelow)
      sections.emplace_back((in + out) / 2.0f, out, in);
    else
      sections.emplace_back((in + out) / 2.0f, in, out);
  }
  maker.UpdateDirect(true);
  maker.MakeMesh(sections, false, 0.02f);
}

void BuildDisc(Korvane::FanMaker& maker, float radius) {
  std::vector<MeshInfo> sections;
  sections.reserve(kSections + 1);
  for (int i = 0; i <= kSections; ++i) {
    const float a = 360.0f * static_cast<float>(i) / kSections;
    const engine::Vector3 rim = RoundPath::Offset(a, radius);
    sections.emplace_back(rim / 2.0f, engine::V3::zero, rim);
  }
  maker.UpdateDirect(true);
  maker.MakeMesh(sections, false, 0.0f);
}

}  // namespace CircleModel
