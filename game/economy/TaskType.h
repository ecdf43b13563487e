/*
 * Numbers the counted statistics and ties each number to its name. The config table's task rows
 * refer to a statistic by number, the stored counters by name.
 */
#pragma once
// The player's lifetime statistics; the names are the keys of the stored counters.

#include "engine/scene/Fields.h"

// TaskManager accepts the whole range from LoginGame to CarAmount, so a new type needs a number
// inside it or a wider check.
enum class TaskType {
  Unknown = 0,
  LoginGame = 201,
  HighestScore = 202,
  Smashup = 203,
  MagnetCoin = 204,
  PassBy = 205,
  OpenNormalTreasure = 206,
  OpenLuxuryTreasure = 207,
  Level = 208,
  CarAmount = 209,
};

template <>
struct engine::EnumNames<TaskType> {
  static constexpr EnumName<TaskType> values[] = {
      {"Unknown", TaskType::Unknown},
      {"LoginGame", TaskType::LoginGame},
      {"HighestScore", TaskType::HighestScore},
      {"Smashup", TaskType::Smashup},
      {"MagnetCoin", TaskType::MagnetCoin},
      {"PassBy", TaskType::PassBy},
      {"OpenNormalTreasure", TaskType::OpenNormalTreasure},
      {"OpenLuxuryTreasure", TaskType::OpenLuxuryTreasure},
      {"Level", TaskType::Level},
      {"CarAmount", TaskType::CarAmount},
  };
};
