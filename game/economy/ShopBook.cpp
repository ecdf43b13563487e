/*
 * Runs the shop's chests, gold offers and coin packs over saved state; the methods are static and
 * read the store afresh. The saved count of chests has meaning only beside the saved day, so the
 * two are read and reset together. A chest opening checks its limits, draws a prize, records the
 * cost and then hands the prize to Credit. Credit pays through RewardDispatcher and flushes, so
 * entries saved just before it go out with the payment. Store purchases end in the same step,
 * after the order id is noted.
 */
#include "game/economy/ShopBook.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "engine/core/Log.h"
#include "game/config/ConfigManager.h"
#include "game/config/ConfigShopItem.h"
#include "game/core/AppConst.h"
#include "game/economy/PropType.h"
#include "game/economy/ResManager.h"
#include "game/economy/RewardDispatcher.h"
#include "game/economy/TaskManager.h"
#include "game/persistence/PlayerPrefsManager.h"

namespace {

struct Day {
  int year, month, day;
};

// Civil date of a day count since 1970-01-01 (proleptic Gregorian), free of the local zone.
Day DayOf(int64_t unixSeconds) {
  // Division truncates toward zero, so negative times are shifted first: -1 becomes day -1, 31
  // December 1969, rather than day 0. Adding 719468 moves the origin to 1 March of year 0, which
  // puts the leap day at the end of each counted year.
  int64_t z = (unixSeconds >= 0 ? unixSeconds : unixSeconds - 86399) / 86400 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months are counted from March here. For time 0, doy is 306, which gives mp 10, day 1 and month
  // 1; January and February belong to the next civil year, so 1969 becomes 1970.
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
  return {y, m, d};
}

std::string Padded(const Day& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day);
  return buf;
}

std::string Unpadded(const Day& d) { return std::to_string(d.year) + std::to_string(d.month) + std::to_string(d.day); }

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int y, int m) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

std::optional<int64_t> StoredTime(std::string_view key) {
  const std::string text = PlayerPrefsManager::LoadEncryptedString(key, "");
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
    engine::Log::Warning("shop: the stored \"" + std::string(key) + "\" is not a time; taken as none");
    return std::nullopt;
  }
  return value;
}

// The weight argument picks which field of the shared bonus pool sets the odds, so both chests
// draw from the same records.
std::optional<ShopBook::Prize> Draw(ConfigBonusPoolItem::Weight weight) {
  auto item =
      ConfigBonusPoolItem::DrawByWeight(Korvane::Singleton<ConfigManager>::Instance()->BonusPool().All(), weight);
  if (!item) return std::nullopt;
  return ShopBook::Prize{item};
}

}  // namespace

std::string ShopBook::DateText(int64_t unixSeconds) { return Padded(DayOf(unixSeconds)); }

std::string ShopBook::LegacyDateText(int64_t unixSeconds) { return Unpadded(DayOf(unixSeconds)); }

bool ShopBook::IsToday(std::string_view stored, int64_t now) {
  const Day today = DayOf(now);
  if (stored == Padded(today)) return true;
  if (stored != Unpadded(today)) return false;
  // The unpadded text of today: it was written today unless an earlier day of the year reads
  // the same (then it may be that day's, and the boxes are given back rather than withheld).
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= DaysIn(today.year, m); ++d) {
      const Day other{today.year, m, d};
      // For "2026111", 11 January finds no earlier match and counts as today; on 1 November the
      // scan meets 11 January first and answers false.
      if ((m < today.month || (m == today.month && d < today.day)) && Unpadded(other) == stored) return false;
    }
  return true;
}

bool ShopBook::DailyReset(int64_t now) {
  const std::string stored = PlayerPrefsManager::LoadEncryptedString(PLAY_DATE_KEY, "");
  if (!stored.empty() && IsToday(stored, now)) return false;
  PlayerPrefsManager::SaveEncryptedString(PLAY_DATE_KEY, DateText(now));
  PlayerPrefsManager::SaveEncryptedInt(LOTTERY_TIMES_KEY, AppConst::DAILY_AD_LOTTERY_COUNT);
  return true;
}

int ShopBook::LotteryTimes(int64_t now) {
  const std::string stored = PlayerPrefsManager::LoadEncryptedString(PLAY_DATE_KEY, "");
  if (stored.empty() || !IsToday(stored, now)) return AppConst::DAILY_AD_LOTTERY_COUNT;
  return PlayerPrefsManager::LoadEncryptedInt(LOTTERY_TIMES_KEY, AppConst::DAILY_AD_LOTTERY_COUNT);
}

int ShopBook::CoolDownLeft(int64_t now) {
  const std::optional<int64_t> last = StoredTime(LATEST_LOTTERY_TIME_KEY);
  if (!last) return 0;
  const int64_t elapsed = now - *last;
  // A negative gap, as after the clock was set back, counts as ready instead of stretching the
  // wait. With 25 s elapsed the result is 35.
  if (elapsed < 0 || elapsed >= watchAdCoolingTime) return 0;
  return static_cast<int>(watchAdCoolingTime - elapsed);
}

ShopBook::Refusal ShopBook::CanOpenNormal(int64_t now) {
  if (LotteryTimes(now) <= 0) return Refusal::NoChance;
  if (CoolDownLeft(now) > 0) return Refusal::CoolingDown;
  return Refusal::None;
}

