/*
 * Keeps counters per car and the ids of claimed garage rewards in memory, filled from two stored
 * JSON texts in Awake. Collect and RecordHighestScore change a counter, then raise the change
 * event and save the whole list. Trophies are not stored: they are worked out from the counters
 * and the achievement table whenever rewards are listed, counted or claimed. Claims go to a text
 * of their own, so claiming does not rewrite the counters.
 */
#include "game/economy/AchievementManager.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "game/config/ConfigManager.h"
#include "game/core/EnumUtil.h"
#include "game/economy/JsonInt.h"
#include "game/economy/RewardDispatcher.h"

CROSSWAY_REGISTER_COMPONENT(AchievementManager);

namespace {

// A range test is enough because the counted types run from 101 to 108 without a gap, and Unknown,
// 0, falls outside. A type added beyond either end needs the bounds moved, or its counts are
// dropped both here on loading and in Collect.
bool IsCounted(AchievementType type) {
  return type >= AchievementType::MagnetCoin && type <= AchievementType::AllSkinColor;
}

ConfigManager& Config() { return *Korvane::Singleton<ConfigManager>::Instance(); }

}  // namespace

void AchievementManager::Awake() {
  SingletonMono::Awake();
  LoadAchievements();
  LoadGarageRewards();
}

void AchievementManager::LoadAchievements() {
  achievements.clear();
  auto doc = economy_json::Parse(achievementsText.Load());
  if (!doc || !doc->is_array()) {
    achievementsText.MarkUnreadable(doc ? "the stored car statistics are not a JSON array"
                                        : "the stored car statistics are not JSON");
    return;
  }
  for (const auto& element : *doc) {
    if (!element.is_object()) continue;
    auto car = element.find("c");
    auto counters = element.find("a");
    if (car == element.end() || counters == element.end() || !counters->is_object()) continue;
    auto carId = economy_json::Int(*car);
    if (!carId) continue;
    // Elements that repeat a car id merge into one entry, and a car whose counters are all skipped
    // still gets an empty entry.
    Counters& out = EnsureCar(*carId);
    for (auto it = counters->begin(); it != counters->end(); ++it) {
      AchievementType type;
      // The first value of a type wins: if two elements for one car hold PlayLevel 4 and then 9,
      // the counter stays 4. Names that are unknown or not counted are skipped without losing the
      // rest.
      if (!EnumUtil::TryGetEnum<AchievementType>(it.key(), type) || !IsCounted(type) || Find(out, type)) continue;
      if (auto value = economy_json::Int(it.value())) out.emplace_back(type, *value);
    }
  }
}

void AchievementManager::LoadGarageRewards() {
  receivedGarageReward.clear();
  auto doc = economy_json::Parse(garageRewardText.Load());
  if (!doc || !doc->is_array()) {
    garageRewardText.MarkUnreadable(doc ? "the stored garage rewards are not a JSON array"
                                        : "the stored garage rewards are not JSON");
    return;
  }
  // A repeated id is kept once, and an element that is not a number is passed over.
  for (const auto& element : *doc)
    if (auto id = economy_json::Int(element); id && !HasReceived(*id)) receivedGarageReward.push_back(*id);
}

AchievementManager::Counters* AchievementManager::CarCounters(int carId) {
  for (auto& [car, counters] : achievements)
    if (car == carId) return &counters;
  return nullptr;
}

const AchievementManager::Counters* AchievementManager::CarCounters(int carId) const {
  return const_cast<AchievementManager*>(this)->CarCounters(carId);
}

// The reference points into the achievements vector, so adding another car may invalidate it.
// Callers finish with it before they ask for a different car.
AchievementManager::Counters& AchievementManager::EnsureCar(int carId) {
  if (Counters* counters = CarCounters(carId)) return *counters;
  achievements.emplace_back(carId, Counters{});
  return achievements.back().second;
}

int* AchievementManager::Find(Counters& counters, AchievementType type) {
  for (auto& [t, value] : counters)
    if (t == type) return &value;
  return nullptr;
}

const int* AchievementManager::Find(int carId, AchievementType type) const {
  const Counters* counters = CarCounters(carId);
  return counters ? Find(const_cast<Counters&>(*counters), type) : nullptr;
}

// Each call rewrites the same buffer, so the returned reference shows the newest text; copy it to
// keep an older one.
const std::string& AchievementManager::AchievementsJson() const {
  std::string& out = achievementsJson;
  out.assign("[");
  for (size_t i = 0; i < achievements.size(); ++i) {
    if (i) out += ',';
    out += "{\"c\":";
    economy_json::AppendInt(out, achievements[i].first);
    out += ",\"a\":{";
    const Counters& counters = achievements[i].second;
    for (size_t j = 0; j < counters.size(); ++j) {
      if (j) out += ',';
      out += '"';
      EnumUtil::AppendString(out, counters[j].first);
      out += "\":";
      economy_json::AppendInt(out, counters[j].second);
    }
    out += "}}";
  }
  out += ']';
  return out;
}

std::string AchievementManager::GarageRewardJson() const {
  std::string out = "[";
  for (size_t i = 0; i < receivedGarageReward.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(receivedGarageReward[i]);
  }
  return out + "]";
}

