#pragma once
// The generated parts of a traffic circle: the ring road (a strip all the way round) and the
// grass island (a fan), both in the builder's own coordinates around its origin.

namespace Korvane {
class MeshMaker;
class FanMaker;
}  // namespace Korvane

namespace CircleModel {

/// A closed ring between the two radii, seen from above (or from below).
void BuildRing(Korvane::MeshMaker& maker, float innerRadius, float outerRadius, bool fromBelow = false);
/// A disc of the radius.
void BuildDisc(Korvane::FanMaker& maker, float radius);

}  // namespace CircleModel
