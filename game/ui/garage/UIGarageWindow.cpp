/*
 * Runs the garage window: it feeds pages of cars to the pager, shows one car on the stage, and
 * handles buying cars, unlocking and choosing skins, and the reward dot. pages_ is the list the
 * pager reads and display_ is a copy of the car on show; Rebuild renews both from CarManager after
 * a purchase or an unlock. The choice of an owned car or skin goes to CarManager before the view
 * follows. While enabled, the window also takes over the world camera and canvases, which
 * OnDisable gives back.
 */
#include "game/ui/garage/UIGarageWindow.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/economy/AchievementManager.h"
#include "game/economy/CarManager.h"
#include "game/localization/Localization.h"
#include "game/services/AdManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMessageBox.h"
#include "game/ui/UITip.h"
#include "game/ui/garage/UIMirrorLayout.h"

CROSSWAY_REGISTER_COMPONENT(UIGarageWindow);

namespace {
Localization* Loc() { return Localization::Instance(); }
void Tip(Language text) { UITip::Instance()->Show(Localization::Instance()->GetString(text)); }
}  // namespace

// The stage is looked up here so that OnEnable can use it; without a stage the window still runs
// but shows no model.
void UIGarageWindow::Awake() {
  stage_ = UIGarageStage::Find();
  if (pageTemplate) pageTemplate->SetActive(false);
  if (indicatorTemplate) indicatorTemplate->SetActive(false);
  if (pageView) {
    pageView->dataSource = this;
    pageView->onPageIndexChanged.Add(this, &UIGarageWindow::OnPageIndexChanged);
  }
  if (dragHandler) dragHandler->onDrag.Add(this, &UIGarageWindow::OnModelDrag);
  if (trophyBtn) trophyBtn->onClick.Add(this, &UIGarageWindow::OnTrophyButtonClicked);
  if (taskBtn) taskBtn->onClick.Add(this, &UIGarageWindow::OnTaskButtonClicked);
  if (unlockBtn) unlockBtn->onClick.Add(this, &UIGarageWindow::OnUnlockButtonClicked);
  if (skinPanel) {
    skinPanel->onCarSkinChange.Add(this, &UIGarageWindow::OnCarSkinChange);
    skinPanel->onAdUnlock.Add(this, &UIGarageWindow::OnAdUnlock);
  }
}

void UIGarageWindow::Start() {
  UIMirrorLayout::Apply(topBar.get(), Loc()->localeCode() == LocaleCode::ar_SA);
  // The pager asks for the page count during LoadData, so the pages must be read first. The dots
  // are made after it and take their start state from its pageIndex; Focus then moves both to the
  // page of the current car.
  pages_ = CarManager::Instance()->GetGaragePageList();
  if (pageView) pageView->LoadData();
  MakeIndicators();
  Focus();
  UpdateCounts();
  if (rewardDot) rewardDot->SetActive(false);
  ScanRewardDot();
  AchievementManager::Instance()->onTrophyRewardChanged.Add(this, &UIGarageWindow::ScanRewardDot);
}

void UIGarageWindow::OnEnable() {
  if (stage_) stage_->Show(carImage.get());
  // The garage covers the whole screen: the world behind it need not be drawn.
  if (engine::Camera* world = engine::Camera::main(); world && !worldCamera_) {
    // The camera's settings are saved only while none are held, so a second call can't save the
    // empty mask as the one to restore.
    worldCamera_ = world;
    worldMask_ = world->cullingMask();
    worldBackground_ = world->backgroundColor();
    world->setCullingMask(0);
    world->setBackgroundColor(wallColor);
  }
  // Made once, then switched on and off with the window. Its mask of 0 draws no objects; it only
  // fills its part of the screen with the floor colour.
  if (!floorCamera_) {
    engine::GameObject* go = engine::GameObject::Create("GarageFloorCamera");
    go->transform()->SetParent(transform(), false);
    floorCamera_ = go->AddComponent<engine::Camera>();
    floorCamera_->setCullingMask(0);
    floorCamera_->setClearFlags(engine::CameraClearFlags::SolidColor);
  }
  floorCamera_->setBackgroundColor(floorColor);
  floorCamera_->setRect({0.0f, 0.0f, 1.0f, floorTop});
  // After the world camera, before the windows' canvases.
  floorCamera_->setDepth(worldCamera_ ? worldCamera_->depth() + 0.5f : 0.5f);
  floorCamera_->gameObject()->SetActive(true);
  // The list is copied because disabling a canvas may change it during the loop. Only canvases
  // that were on are remembered, so OnDisable does not turn on one that was already off.
  for (engine::ui::Canvas* c : std::vector<engine::ui::Canvas*>(engine::ui::Canvas::allCanvases()))
    if (c->sortingOrder < 0 && c->enabled()) {
      c->setEnabled(false);
      worldCanvases_.emplace_back(c);
    }
}

