/*
 * Enumerates the statistics kept for each car and ties each value to its text, so that counters
 * can be written by name and read back.
 */
#pragma once
// Per-car statistics; the names are the keys of the stored counters.

#include "engine/scene/Fields.h"

enum class AchievementType {
  Unknown = 0,
  MagnetCoin = 101,
  HighestScore = 102,
  PassBy = 103,
  Smashup = 104,
  PassLevel = 105,
  PlayLevel = 106,
  NoBraking = 107,
  AllSkinColor = 108,
};

// A type needs a row here to be found by name; renaming one leaves counters stored under the old
// name unmatched.
template <>
struct engine::EnumNames<AchievementType> {
  static constexpr EnumName<AchievementType> values[] = {
      {"Unknown", AchievementType::Unknown},           {"MagnetCoin", AchievementType::MagnetCoin},
      {"HighestScore", AchievementType::HighestScore}, {"PassBy", AchievementType::PassBy},
      {"Smashup", AchievementType::Smashup},           {"PassLevel", AchievementType::PassLevel},
      {"PlayLevel", AchievementType::PlayLevel},       {"NoBraking", AchievementType::NoBraking},
      {"AllSkinColor", AchievementType::AllSkinColor},
  };
};
