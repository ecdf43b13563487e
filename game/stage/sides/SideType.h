#pragma once
// What is laid beside a plain floor; each kind draws from its own pool.

#include "engine/scene/Fields.h"

enum class SideType { Ground = 0, MapObjGround = 1, River = 2, Road = 3, Train = 4, Highway = 5, HighRoundabout = 6 };

template <>
struct engine::EnumNames<SideType> {
  static constexpr EnumName<SideType> values[] = {
      {"Ground", SideType::Ground},   {"MapObjGround", SideType::MapObjGround},
      {"River", SideType::River},     {"Road", SideType::Road},
      {"Train", SideType::Train},     {"Highway", SideType::Highway},
      {"HighRoundabout", SideType::HighRoundabout}};
};
