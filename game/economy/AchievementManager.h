#pragma once
// Statistics per car: for each car the player drove, one counter per achievement type. Reached
// achievements win trophies; the trophy total unlocks the garage rewards. Nothing ever resets.
//
// Stored texts, written without spaces, cars and counters in the order first counted:
// [{"c":100010,"a":{"PlayLevel":4,"PassLevel":3}}], and the claimed reward ids [500001,500002].

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "game/config/ConfigAchievementItem.h"
#include "game/core/SingletonMono.h"
#include "game/economy/AchievementType.h"
#include "game/economy/GarageRewardData.h"
#include "game/economy/StoredJsonText.h"

class AchievementManager : public Korvane::SingletonMono<AchievementManager> {
 public:
  static constexpr const char* STORAGE_ACHIEVEMENT = "ACHIEVEMENTMANAGER.STORAGE_ACHIEVEMENT";
  static constexpr const char* STORAGE_GARAGE_REWARD = "ACHIEVEMENTMANAGER.STORAGE_GARAGE_REWARD";

  void Awake() override;

  void Collect(int carId, AchievementType type, int num);
  void RecordHighestScore(int carId, int highestScore);
  int SearchAchievementProgress(int carId, AchievementType type) const;

  /// Cups of every achievement reached.
  int GetTotalTrophyCount() const;
  /// How many of the car's own achievements are reached (records, not cups).
  int GetCarTrophyCount(int carId) const;
  /// Whether the record's counter exists and has reached its target.
  bool IsReached(const ConfigAchievementItem& item) const;

  /// Every garage reward, those claimable now first.
  std::vector<GarageRewardData> GetGarageRewardList() const;
  /// How many garage rewards could be claimed now, without building the list.
  int ClaimableRewardCount() const;
  /// A reward not claimed whose trophies are reached.
  bool HasClaimableReward() const;
  bool HasReceived(int rewardID) const;
  /// Claims a garage reward and pays it; false, changing nothing, when it cannot be claimed.
  bool GetReward(int rewardID);

  /// The statistics as stored, built in a kept buffer (a coin saves them in play).
  const std::string& AchievementsJson() const;
  std::string GarageRewardJson() const;

  /// Raised before the counters are saved and after every claim.
  engine::Event<> onTrophyRewardChanged;

 private:
  using Counters = std::vector<std::pair<AchievementType, int>>;
  Counters* CarCounters(int carId);
  const Counters* CarCounters(int carId) const;
  Counters& EnsureCar(int carId);
  static int* Find(Counters& counters, AchievementType type);
  const int* Find(int carId, AchievementType type) const;
  void LoadAchievements();
  void LoadGarageRewards();
  void SaveAchievements();

  std::vector<std::pair<int, Counters>> achievements;
  std::vector<int> receivedGarageReward;
  StoredJsonText achievementsText{STORAGE_ACHIEVEMENT, "[]"};
  mutable std::string achievementsJson;
  StoredJsonText garageRewardText{STORAGE_GARAGE_REWARD, "[]"};
};
