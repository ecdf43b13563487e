#pragma once
// The GARAGE tab: the cars page by page, the car on display turning in 3D, its colours, the
// owned-car and trophy counters, and the ways to buy a car and unlock a colour.

#include <map>
#include <optional>
#include <vector>

#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/economy/GaragePageData.h"
#include "game/localization/Language.h"
#include "game/ui/UIDragHandler.h"
#include "game/ui/UIWindow.h"
#include "game/ui/garage/PageView.h"
#include "game/ui/garage/UIGarageCarPageCell.h"
#include "game/ui/garage/UIGarageSkinPanel.h"
#include "game/ui/garage/UIGarageStage.h"

class UIMessageBox;

class UIGarageWindow : public engine::Script<UIGarageWindow, UIWindow>, public Korvane::IPageViewDataSource {
 public:
  static constexpr const char* kTrophyWindow = "UI/UITrophyAward";
  static constexpr const char* kTaskWindow = "UI/UITaskProgress";
  static constexpr const char* kMessageBox = "UI/UIMessageBox";
  static constexpr float kDotScale = 1.3f;
  static constexpr float kDotSeconds = 1.0f;
  static constexpr float kDotHideSeconds = 0.1f;
  /// Between the page indicators.
  static constexpr float kDotSpacing = 44.0f;

  engine::Ref<Korvane::PageView> pageView;
  engine::Ref<engine::GameObject> pageTemplate;
  engine::Ref<engine::ui::ToggleGroup> indicatorGroup;
  engine::Ref<engine::GameObject> indicatorTemplate;
  engine::Ref<engine::GameObject> lockPanel;
  engine::Ref<engine::ui::Button> unlockBtn;
  engine::Ref<engine::ui::Text> chipPriceTxt;
  engine::Ref<UIGarageSkinPanel> skinPanel;
  engine::Ref<engine::ui::Button> trophyBtn;
  engine::Ref<engine::ui::Button> taskBtn;
  engine::Ref<engine::ui::Text> carCountTxt;
  engine::Ref<engine::ui::Text> trophyCountTxt;
  engine::Ref<engine::ui::Text> carNameTxt;
  engine::Ref<engine::GameObject> rewardDot;
  engine::Ref<engine::ui::RawImage> carImage;
  engine::Ref<UIDragHandler> dragHandler;
  /// Mirrored for a right-to-left language.
  engine::Ref<engine::GameObject> topBar;
  /// The garage's backdrop while it covers the world, painted by camera clears rather than by
  /// images, which the software renderer would blend pixel by pixel: the world camera clears to
  /// the wall, and a camera of the window's own clears the floor below `floorTop` (a share of the
  /// screen's height).
  engine::Color floorColor{0.24f, 0.31f, 0.55f, 1.0f};
  engine::Color wallColor{0.29f, 0.37f, 0.64f, 1.0f};
  float floorTop = 0.45f;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The pager's data source.
  int NumberOfPages(Korvane::PageView& view) override;
  engine::Vector2 PageSize(Korvane::PageView& view) override;
  engine::GameObject* CellForPage(Korvane::PageView& view, int index) override;
  void PageCellActivated(engine::GameObject* cell, int index) override;

  void OnGarageCarItemClick(int pageIndex, int itemIndex);
  void OnUnlockButtonClicked();
  /// The confirmed purchase of the car on display.
  void BuyDisplayedCar();
  void OnAdUnlock(int carID, int skinID);
  /// After the confirmation: the video, and the colour if it pays.
  void WatchAdForSkin(int carID, int skinID);
  void OnCarSkinChange(int carID, int skinID);
  void OnTrophyButtonClicked();
  void OnTaskButtonClicked();
  void OnModelDrag(float deltaX);

  const std::optional<GarageCarData>& displayed() const { return display_; }
  const std::vector<GaragePageData>& pages() const { return pages_; }
  UIGarageStage* stage() const { return stage_.get(); }
  bool rewardDotPulsing() const { return dotWanted_; }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void Rebuild();
  void MakeIndicators();
  void Focus();
  void Display(const GarageCarData& car);
  void UpdateCounts();
  void ScanRewardDot();
  void Pulse(bool up);
  void OnPageIndexChanged(int index);
  UIMessageBox* Confirm(Language text);
  void RefillCells();

  engine::Ref<UIGarageStage> stage_;
  std::vector<GaragePageData> pages_;
  std::optional<GarageCarData> display_;
  std::map<int, engine::Ref<engine::ui::Toggle>> indicators_;
  engine::Ref<engine::Camera> worldCamera_;
  engine::Ref<engine::Camera> floorCamera_;
  /// The world's own canvases (hints and texts over the road, drawn under every window), put
  /// away with the world while the garage covers it.
  std::vector<engine::Ref<engine::ui::Canvas>> worldCanvases_;
  uint32_t worldMask_ = 0;
  engine::Color worldBackground_;
  engine::TweenRef dotTween_;
  bool dotWanted_ = false;
};
