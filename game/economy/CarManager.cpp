/*
 * Holds the owned cars, their unlocked skins and the current selection in memory, and stores them
 * together after a change. Load fills them once, falling back to the default car. Buying, choosing
 * and unlocking follow one path: check, change the garage through AddCar or AddCarSkin where
 * ownership changes, set car and skin, then emit CAR_CHANGED. The setters and the Add methods save
 * but do not emit, so code that calls them directly must announce the change itself.
 */
#include "game/economy/CarManager.h"

#include "engine/assets/Assets.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/config/ConfigManager.h"
#include "game/core/AppConst.h"
#include "game/core/EventEmitter.h"
#include "game/core/GMessage.h"
#include "game/economy/AchievementManager.h"
#include "game/economy/JsonInt.h"
#include "game/economy/ResManager.h"
#include "game/economy/TaskManager.h"
#include "game/persistence/PlayerPrefsManager.h"

CROSSWAY_REGISTER_COMPONENT(CarManager);

namespace {
ConfigManager& Config() { return *Korvane::Singleton<ConfigManager>::Instance(); }
}  // namespace

void CarManager::OnAwake() {
  SingletonMono::OnAwake();
  // Only the instance that Peek returns loads, so a second component neither reads the store nor
  // counts a first car.
  if (Peek() == this) Load();
}

void CarManager::Load() {
  curCarID = PlayerPrefsManager::LoadEncryptedInt(STORAGE_CUR_CAR_ID, 0);
  curCarSkinID = PlayerPrefsManager::LoadEncryptedInt(STORAGE_CUR_CAR_SKINID, 0);
  carDatas.clear();
  auto doc = economy_json::Parse(carDataText.Load());
  if (!doc || !doc->is_array()) {
    carDataText.MarkUnreadable(doc ? "the stored garage is not a JSON array" : "the stored garage is not JSON");
  } else {
    for (const auto& element : *doc) {
      if (!element.is_object()) continue;
      auto id = element.find("id");
      auto skins = element.find("skin");
      if (id == element.end() || skins == element.end() || !skins->is_array()) continue;
      auto carID = economy_json::Int(*id);
      if (!carID) continue;
      // Indexing creates the car, so one with an empty skin list is still owned, and repeated
      // elements for a car merge their skins.
      std::set<int>& set = carDatas[*carID];
      for (const auto& skin : *skins)
        if (auto skinID = economy_json::Int(skin)) set.insert(*skinID);
    }
  }
  // One readable car is enough to keep the stored garage and selection; the default car is only
  // for a garage with none.
  if (!carDatas.empty()) return;

  curCarID = AppConst::DEFAULT_CAR_ID;
  curCarSkinID = AppConst::DEFUALT_CAR_SKIN_ID;
  carDatas[AppConst::DEFAULT_CAR_ID] = {AppConst::DEFUALT_CAR_SKIN_ID};
  // A garage that could not be read is not a new player's: drive the default car meanwhile,
  // without counting it again or writing over the stored garage.
  if (carDataText.unreadable()) return;
  // Reached only when the stored text is a JSON array without a usable car, which is taken as a
  // new player, so the default car counts as the first one owned.
  TaskManager::Instance()->Collect(TaskType::CarAmount, 1);
  Save(false);
}

// The map and sets are sorted, so cars and skins are written by ascending id, whatever order they
// were bought in.
std::string CarManager::CarDataJson() const {
  std::string out = "[";
  bool firstCar = true;
  for (const auto& [id, skins] : carDatas) {
    if (!firstCar) out += ',';
    firstCar = false;
    out += "{\"id\":" + std::to_string(id) + ",\"skin\":[";
    bool firstSkin = true;
    for (int skin : skins) {
      if (!firstSkin) out += ',';
      firstSkin = false;
      out += std::to_string(skin);
    }
    out += "]}";
  }
  return out + "]";
}

void CarManager::Save(bool gain) {
  // The selection is written only once the garage text has been saved, so the store does not
  // select a car that its garage lacks.
  if (!carDataText.Save(CarDataJson(), gain)) return;
  PlayerPrefsManager::SaveEncryptedInt(STORAGE_CUR_CAR_ID, curCarID);
  PlayerPrefsManager::SaveEncryptedInt(STORAGE_CUR_CAR_SKINID, curCarSkinID);
}

// Setting the same id again writes nothing. A change is saved at once but not announced, which
// lets callers set the skin as well before they emit.
void CarManager::setCurCarID(int id) {
  if (id == curCarID) return;
  curCarID = id;
  Save(false);
}

void CarManager::setCurCarSkinID(int id) {
  if (id == curCarSkinID) return;
  curCarSkinID = id;
  Save(false);
}

int CarManager::TotalCarCount() { return Config().VehicleSort().Length(); }

const std::set<int>* CarManager::Skins(int carID) const {
  auto it = carDatas.find(carID);
  return it == carDatas.end() ? nullptr : &it->second;
}

// A car's first skin has the car's own id: adding car 100010 stores the skin set {100010}. This is
// why the buying and choosing methods pass carID as the skin too.
bool CarManager::AddCar(int carID) {
  if (HasCar(carID) || !Config().VehicleSort().Query(carID)) return false;
  carDatas[carID] = {carID};
  Save(true);
  return true;
}