void UIGarageWindow::OnDisable() {
  if (stage_) stage_->Hide();
  if (floorCamera_) floorCamera_->gameObject()->SetActive(false);
  for (const auto& c : worldCanvases_)
    if (c) c->setEnabled(true);
  worldCanvases_.clear();
  if (worldCamera_) {
    worldCamera_->setCullingMask(worldMask_);
    worldCamera_->setBackgroundColor(worldBackground_);
  }
  worldCamera_ = nullptr;
}

void UIGarageWindow::OnDestroy() {
  dotTween_.Kill();
  if (AchievementManager* a = AchievementManager::Peek()) a->onTrophyRewardChanged.RemoveAll(this);
}

// Pager.

int UIGarageWindow::NumberOfPages(Korvane::PageView&) { return static_cast<int>(pages_.size()); }

engine::Vector2 UIGarageWindow::PageSize(Korvane::PageView& view) {
  auto* rt = view.GetComponent<engine::ui::RectTransform>();
  return rt ? engine::Vector2(rt->rect().width, rt->rect().height) : engine::Vector2(0.0f);
}

engine::GameObject* UIGarageWindow::CellForPage(Korvane::PageView& view, int index) {
  if (engine::GameObject* reused = view.DequeueCell()) {
    PageCellActivated(reused, index);
    return reused;
  }
  if (!pageTemplate) return nullptr;
  engine::GameObject* cell = engine::Object::Instantiate(pageTemplate.get(), view.content->transform(), false);
  cell->SetActive(true);
  // Only a new cell is subscribed; a reused one has returned above, so its clicks aren't handled
  // twice.
  if (auto* page = cell->GetComponent<UIGarageCarPageCell>())
    page->onGarageCarItemClick.Add(this, &UIGarageWindow::OnGarageCarItemClick);
  PageCellActivated(cell, index);
  return cell;
}

// Fills the cell, highlighting the displayed car or, before one is displayed, the current car. A
// null cell or an index out of range is ignored, which lets RefillCells pass whatever CellAt
// returns.
void UIGarageWindow::PageCellActivated(engine::GameObject* cell, int index) {
  auto* page = cell ? cell->GetComponent<UIGarageCarPageCell>() : nullptr;
  if (!page || index < 0 || index >= static_cast<int>(pages_.size())) return;
  const int focus = display_ ? display_->ConfigItem->Id() : CarManager::Instance()->CurCarID();
  page->Fill(index, pages_[index], focus);
}

// The pager refreshes only its current cell, so the others have to be filled again when the data
// changes.
void UIGarageWindow::RefillCells() {
  if (!pageView) return;
  for (int i = 0; i < static_cast<int>(pages_.size()); ++i) PageCellActivated(pageView->CellAt(i), i);
}

void UIGarageWindow::MakeIndicators() {
  if (!indicatorTemplate || !indicatorGroup) return;
  for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
    engine::GameObject* dot = engine::Object::Instantiate(indicatorTemplate.get(), indicatorGroup->transform(), false);
    dot->SetActive(true);
    // Centres the row: four dots sit at -1.5, -0.5, 0.5 and 1.5 times the spacing.
    if (auto* rt = dot->GetComponent<engine::ui::RectTransform>())
      rt->setAnchoredPosition({(static_cast<float>(i) - 0.5f * static_cast<float>(pages_.size() - 1)) * kDotSpacing,
                               rt->anchoredPosition().y});
    auto* toggle = dot->GetComponent<engine::ui::Toggle>();
    if (!toggle) continue;
    toggle->SetIsOnWithoutNotify(i == (pageView ? pageView->pageIndex : 0));
    toggle->setGroup(indicatorGroup.get());
    indicators_[i] = toggle;
  }
}

// The first call comes from LoadData, before any dot exists, and finds nothing to switch.
void UIGarageWindow::OnPageIndexChanged(int index) {
  auto it = indicators_.find(index);
  if (it != indicators_.end() && it->second) it->second->setIsOn(true);
}

// The car on display.

void UIGarageWindow::Focus() {
  CarManager* cars = CarManager::Instance();
  for (int p = 0; p < static_cast<int>(pages_.size()); ++p) {
    if (!pages_[p].CarDataList) continue;
    for (const GarageCarData& car : *pages_[p].CarDataList) {
      if (car.ConfigItem->Id() != cars->CurCarID()) continue;
      // Set before the page jump, because the jump refills the cell and the highlight comes from
      // display_.
      display_ = car;
      if (pageView) pageView->ToPageIndex(p);
      if (lockPanel) lockPanel->SetActive(false);
      if (skinPanel) skinPanel->Show(car, cars->CurCarSkinID());
      if (stage_) stage_->UpdateCar(car.ConfigItem->Id(), cars->CurCarSkinID(), false);
      if (carNameTxt) carNameTxt->setText(Loc()->GetString(car.ConfigItem->NameId()));
      return;
    }
  }
}