// Listeners run when the counters in memory are already new, so a trophy total they ask for
// includes the change.
void AchievementManager::SaveAchievements() {
  if (!onTrophyRewardChanged.empty()) onTrophyRewardChanged();
  achievementsText.Save(AchievementsJson(), true);
}

// Types that are not counted return before EnsureCar, so they neither add an empty car nor cause a
// save.
void AchievementManager::Collect(int carId, AchievementType type, int num) {
  if (!IsCounted(type)) return;
  Counters& counters = EnsureCar(carId);
  // The sum is taken in 64 bits and clamped, so a counter at 2147483647 plus 1 stays there instead
  // of overflowing. The first count of a type is stored as given.
  if (int* count = Find(counters, type))
    *count = static_cast<int>(std::clamp<int64_t>(int64_t{*count} + num, INT32_MIN, INT32_MAX));
  else
    counters.emplace_back(type, num);
  SaveAchievements();
}

// Keeps the maximum: with 500 stored, 400 or 500 returns without an event or a save, and 600
// replaces it. A first score is stored whatever its value, even 0.
void AchievementManager::RecordHighestScore(int carId, int highestScore) {
  Counters& counters = EnsureCar(carId);
  int* score = Find(counters, AchievementType::HighestScore);
  if (score && *score >= highestScore) return;
  if (score)
    *score = highestScore;
  else
    counters.emplace_back(AchievementType::HighestScore, highestScore);
  SaveAchievements();
}

// A car never counted and a counter never started both read as 0.
int AchievementManager::SearchAchievementProgress(int carId, AchievementType type) const {
  const int* count = Find(carId, type);
  return count ? *count : 0;
}

// A missing counter is not the same as 0 here: even a target of 0 is not reached until the counter
// exists.
bool AchievementManager::IsReached(const ConfigAchievementItem& item) const {
  const int* count = Find(item.VehicleId(), static_cast<AchievementType>(item.Type()));
  return count && *count >= item.Value();
}

// Cups are added in 64 bits and clamped once at the end, so the running sum cannot overflow on the
// way.
int AchievementManager::GetTotalTrophyCount() const {
  int64_t total = 0;
  for (const auto& item : Config().Achievement().All())
    if (IsReached(*item)) total += item->Cup();
  return static_cast<int>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

// Goes by the achievement ids listed in the car's own record and looks the counters up under
// carId, not under the achievement's vehicle id. Walking the achievement table means an id listed
// twice for the car still counts once.
int AchievementManager::GetCarTrophyCount(int carId) const {
  const Counters* counters = CarCounters(carId);
  auto car = Config().VehicleSort().Query(carId);
  if (!counters || !car) return 0;
  int count = 0;
  for (const auto& item : Config().Achievement().All()) {
    const auto& ids = car->TaskId();
    if (std::find(ids.begin(), ids.end(), item->Id()) == ids.end()) continue;
    const int* value = Find(carId, static_cast<AchievementType>(item->Type()));
    if (value && *value >= item->Value()) ++count;
  }
  return count;
}

bool AchievementManager::HasReceived(int rewardID) const {
  return std::find(receivedGarageReward.begin(), receivedGarageReward.end(), rewardID) != receivedGarageReward.end();
}

// Both lists keep table order, and the second mixes claimed rewards with those still locked. With
// 20 trophies, rewards needing 10, 20 and 30, and the first already claimed, the order is 20, 10,
// 30.
std::vector<GarageRewardData> AchievementManager::GetGarageRewardList() const {
  int trophies = GetTotalTrophyCount();
  std::vector<GarageRewardData> claimable;
  std::vector<GarageRewardData> rest;
  for (const auto& item : Config().GarageReward().All()) {
    bool received = HasReceived(item->Id());
    (!received && item->AddCup() <= trophies ? claimable : rest).push_back({item, received});
  }
  claimable.insert(claimable.end(), rest.begin(), rest.end());
  return claimable;
}

// Uses the same test as HasClaimableReward, GetGarageRewardList and GetReward; a change to the
// rule has to be made in all four, or the count will promise rewards that cannot be claimed.
int AchievementManager::ClaimableRewardCount() const {
  const int trophies = GetTotalTrophyCount();
  int ready = 0;
  for (const auto& item : Config().GarageReward().All())
    if (!HasReceived(item->Id()) && item->AddCup() <= trophies) ++ready;
  return ready;
}

bool AchievementManager::HasClaimableReward() const {
  int trophies = GetTotalTrophyCount();
  for (const auto& item : Config().GarageReward().All())
    if (!HasReceived(item->Id()) && item->AddCup() <= trophies) return true;
  return false;
}

bool AchievementManager::GetReward(int rewardID) {
  if (HasReceived(rewardID)) return false;
  auto item = Config().GarageReward().Query(rewardID);
  if (!item || GetTotalTrophyCount() < item->AddCup()) return false;
  // Paying comes before recording the claim, so a payment that is refused leaves the reward
  // claimable.
  if (!RewardDispatcher::Give(item->Item(), item->Num())) return false;
  // Recorded before the event, so listeners already see the reward as received.
  receivedGarageReward.push_back(rewardID);
  if (!onTrophyRewardChanged.empty()) onTrophyRewardChanged();
  garageRewardText.Save(GarageRewardJson(), true);
  return true;
}
