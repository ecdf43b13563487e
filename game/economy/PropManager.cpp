/*
 * Keeps how many of each of the three props the player owns and decides when gold buys one or a
 * run takes one up. Awake binds each stock to its stored counter, so it must run before anything
 * reads or changes a stock. Other kinds are turned away by IsProp, which lets Buy and SwitchOn
 * dereference Stock directly. Buy trades ResManager's gold for one piece, while SwitchOn hands one
 * piece to the PropRun it is given.
 */
#include "game/economy/PropManager.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "game/config/ConfigManager.h"
#include "game/economy/ResManager.h"

CROSSWAY_REGISTER_COMPONENT(PropManager);

namespace {
int Clamp(int64_t value, int cap) { return static_cast<int>(std::clamp<int64_t>(value, 0, cap)); }
}  // namespace

void PropManager::Awake() {
  SingletonMono::Awake();
  coinMagnet.emplace(COIN_MAGNET_STORAGE_KEY, COIN_MAGNET_DEFAULT_COUNT);
  doubleCoin.emplace(DOUBLECOIN_STORAGE_KEY, DOUBLE_COIN_DEFAULT_COUNT);
  invincible.emplace(INVINCIBLE_STORAGE_KEY, INVINCIBLE_DEFAULT_COUNT);
}

// A stock already at or above the cap is left alone; without the early return a larger stored
// count would be cut down to it. The sum is taken in 64 bits, so 999990 plus 20 ends at 999999 and
// a huge amount cannot overflow.
void PropManager::Earn(StorageVariable<int>& variable, int amount, int cap) {
  int count = variable.value();
  if (count >= cap) return;
  variable.setValue(Clamp(int64_t{count} + amount, cap));
}

bool PropManager::Spend(StorageVariable<int>& variable, int amount, int cap) {
  int count = variable.value();
  if (count < amount) return false;
  variable.setValue(Clamp(int64_t{count} - amount, cap));
  return true;
}

bool PropManager::IsProp(PropType prop) {
  return prop == PropType::CoinMagnet || prop == PropType::DoubleCoin || prop == PropType::Invincible;
}

StorageVariable<int>* PropManager::Stock(PropType prop) {
  switch (prop) {
    case PropType::CoinMagnet: return &*coinMagnet;
    case PropType::DoubleCoin: return &*doubleCoin;
    case PropType::Invincible: return &*invincible;
    default: return nullptr;
  }
}

int PropManager::Cap(PropType prop) {
  switch (prop) {
    case PropType::CoinMagnet: return MAX_COIN_MAGNET;
    case PropType::DoubleCoin: return MAX_DOUBLE_COIN;
    // Anything that is not a prop also lands here, so callers check IsProp first.
    default: return MAX_INVINCIBLE;
  }
}

int PropManager::Count(PropType prop) const {
  auto* stock = const_cast<PropManager*>(this)->Stock(prop);
  return stock ? stock->value() : 0;
}

std::shared_ptr<const ConfigPropItem> PropManager::FindRecord(PropType prop) {
  int name = 0;
  switch (prop) {
    case PropType::CoinMagnet: name = COIN_MAGNET_ID; break;
    case PropType::DoubleCoin: name = DOUBLE_COIN_ID; break;
    case PropType::Invincible: name = INVINCIBLE_ID; break;
    default: return nullptr;
  }
  return Korvane::Singleton<ConfigManager>::Instance()->Prop().Query(
      [name](const ConfigPropItem& item) { return item.Name() == name; });
}

bool PropManager::IsMasked(PropType prop, const PropRun& run) const {
  return run.IsUse(prop) || Count(prop) < 1 || run.IsUsed(prop);
}

// Run state is tested before the stock is blamed, so a running prop with a count of 0 still
// reports PropIsUsing.
PropManager::Outcome PropManager::MaskTip(PropType prop, const PropRun& run) {
  return run.IsUse(prop) || run.IsUsed(prop) ? Outcome::PropIsUsing : Outcome::LackOfProp;
}

PropManager::Outcome PropManager::Buy(PropType prop) {
  if (!IsProp(prop)) return Outcome::NotAProp;
  auto record = FindRecord(prop);
  if (!record) return Outcome::NoRecord;
  ResManager* wallet = ResManager::Instance();
  if (!wallet->IsGoldEnough(record->Cost())) return Outcome::LackOfCoin;
  Earn(*Stock(prop), 1, Cap(prop));
  wallet->SpendGold(record->Cost());
  return Outcome::Done;
}

PropManager::Outcome PropManager::SwitchOn(PropType prop, bool wasOnWhenOpened, PropRun& run) {
  if (!IsProp(prop)) return Outcome::NotAProp;
  if (wasOnWhenOpened) return Outcome::Done;
  // The mask normally stops these; the guide's tap reaches the toggle without passing it.
  if (run.IsUse(prop) || run.IsUsed(prop)) return Outcome::PropIsUsing;
  // Checked before the run is touched, so a refusal leaves both the run and the stock as they
  // were.
  if (Count(prop) < 1) return Outcome::LackOfProp;
  run.Use(prop);
  run.UseProp(prop);
  Spend(*Stock(prop), 1, Cap(prop));
  return Outcome::Done;
}