bool CarManager::AddCarSkin(int carID, int skinID) {
  auto it = carDatas.find(carID);
  if (it == carDatas.end() || it->second.count(skinID)) return false;
  auto skin = Config().Vehicle().Query(skinID);
  // A skin of another car would never show in this car's panel.
  if (!skin || skin->Sort() != carID) return false;
  it->second.insert(skinID);
  Save(true);
  return true;
}

// Checks each skin row of the car rather than comparing counts, so a stored skin id that is not in
// the table cannot stand in for a missing one.
bool CarManager::HasOpenedAllSkin(int carID) const {
  const std::set<int>* skins = Skins(carID);
  if (!skins) return false;
  for (const auto& skin : Config().Vehicle().All())
    if (skin->Sort() == carID && !skins->count(skin->Id())) return false;
  return true;
}

std::vector<GaragePageData> CarManager::GetGaragePageList() const {
  std::vector<GaragePageData> pages;
  for (const auto& page : Config().GaragePaging().All()) {
    // The threshold counts cars owned on all pages together: a page with AddNum 3 opens with the
    // third car. A locked page keeps its list absent, and CanBuyNewCar skips it.
    GaragePageData data{page->Id(), page->AddNum(), CurCarCount() >= page->AddNum(), std::nullopt};
    if (data.IsOpened) {
      data.CarDataList.emplace();
      for (const auto& car : Config().VehicleSort().All()) {
        if (car->Type() != page->Id()) continue;
        const std::set<int>* skins = Skins(car->Id());
        // The skins are copied, so the page data does not follow later unlocks.
        data.CarDataList->push_back({car, skins != nullptr, skins ? std::optional(*skins) : std::nullopt});
      }
    }
    pages.push_back(std::move(data));
  }
  return pages;
}

engine::GameObject* CarManager::GetCurCarObject(int carID, int carSkinID) const {
  auto car = Config().VehicleSort().Query(carID);
  if (!car) return nullptr;
  const engine::GameObject* model = engine::Assets::LoadTemplate("Car/Player/" + car->ModelName());
  if (!model) return nullptr;
  engine::GameObject* object = engine::Object::Instantiate(model);
  // The skin is applied by handler name on the new object, so the name must match the one the
  // model's component declares.
  object->SendMessage(SKIN_HANDLER, carSkinID);
  return object;
}

void CarManager::EmitCarChanged() { Korvane::Singleton<EventEmitter>::Instance()->Emit(GMessage::CAR_CHANGED); }

CarManager::BuyOutcome CarManager::BuyCar(int carID) {
  auto car = Config().VehicleSort().Query(carID);
  if (!car || HasCar(carID)) return BuyOutcome::Nothing;
  ResManager* wallet = ResManager::Instance();
  // Having exactly the price is enough: 500 chips buy a car for 500.
  if (wallet->Chip() < car->Chip()) return BuyOutcome::ChipNotEnough;
  if (!AddCar(carID)) return BuyOutcome::Nothing;
  // Chips are taken only after AddCar has succeeded, so a refused car costs nothing.
  wallet->SpendChip(car->Chip());
  TaskManager::Instance()->Collect(TaskType::CarAmount, 1);
  // The count already includes the car just bought.
  if (!onReportOwnCar.empty()) onReportOwnCar(CurCarCount());
  setCurCarID(carID);
  setCurCarSkinID(carID);
  // Emitted after both setters, because between them the selected skin still belongs to the
  // previous car.
  EmitCarChanged();
  return BuyOutcome::Unlocked;
}

// Choosing the car already selected still succeeds and emits, and puts its first skin back on.
// ChooseSkin, by contrast, refuses the pair already selected.
bool CarManager::ChooseCar(int carID) {
  if (!HasCar(carID)) return false;
  setCurCarID(carID);
  setCurCarSkinID(carID);
  EmitCarChanged();
  return true;
}

bool CarManager::ChooseSkin(int carID, int skinID) {
  const std::set<int>* skins = Skins(carID);
  if (!skins || !skins->count(skinID) || (carID == curCarID && skinID == curCarSkinID)) return false;
  setCurCarID(carID);
  setCurCarSkinID(skinID);
  EmitCarChanged();
  return true;
}

bool CarManager::UnlockSkin(int carID, int skinID) {
  if (!AddCarSkin(carID, skinID)) return false;
  setCurCarID(carID);
  setCurCarSkinID(skinID);
  // AddCarSkin refuses a skin already unlocked, so the unlock that completes the set counts once
  // and repeating it adds nothing.
  if (HasOpenedAllSkin(carID)) AchievementManager::Instance()->Collect(carID, AchievementType::AllSkinColor, 1);
  EmitCarChanged();
  return true;
}

bool CarManager::CanBuyNewCar() const {
  for (const auto& page : GetGaragePageList()) {
    if (!page.CarDataList) continue;
    // The first car not owned decides alone: with 300 chips, a first such car at 500 and a later
    // one at 200, the answer is false.
    for (const auto& car : *page.CarDataList)
      if (!car.HasCar) return ResManager::Instance()->Chip() >= car.ConfigItem->Chip();
  }
  return false;
}
