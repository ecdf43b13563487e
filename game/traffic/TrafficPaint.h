#pragma once
// The paint of a traffic vehicle: its kind's colour variations are textures whose centre pixel is
// the body colour; the body is tinted rather than textured so that every vehicle still batches
// with its kind. A variation too close to the player's own colour is never drawn, so the
// player's car stays the one car of its colour on the road.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {
class GameObject;
}

namespace TrafficPaint {

/// Colours closer than this (RGB distance) read as the same paint.
inline constexpr float kSameColourDistance = 0.2f;

float Distance(const engine::Color& a, const engine::Color& b);
/// The body colour a variation texture stands for (none when it cannot be loaded).
std::optional<engine::Color> ColourOf(const std::string& texturePath);
/// The indices of `colours` not within kSameColourDistance of `avoid`; every index when all are.
std::vector<int> AllowedAgainst(const std::vector<engine::Color>& colours, const std::optional<engine::Color>& avoid);
/// The paint of the player's current car, from its skin's record (none before a car is chosen).
std::optional<engine::Color> PlayerColour();
/// Tints every part of `model` that wears the body colour (the colour of its "Body" or "Cab"
/// part); glass, tyres, trim and signs keep theirs. Returns how many parts were tinted.
int Paint(engine::GameObject* model, const engine::Color& colour);

}  // namespace TrafficPaint
