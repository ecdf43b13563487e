/*
 * Holds the balances of gold, chips, oil and keys and tops up oil as real time passes. Awake binds
 * the balances to their stored values and restores lastTime; it must come first because the
 * accessors dereference those variables. Public credits and debits funnel into Earn and Spend,
 * which store the new balance and then raise that resource's event. While the component is
 * enabled, OnTick turns the time since lastTime into oil and saves the clock whenever it moves, so
 * time spent closed counts as well.
 */
#include "game/economy/ResManager.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/Utility.h"

CROSSWAY_REGISTER_COMPONENT(ResManager);

namespace {

int Clamp(int64_t value, int cap) { return static_cast<int>(std::clamp<int64_t>(value, 0, cap)); }

void Raise(engine::Event<>& e) {
  if (!e.empty()) e();
}

}  // namespace

void ResManager::Awake() {
  SingletonMono::Awake();
  resGold.emplace(GOLD_STORAGE_KEY, GOLD_DEFAULT_COUNT);
  resChip.emplace(CHIP_STORAGE_KEY, CHIP_DEFAULT_COUNT);
  resOil.emplace(OIL_STORAGE_KEY, OIL_DEFAULT_COUNT);
  resKey.emplace(KEY_STORAGE_KEY, KEY_DEFAULT_COUNT);

  std::string text = PlayerPrefsManager::LoadEncryptedString(OIL_TIME_STORAGE_KEY, "");
  // On a first start the clock begins now, so no oil is owed for earlier time.
  if (text.empty()) {
    lastTime = GetCurrentTimeStamp();
    SaveLastTime();
    return;
  }
  auto r = std::from_chars(text.data(), text.data() + text.size(), lastTime);
  // Digits followed by anything else are refused too: from_chars would read "12x" as 12, and so
  // early a time would look like decades of waiting.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
    // Counting from now loses at most the time the program was closed.
    lastTime = GetCurrentTimeStamp();
    engine::Log::Warning(std::string(OIL_TIME_STORAGE_KEY) +
                         ": the stored time is not a number; oil recovery counts from now");
  }
}

// The handler is registered by name, so this string, the one in OnDisable and the one in
// DeclareHandlers must match.
void ResManager::OnEnable() { InvokeRepeating("OnTick", 1.0f, 1.0f); }

void ResManager::OnDisable() { CancelInvoke("OnTick"); }

void ResManager::DeclareHandlers(engine::Handlers<ResManager>& h) { h.Add("OnTick", &ResManager::OnTick); }

void ResManager::ClearnEarnResAtLevel() {
  earnGoldAmountAtLevel = 0;
  earnChipAmountAtLevel = 0;
  earnKeyAmountAtLevel = 0;
}

bool ResManager::Earn(StorageVariable<int>& variable, int amount, int cap, int* levelCounter,
                      engine::Event<>& changed) {
  int count = variable.value();
  if (count >= cap) return false;
  variable.setValue(Clamp(int64_t{count} + amount, cap));
  if (levelCounter) *levelCounter = Clamp(int64_t{*levelCounter} + amount, INT32_MAX);
  // Raised last, so a listener that reads the balance or the level counter sees the new figures.
  Raise(changed);
  return true;
}

bool ResManager::Spend(StorageVariable<int>& variable, int amount, int cap, engine::Event<>& changed) {
  int count = variable.value();
  if (count < amount) return false;
  variable.setValue(Clamp(int64_t{count} - amount, cap));
  Raise(changed);
  return true;
}

void ResManager::EarnGold(int amount) { Earn(*resGold, amount, MAX_GOLD, &earnGoldAmountAtLevel, onGoldChanged); }
bool ResManager::SpendGold(int amount) { return Spend(*resGold, amount, MAX_GOLD, onGoldChanged); }
void ResManager::EarnChip(int amount) { Earn(*resChip, amount, MAX_CHIP, &earnChipAmountAtLevel, onChipChanged); }
bool ResManager::SpendChip(int amount) { return Spend(*resChip, amount, MAX_CHIP, onChipChanged); }
void ResManager::EarnOil(int amount) { Earn(*resOil, amount, MAX_OIL, nullptr, onOilChanged); }
bool ResManager::SpendOil(int amount) { return Spend(*resOil, amount, MAX_OIL, onOilChanged); }
void ResManager::EarnKey(int amount) { Earn(*resKey, amount, MAX_KEY, &earnKeyAmountAtLevel, onKeyChanged); }
bool ResManager::SpendKey(int amount) { return Spend(*resKey, amount, MAX_KEY, onKeyChanged); }

int64_t ResManager::GetCurrentTimeStamp() { return Utility::GetCurrentTimeStamp(); }

int ResManager::GetOilRecoveryRemainTime() const {
  int64_t remain = AppConst::RECOVERY_OIL_UNIT_TIME + lastTime - GetCurrentTimeStamp();
  return static_cast<int>(std::clamp<int64_t>(remain, 0, INT32_MAX));
}

void ResManager::OnTick() {
  int64_t now = GetCurrentTimeStamp();
  int oil = Oil();
  if (oil < AppConst::AUTO_RECOVERY_THRESHOLD) {
    int64_t elapsed = now - lastTime;
    // Returning without moving lastTime lets a partial unit keep growing from tick to tick.
    if (elapsed < AppConst::RECOVERY_OIL_UNIT_TIME) return;
    int units = static_cast<int>(std::min<int64_t>(elapsed / AppConst::RECOVERY_OIL_UNIT_TIME, INT32_MAX));
    // Suppose units of 600 s worth 1 oil each, a threshold of 30 and 28 oil in hand: after 2000 s
    // three units are due, but the credit stops at 2.
    int64_t credit =
        std::min<int64_t>(int64_t{AppConst::RECOVERY_OIL_PER_UNIT} * units, AppConst::AUTO_RECOVERY_THRESHOLD - oil);
    EarnOil(static_cast<int>(credit));
  }
  // Whole units only: the rest of the elapsed time is dropped, and while full the clock is pinned.
  lastTime = now;
  SaveLastTime();
}

void ResManager::SaveLastTime() {
  PlayerPrefsManager::SaveEncryptedString(OIL_TIME_STORAGE_KEY, std::to_string(lastTime));
}
