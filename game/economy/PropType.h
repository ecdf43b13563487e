#pragma once
// Everything that can be given, sold or drawn: resources are 1xx, props 2xx. The numbers are the
// reward, prize and shop-item kinds of the configuration.

#include "engine/scene/Fields.h"

enum class PropType {
  Unknown = 0,
  Coin = 101,
  Oil = 102,
  Chip = 103,
  Key = 104,
  CoinMagnet = 201,
  DoubleCoin = 202,
  Invincible = 203,
};

template <>
struct engine::EnumNames<PropType> {
  static constexpr EnumName<PropType> values[] = {
      {"Unknown", PropType::Unknown},
      {"Coin", PropType::Coin},
      {"Oil", PropType::Oil},
      {"Chip", PropType::Chip},
      {"Key", PropType::Key},
      {"CoinMagnet", PropType::CoinMagnet},
      {"DoubleCoin", PropType::DoubleCoin},
      {"Invincible", PropType::Invincible},
  };
};