// For an owned car the skin shown is CurCarSkinID(), so the car has to be made current before this
// call. A car not owned gets the lock panel with its price instead of the skins, and a silhouette
// on the stage.
void UIGarageWindow::Display(const GarageCarData& car) {
  display_ = car;
  const int id = car.ConfigItem->Id();
  if (carNameTxt) carNameTxt->setText(Loc()->GetString(car.ConfigItem->NameId()));
  if (car.HasCar) {
    if (lockPanel) lockPanel->SetActive(false);
    if (skinPanel) skinPanel->Show(car, CarManager::Instance()->CurCarSkinID());
    if (stage_) stage_->UpdateCar(id, CarManager::Instance()->CurCarSkinID(), false);
    return;
  }
  if (skinPanel) skinPanel->gameObject()->SetActive(false);
  if (lockPanel) lockPanel->SetActive(true);
  if (chipPriceTxt) chipPriceTxt->setText(std::to_string(car.ConfigItem->Chip()));
  if (stage_) stage_->UpdateCar(id, id, true);
}

void UIGarageWindow::OnGarageCarItemClick(int pageIndex, int itemIndex) {
  if (pageIndex < 0 || pageIndex >= static_cast<int>(pages_.size())) return;
  const auto& list = pages_[pageIndex].CarDataList;
  if (!list || itemIndex < 0 || itemIndex >= static_cast<int>(list->size())) return;
  const GarageCarData& car = (*list)[itemIndex];
  if (car.HasCar) {
    CarManager::Instance()->ChooseCar(car.ConfigItem->Id());
    pages_ = CarManager::Instance()->GetGaragePageList();
  }
  Display(car);
}

// display_ is dropped first so that the refilled cells highlight the current car, not the one
// shown before. Once cells exist, LoadData refreshes only the page in view; RefillCells covers the
// rest, and Focus puts the current car back on display.
void UIGarageWindow::Rebuild() {
  pages_ = CarManager::Instance()->GetGaragePageList();
  display_.reset();
  if (pageView) pageView->LoadData();
  RefillCells();
  Focus();
  UpdateCounts();
}

// Buying a car.

UIMessageBox* UIGarageWindow::Confirm(Language text) {
  engine::GameObject* go = UIManager::Instance()->PushWindow(kMessageBox, true);
  UIMessageBox* box = go ? go->GetComponent<UIMessageBox>() : nullptr;
  if (!box) return nullptr;
  box->setCurType(UIMessageBox::Type::YesNo);
  box->setTitle(Loc()->GetString(Language::TIP));
  box->setContent(Loc()->GetString(text));
  return box;
}

void UIGarageWindow::OnUnlockButtonClicked() {
  if (!display_ || display_->HasCar) return;
  UIMessageBox* box = Confirm(Language::CONFIRM_UNLOCK_VEHICLE_TIP);
  if (!box) return;
  // The answer comes later, so the callback holds a reference it can test and does nothing if the
  // window is gone.
  engine::Ref<UIGarageWindow> self(this);
  box->onClick.Add([self](bool ok) {
    if (ok && self) self->BuyDisplayedCar();
  });
}

void UIGarageWindow::BuyDisplayedCar() {
  // Checked again, as the car on display may have changed while the question was open.
  if (!display_ || display_->HasCar) return;
  // Only a purchase that went through reaches Rebuild; the other outcomes leave the view as it is.
  switch (CarManager::Instance()->BuyCar(display_->ConfigItem->Id())) {
    case CarManager::BuyOutcome::Nothing: return;
    case CarManager::BuyOutcome::ChipNotEnough: Tip(Language::CHIP_NOT_ENOUGH); return;
    case CarManager::BuyOutcome::Unlocked: Tip(Language::SUCCEED_TO_UNLOCK_CAR); break;
  }
  Rebuild();
}

// Colours.

void UIGarageWindow::OnAdUnlock(int carID, int skinID) {
  if (!AdManager::IsReview() && !AdManager::Instance()->RewardedIsReady()) {
    Tip(Language::AD_ISNOT_READY);
    return;
  }
  UIMessageBox* box = Confirm(Language::AD_UNLOCK_CAR_SKIN);
  if (!box) return;
  engine::Ref<UIGarageWindow> self(this);
  box->onClick.Add([self, carID, skinID](bool ok) {
    if (ok && self) self->WatchAdForSkin(carID, skinID);
  });
}

