#pragma once
// The player's stock of the three props, kept in the encrypted store, and the rules by which the
// prop window buys them with gold and switches them on for the run.

#include <memory>
#include <optional>

#include "game/config/ConfigPropItem.h"
#include "game/core/AppConst.h"
#include "game/core/SingletonMono.h"
#include "game/economy/PropRun.h"
#include "game/economy/PropType.h"
#include "game/persistence/Variable.h"

class PropManager : public Korvane::SingletonMono<PropManager> {
 public:
  static constexpr const char* COIN_MAGNET_STORAGE_KEY = "PROP.COIN_MAGNET_STORAGE_KEY";
  static constexpr const char* DOUBLECOIN_STORAGE_KEY = "PROP.DOUBLEGOLD_STORAGE_KEY";
  static constexpr const char* INVINCIBLE_STORAGE_KEY = "PROP.SHEILD_STORAGE_KEY";
  static constexpr int MAX_COIN_MAGNET = 999999;
  static constexpr int MAX_DOUBLE_COIN = 999999;
  static constexpr int MAX_INVINCIBLE = 999999;
  static inline const int& COIN_MAGNET_DEFAULT_COUNT = AppConst::MAGNET_DEFAULT_COUNT;
  static inline const int& DOUBLE_COIN_DEFAULT_COUNT = AppConst::DOUBLE_COIN_DEFAULT_COUNT;
  static inline const int& INVINCIBLE_DEFAULT_COUNT = AppConst::INVINCIBLE_DEFAULT_COUNT;
  /// The prop records' Name, which also identifies the prop.
  static constexpr int COIN_MAGNET_ID = 1000201;
  static constexpr int DOUBLE_COIN_ID = 1000202;
  static constexpr int INVINCIBLE_ID = 1000203;

  /// What the prop window shows after an operation.
  enum class Outcome { Done, LackOfCoin, LackOfProp, PropIsUsing, NoRecord, NotAProp };

  void Awake() override;

  int CoinMagnet() const { return coinMagnet->value(); }
  int DoubleCoin() const { return doubleCoin->value(); }
  int Invincible() const { return invincible->value(); }
  void EarnCoinMagnet(int amount) { Earn(*coinMagnet, amount, MAX_COIN_MAGNET); }
  bool IsCoinMagnetEnough(int amount) const { return CoinMagnet() >= amount; }
  bool SpendCoinMagnet(int amount) { return Spend(*coinMagnet, amount, MAX_COIN_MAGNET); }
  void EarnDoubleCoin(int amount) { Earn(*doubleCoin, amount, MAX_DOUBLE_COIN); }
  bool IsDoubleCoinEnough(int amount) const { return DoubleCoin() >= amount; }
  bool SpendDoubleCoin(int amount) { return Spend(*doubleCoin, amount, MAX_DOUBLE_COIN); }
  void EarnInvincible(int amount) { Earn(*invincible, amount, MAX_INVINCIBLE); }
  bool IsInvincibleEnough(int amount) const { return Invincible() >= amount; }
  bool SpendInvincible(int amount) { return Spend(*invincible, amount, MAX_INVINCIBLE); }

  static bool IsProp(PropType prop);
  /// The stock of a prop; 0 for anything else.
  int Count(PropType prop) const;

  /// The prop's record (by its Name), or none.
  static std::shared_ptr<const ConfigPropItem> FindRecord(PropType prop);
  /// Whether the window covers the prop's toggle: in use, used, or out of stock.
  bool IsMasked(PropType prop, const PropRun& run) const;
  /// The tip of a tap on the mask.
  static Outcome MaskTip(PropType prop, const PropRun& run);
  /// Buys one piece for its price in gold; never switches the prop on.
  Outcome Buy(PropType prop);
  /// Switches the prop on. A prop that was on when the window opened costs nothing again;
  /// otherwise the run takes it up and one piece leaves the stock.
  Outcome SwitchOn(PropType prop, bool wasOnWhenOpened, PropRun& run);

 private:
  static void Earn(StorageVariable<int>& variable, int amount, int cap);
  static bool Spend(StorageVariable<int>& variable, int amount, int cap);
  StorageVariable<int>* Stock(PropType prop);
  static int Cap(PropType prop);

  std::optional<StorageVariable<int>> coinMagnet;
  std::optional<StorageVariable<int>> doubleCoin;
  std::optional<StorageVariable<int>> invincible;
};
