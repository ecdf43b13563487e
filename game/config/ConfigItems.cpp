/*
 * Works out a shop offer's gold cost and draws prizes by weight, walking running ranges over the
 * rows PoolOf keeps.
 */
#include <cmath>

#include "engine/core/Random.h"
#include "game/config/ConfigBonusPoolItem.h"
#include "game/config/ConfigShopItem.h"

int ConfigShopItem::GoldPrice() const { return TruncateToInt(std::floor(price_)); }

ConfigBonusPoolItem::Pool ConfigBonusPoolItem::PoolOf(const Pool& rows, Weight weight) {
  Pool pool;
  for (const auto& row : rows)
    if (row && ((*row).*weight)() != 0) pool.push_back(row);
  return pool;
}

std::shared_ptr<const ConfigBonusPoolItem> ConfigBonusPoolItem::DrawByWeight(const Pool& rows, Weight weight) {
  Pool pool = PoolOf(rows, weight);
  if (pool.empty()) return nullptr;
  long long sum = 0;
  for (const auto& row : pool) sum += ((*row).*weight)();
  // The draw below takes an int, so a sum beyond it cannot be used.
  if (sum <= 0 || sum > 0x7fffffff) return pool.front();
  const long long r = engine::Random::Range(0, static_cast<int>(sum));
  long long start = 0;
  for (const auto& row : pool) {
    const long long w = ((*row).*weight)();
    // Weights 2, 0 and 3 leave two rows and sum 5; r = 2 misses [0, 2) and falls in [2, 5).
    if (start <= r && r < start + w) return row;
    start += w;
  }
  return pool.front();
}
