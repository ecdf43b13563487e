#pragma once
// The player's garage: owned cars with their unlocked skins, and the car and skin selected for
// driving, kept in the encrypted store. Also the garage's rules: buying a car with chips,
// choosing cars and skins, unlocking a skin after a rewarded video.
//
// The stored garage, written without spaces: [{"id":100010,"skin":[100010,100011]}].

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/SingletonMono.h"
#include "game/economy/GaragePageData.h"
#include "game/economy/StoredJsonText.h"

namespace engine {
class GameObject;
}

class CarManager : public Korvane::SingletonMono<CarManager> {
 public:
  static constexpr const char* STORAGE_CAR_DATA = "CARMANAGER.STORAGE_CAR_DATA";
  static constexpr const char* STORAGE_CUR_CAR_ID = "CARMANAGER.STORAGE_CUR_CAR_ID";
  static constexpr const char* STORAGE_CUR_CAR_SKINID = "CARMANAGER.STORAGE_CUR_CAR_SKINID";
  /// The handler of a car model's skin component that takes the skin id.
  static constexpr const char* SKIN_HANDLER = "SkinID";

  /// What the garage window shows after buying.
  enum class BuyOutcome { Nothing, ChipNotEnough, Unlocked };

  bool IsGlobalScope() const override { return true; }

  int CurCarID() const { return curCarID; }
  void setCurCarID(int id);
  int CurCarSkinID() const { return curCarSkinID; }
  void setCurCarSkinID(int id);
  int CurCarCount() const { return static_cast<int>(carDatas.size()); }
  static int TotalCarCount();

  bool HasCar(int carID) const { return carDatas.count(carID) > 0; }
  /// The unlocked skins of an owned car; none when not owned.
  const std::set<int>* Skins(int carID) const;

  /// Owns the car with its first skin; the selection stays.
  bool AddCar(int carID);
  bool AddCarSkin(int carID, int skinID);
  bool HasOpenedAllSkin(int carID) const;
  /// Built anew on every call.
  std::vector<GaragePageData> GetGaragePageList() const;
  /// A new object of the car's model in that skin; none for a car without a record or model.
  engine::GameObject* GetCurCarObject(int carID, int carSkinID) const;

  /// Buys the car for its chips: owned, counted, reported and selected with its first skin.
  BuyOutcome BuyCar(int carID);
  /// Selects an owned car with its first skin; false (nothing changes) for a car not owned.
  bool ChooseCar(int carID);
  /// Selects an unlocked skin of an owned car; false for a locked or already selected one.
  bool ChooseSkin(int carID, int skinID);
  /// After a rewarded video: unlocks and selects the skin, and counts a car whose skins are all
  /// open; false (nothing changes) when the skin cannot be added.
  bool UnlockSkin(int carID, int skinID);
  /// The main window's new-car badge: on the first opened page holding a car not owned, whether
  /// the chips buy the first such car.
  bool CanBuyNewCar() const;

  std::string CarDataJson() const;

  /// The number of owned cars for the game service, after a purchase.
  static inline engine::Event<int> onReportOwnCar;

 protected:
  void OnAwake() override;

 private:
  void Load();
  /// All three keys together. `gain`: ownership changed (see StoredJsonText).
  void Save(bool gain);
  static void EmitCarChanged();

  std::map<int, std::set<int>> carDatas;
  int curCarID = 0;
  int curCarSkinID = 0;
  StoredJsonText carDataText{STORAGE_CAR_DATA, "[]"};
};
