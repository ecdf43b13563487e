/*
 * Numbers the floor kinds and pairs each with the name used for it in text.
 */
#pragma once
// Which kind of floor a level record asks for.

#include "engine/scene/Fields.h"

// Level records may give a kind by number, so changing a value changes what existing data means.
// FloorTally sizes its counters from MovableBridge, 17 + 1 = 18 slots, and ignores a kind numbered
// beyond that.
enum class LineType {
  Building = 0,
  Road = 1,
  Signal = 2,
  Train = 3,
  None = 4,
  Cliff = 5,
  River = 6,
  Billiards = 7,
  TrainBilliards = 8,
  ThreeLine = 9,
  Horizontal = 10,
  Tutorial_start = 11,
  Tutorial_end = 12,
  Bridge = 13,
  RoundAbout = 14,
  Highway = 15,
  UpRoundAbout = 16,
  MovableBridge = 17,
};

// FloorTally::ByName walks this list, so a kind without an entry here would be missing from its
// result.
template <>
struct engine::EnumNames<LineType> {
  static constexpr EnumName<LineType> values[] = {
      {"Building", LineType::Building},
      {"Road", LineType::Road},
      {"Signal", LineType::Signal},
      {"Train", LineType::Train},
      {"None", LineType::None},
      {"Cliff", LineType::Cliff},
      {"River", LineType::River},
      {"Billiards", LineType::Billiards},
      {"TrainBilliards", LineType::TrainBilliards},
      {"ThreeLine", LineType::ThreeLine},
      {"Horizontal", LineType::Horizontal},
      {"Tutorial_start", LineType::Tutorial_start},
      {"Tutorial_end", LineType::Tutorial_end},
      {"Bridge", LineType::Bridge},
      {"RoundAbout", LineType::RoundAbout},
      {"Highway", LineType::Highway},
      {"UpRoundAbout", LineType::UpRoundAbout},
      {"MovableBridge", LineType::MovableBridge},
  };
};
