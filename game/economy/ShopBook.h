#pragma once
// The shop's bookkeeping, apart from its window: the normal chest's daily count and cool-down,
// the luxury chest's fee, gold-priced offers, coin packs, and prizes that are credited and saved
// before anyone sees them (a prize is kept, once, even if the program stops right after a draw).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/config/ConfigBonusPoolItem.h"

class ShopBook {
 public:
  static constexpr const char* PLAY_DATE_KEY = "PLAYDATE";
  static constexpr const char* LOTTERY_TIMES_KEY = "LOTTERYTIMES";
  static constexpr const char* LATEST_LOTTERY_TIME_KEY = "LATESTLOTTERYTIME";
  /// The latest store orders credited, newest last, separated by commas.
  static constexpr const char* CREDITED_ORDERS_KEY = "SHOP.CREDITED_ORDERS";
  /// A store reports an unfinished order again at most until the next few are finished.
  static constexpr size_t kCreditedOrdersKept = 32;
  static constexpr int watchAdCoolingTime = 60;
  static constexpr int LUXURY_BOX_FEE_ID = 109;

  struct Prize {
    std::shared_ptr<const ConfigBonusPoolItem> item;
    int Prop() const { return item ? item->Prop() : 0; }
    int Num() const { return item ? item->Num() : 0; }
  };

  /// The UTC day of a Unix time as "YYYYMMDD".
  static std::string DateText(int64_t unixSeconds);
  /// The UTC day as older saves wrote it: the numbers without padding ("2026111" for 11 January
  /// and for 1 November alike).
  static std::string LegacyDateText(int64_t unixSeconds);
  /// Whether a stored date names the UTC day of `now`. An unpadded text of an older save counts
  /// as today only when no earlier day of the year reads the same; a doubtful one is a new day.
  static bool IsToday(std::string_view stored, int64_t now);
  /// On the first visit of a UTC day: stores the day and gives back the day's boxes. True if it
  /// reset.
  static bool DailyReset(int64_t now);
  /// Normal chests left today, a reset that is due counted in (nothing is written).
  static int LotteryTimes(int64_t now);
  /// Seconds the normal chest still cools down after the last opening (0: ready).
  static int CoolDownLeft(int64_t now);

  enum class Refusal { None, NoChance, CoolingDown };
  static Refusal CanOpenNormal(int64_t now);
  /// After a watched video: counts the task, stamps the time, takes one of today's chests and
  /// credits a prize of the normal pool, in one save. None, changing nothing, when refused.
  static std::optional<Prize> OpenNormal(int64_t now);

  /// The luxury chest's fee in gold.
  static int LuxuryFee();
  /// Spends the fee and credits a prize of the luxury pool, in one save; none, spending
  /// nothing, with too little gold or an empty pool.
  static std::optional<Prize> OpenLuxury();

  /// A gold-priced offer: spends its price and credits its oil or keys. False, changing nothing,
  /// for an unknown id, a coin pack, any other kind or too little gold.
  static bool BuyWithGold(int shopId);
  /// A completed store purchase: the coin pack whose product id it is credits its gold. False
  /// for a product no coin pack sells.
  static bool CreditPurchase(std::string_view productId);
  /// As above for one paid order of the store, credited once however often the store reports
  /// it: the order is remembered in the same save as the gold. False, crediting nothing, for an
  /// order credited before or a product no coin pack sells.
  static bool CreditPurchase(std::string_view productId, std::string_view order);
  static bool IsOrderCredited(std::string_view order);

  /// Credits a prize kind and writes the save at once. False for a kind that pays nothing.
  static bool Credit(int prop, int num);
};