void UIGarageWindow::WatchAdForSkin(int carID, int skinID) {
  engine::Ref<UIGarageWindow> self(this);
  const bool shown = AdManager::Instance()->TryShowRewardedVideo(
      [self, carID, skinID] {
        // The skin is unlocked before the window is tested, so the reward counts even when the
        // window is gone; only the redraw is skipped.
        if (!CarManager::Instance()->UnlockSkin(carID, skinID) || !self) return;
        self->Rebuild();
      },
      [] { Tip(Language::AD_SHOW_FAIL); });
  if (!shown) Tip(Language::AD_ISNOT_READY);
}

void UIGarageWindow::OnCarSkinChange(int carID, int skinID) {
  if (!CarManager::Instance()->ChooseSkin(carID, skinID)) return;
  pages_ = CarManager::Instance()->GetGaragePageList();
  if (stage_) stage_->UpdateCar(carID, skinID, false);
}

// Counters and the reward dot.

void UIGarageWindow::UpdateCounts() {
  CarManager* cars = CarManager::Instance();
  AchievementManager* trophies = AchievementManager::Instance();
  if (carCountTxt)
    carCountTxt->setText(std::to_string(cars->CurCarCount()) + "/" + std::to_string(cars->TotalCarCount()));
  // Three trophies per car, the same number as the medals on an item: 12 cars give a total of 36.
  if (trophyCountTxt)
    trophyCountTxt->setText(std::to_string(trophies->GetTotalTrophyCount()) + "/" +
                            std::to_string(cars->TotalCarCount() * 3));
}

void UIGarageWindow::ScanRewardDot() {
  const bool wanted = AchievementManager::Instance()->HasClaimableReward();
  // Acts on changes only. If the wish ends during a pulse, the dot is left alone here: the running
  // tween's end calls Pulse, which shrinks and hides it.
  if (wanted == dotWanted_) return;
  dotWanted_ = wanted;
  if (!rewardDot) return;
  if (wanted && !dotTween_) {
    rewardDot->SetActive(true);
    Pulse(true);
  } else if (!wanted && !dotTween_) {
    rewardDot->SetActive(false);
  }
}

void UIGarageWindow::Pulse(bool up) {
  engine::Transform* dot = rewardDot ? rewardDot->transform() : nullptr;
  if (!dot) return;
  engine::Ref<UIGarageWindow> self(this);
  // The dot returns to normal size before it is switched off. Should a reward turn up in that
  // time, the end of this tween starts the pulse again instead.
  if (!dotWanted_) {
    dotTween_ = engine::Tweens::Scale(dot, 1.0f, kDotHideSeconds).OnComplete([self] {
      if (self && self->rewardDot && !self->dotWanted_) self->rewardDot->SetActive(false);
      if (self && self->dotWanted_) self->Pulse(true);
    });
    return;
  }
  // Each tween starts the opposite one when it ends, so the dot grows and shrinks until dotWanted_
  // is false.
  dotTween_ = engine::Tweens::Scale(dot, up ? kDotScale : 1.0f, kDotSeconds).OnComplete([self, up] {
    if (self) self->Pulse(!up);
  });
}

// Buttons.

void UIGarageWindow::OnTrophyButtonClicked() { UIManager::Instance()->PushWindow(kTrophyWindow, true); }
void UIGarageWindow::OnTaskButtonClicked() { UIManager::Instance()->PushWindow(kTaskWindow, true); }

// Turn also marks the picture out of date, so a drag brings the camera back on while the view
// moves.
void UIGarageWindow::OnModelDrag(float deltaX) {
  if (stage_) stage_->Turn(deltaX);
}

void UIGarageWindow::Reflect(engine::FieldVisitor& v) {
  v.Field("pageView", pageView);
  v.Field("pageTemplate", pageTemplate);
  v.Field("indicatorGroup", indicatorGroup);
  v.Field("indicatorTemplate", indicatorTemplate);
  v.Field("lockPanel", lockPanel);
  v.Field("unlockBtn", unlockBtn);
  v.Field("chipPriceTxt", chipPriceTxt);
  v.Field("skinPanel", skinPanel);
  v.Field("trophyBtn", trophyBtn);
  v.Field("taskBtn", taskBtn);
  v.Field("carCountTxt", carCountTxt);
  v.Field("trophyCountTxt", trophyCountTxt);
  v.Field("carNameTxt", carNameTxt);
  v.Field("rewardDot", rewardDot);
  v.Field("carImage", carImage);
  v.Field("dragHandler", dragHandler);
  v.Field("topBar", topBar);
  v.Field("floorColor", floorColor);
  v.Field("wallColor", wallColor);
  v.Field("floorTop", floorTop);
}