std::optional<ShopBook::Prize> ShopBook::OpenNormal(int64_t now) {
  // Moves the saved day up to today before the count is lowered; otherwise the lowered count would
  // sit beside an old date and the next LotteryTimes call would report a full allowance.
  DailyReset(now);
  if (CanOpenNormal(now) != Refusal::None) return std::nullopt;
  std::optional<Prize> prize = Draw(&ConfigBonusPoolItem::GeneralBox);
  // Drawn before the count and the time are touched, so an empty pool uses up no chest.
  if (!prize) {
    engine::Log::Warning("shop: the bonus pool has no normal-chest prize");
    return std::nullopt;
  }
  TaskManager::Instance()->Collect(TaskType::OpenNormalTreasure, 1);
  PlayerPrefsManager::SaveEncryptedString(LATEST_LOTTERY_TIME_KEY, std::to_string(now));
  PlayerPrefsManager::SaveEncryptedInt(LOTTERY_TIMES_KEY, LotteryTimes(now) - 1);
  Credit(prize->Prop(), prize->Num());
  return prize;
}

int ShopBook::LuxuryFee() {
  auto item = Korvane::Singleton<ConfigManager>::Instance()->BaseData().Query(LUXURY_BOX_FEE_ID);
  return item ? item->Value() : 0;
}

std::optional<ShopBook::Prize> ShopBook::OpenLuxury() {
  const int fee = LuxuryFee();
  ResManager* res = ResManager::Instance();
  if (!res->IsGoldEnough(fee)) return std::nullopt;
  std::optional<Prize> prize = Draw(&ConfigBonusPoolItem::ExquisiteBox);
  if (!prize) {
    engine::Log::Warning("shop: the bonus pool has no luxury-chest prize");
    return std::nullopt;
  }
  // Payment waits until a prize is in hand, so an empty pool leaves the gold alone.
  if (!res->SpendGold(fee)) return std::nullopt;
  TaskManager::Instance()->Collect(TaskType::OpenLuxuryTreasure, 1);
  Credit(prize->Prop(), prize->Num());
  return prize;
}

bool ShopBook::BuyWithGold(int shopId) {
  auto item = Korvane::Singleton<ConfigManager>::Instance()->Shop().Query(shopId);
  if (!item || item->CurrencyType() != static_cast<int>(CurrencyType::Coin)) return false;
  // The kind is checked before paying, so no gold goes on an offer this method does not deliver.
  if (item->GiveItem() != static_cast<int>(PropType::Oil) && item->GiveItem() != static_cast<int>(PropType::Key))
    return false;
  ResManager* res = ResManager::Instance();
  const int price = item->GoldPrice();
  // A negative price must be refused here: SpendGold(-5) would pass its balance check and add 5
  // gold.
  if (price < 0 || !res->SpendGold(price)) return false;
  return Credit(item->GiveItem(), item->Num());
}

namespace {

std::shared_ptr<const ConfigShopItem> CoinPackSelling(std::string_view productId) {
  auto item = Korvane::Singleton<ConfigManager>::Instance()->Shop().Query([productId](const ConfigShopItem& i) {
    return i.CurrencyType() == static_cast<int>(CurrencyType::IAP) && i.Key() == productId;
  });
  if (!item) engine::Log::Warning("shop: no coin pack sells the product \"" + std::string(productId) + "\"");
  return item;
}

}  // namespace

bool ShopBook::CreditPurchase(std::string_view productId) {
  auto item = CoinPackSelling(productId);
  return item && Credit(static_cast<int>(PropType::Coin), item->Num());
}

namespace {

std::vector<std::string> CreditedOrders() {
  std::vector<std::string> orders;
  const std::string text = PlayerPrefsManager::LoadEncryptedString(ShopBook::CREDITED_ORDERS_KEY, "");
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) orders.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return orders;
}

}  // namespace

bool ShopBook::IsOrderCredited(std::string_view order) {
  const std::vector<std::string> orders = CreditedOrders();
  return std::find(orders.begin(), orders.end(), order) != orders.end();
}

bool ShopBook::CreditPurchase(std::string_view productId, std::string_view order) {
  // A comma inside an id would split it in two when CreditedOrders reads the list back, and the
  // order would no longer be recognised.
  if (order.empty() || order.find(',') != std::string_view::npos) {
    engine::Log::Warning("shop: the store order \"" + std::string(order) + "\" is not a usable order id");
    return false;
  }
  std::vector<std::string> orders = CreditedOrders();
  if (std::find(orders.begin(), orders.end(), order) != orders.end()) return false;
  auto item = CoinPackSelling(productId);
  // The order is not marked yet, so an unknown product leaves it free to be credited on a later
  // report.
  if (!item) return false;
  orders.emplace_back(order);
  // Drops the oldest from the front: with 33 entries one goes and the latest 32 stay.
  if (orders.size() > kCreditedOrdersKept) orders.erase(orders.begin(), orders.end() - kCreditedOrdersKept);
  std::string text;
  for (const std::string& o : orders) text += (text.empty() ? "" : ",") + o;
  // The gold and the order's mark go to disk in one write: a stop between them cannot pay twice.
  PlayerPrefsManager::SaveEncryptedString(CREDITED_ORDERS_KEY, text);
  return Credit(static_cast<int>(PropType::Coin), item->Num());
}

bool ShopBook::Credit(int prop, int num) {
  const bool paid = RewardDispatcher::Give(prop, num);
  // Runs even when nothing was paid, since callers rely on it to write out what they saved
  // beforehand.
  PlayerPrefsManager::FlushIfModified();
  return paid;
}
