#pragma once
// The player's wallet: gold, chips, oil and keys in the encrypted store, a change event for each,
// this level's earnings, and oil that refills over real time up to a threshold.
//
// Credits clamp to the cap and debits to 0; a credit at or above the cap does nothing at all.

#include <cstdint>
#include <optional>

#include "engine/core/Event.h"
#include "game/core/AppConst.h"
#include "game/core/SingletonMono.h"
#include "game/persistence/Variable.h"

class ResManager : public Korvane::SingletonMono<ResManager> {
 public:
  static constexpr const char* GOLD_STORAGE_KEY = "RES.GOLD_STORAGE_KEY";
  static constexpr const char* CHIP_STORAGE_KEY = "RES.CHIP_STORAGE_KEY";
  static constexpr const char* OIL_STORAGE_KEY = "RES.OIL_STORAGE_KEY";
  static constexpr const char* KEY_STORAGE_KEY = "RES.KEY_STORAGE_KEY";
  static constexpr const char* OIL_TIME_STORAGE_KEY = "RES.OIL_TIME_STORAGE_KEY";
  static constexpr int MAX_GOLD = 999999;
  static constexpr int MAX_OIL = 999999;
  static constexpr int MAX_CHIP = 999999;
  static constexpr int MAX_KEY = 999999;
  static inline const int& GOLD_DEFAULT_COUNT = AppConst::COIN_DEFAULT_COUNT;
  static inline const int& CHIP_DEFAULT_COUNT = AppConst::CHIP_DEFAULT_COUNT;
  static inline const int& OIL_DEFAULT_COUNT = AppConst::OIL_DEFAULT_COUNT;
  static constexpr int KEY_DEFAULT_COUNT = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  static void DeclareHandlers(engine::Handlers<ResManager>& h);

  int Gold() const { return resGold->value(); }
  int Oil() const { return resOil->value(); }
  int Chip() const { return resChip->value(); }
  int Key() const { return resKey->value(); }

  /// This level's earnings. The key counter counts the keys credited in this level.
  int EarnGoldAmountAtLevel() const { return earnGoldAmountAtLevel; }
  int EarnChipAmountAtLevel() const { return earnChipAmountAtLevel; }
  int EarnKeyAmountAtLevel() const { return earnKeyAmountAtLevel; }
  void ClearnEarnResAtLevel();

  void EarnGold(int amount);
  bool IsGoldEnough(int amount) const { return Gold() >= amount; }
  bool SpendGold(int amount);
  void EarnChip(int amount);
  bool IsChipEnough(int amount) const { return Chip() >= amount; }
  bool SpendChip(int amount);
  void EarnOil(int amount);
  bool IsOilEnough(int amount) const { return Oil() >= amount; }
  bool SpendOil(int amount);
  void EarnKey(int amount);
  bool IsKeyEnough(int amount) const { return Key() >= amount; }
  bool SpendKey(int amount);

  static int64_t GetCurrentTimeStamp();
  /// Seconds until the next unit of oil is due (0 when overdue).
  int GetOilRecoveryRemainTime() const;
  /// The recovery clock: Unix seconds from which the next unit is counted.
  int64_t lastTimeStamp() const { return lastTime; }

  /// The 1 s recovery tick.
  void OnTick();

  engine::Event<> onGoldChanged;
  engine::Event<> onChipChanged;
  engine::Event<> onOilChanged;
  engine::Event<> onKeyChanged;

 private:
  static bool Earn(StorageVariable<int>& variable, int amount, int cap, int* levelCounter, engine::Event<>& changed);
  static bool Spend(StorageVariable<int>& variable, int amount, int cap, engine::Event<>& changed);
  void SaveLastTime();

  std::optional<StorageVariable<int>> resGold;
  std::optional<StorageVariable<int>> resChip;
  std::optional<StorageVariable<int>> resOil;
  std::optional<StorageVariable<int>> resKey;
  int64_t lastTime = 0;
  int earnGoldAmountAtLevel = 0;
  int earnChipAmountAtLevel = 0;
  int earnKeyAmountAtLevel = 0;
};
