#pragma once
// The prop window: the stock and price of each prop, buying one with gold, and switching it on for
// the coming or running level. A switched-on prop is covered by a mask, so it cannot be taken up
// twice in a run; the mask also covers a prop the player has none of.

#include <array>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/economy/PropType.h"
#include "game/ui/UIWindow.h"

class PropRun;

class UIPropWindow : public engine::Script<UIPropWindow, UIWindow> {
 public:
  static constexpr const char* UI_GUIDE = "UI/UIGuide";
  static constexpr int COIN_MAGNET_ID = 1000201;
  static constexpr int DOUBLE_COIN_ID = 1000202;
  static constexpr int INVINCIBLE_ID = 1000203;
  /// The guide's finger sits a little off the invincibility stock text.
  static constexpr float kGuideOffsetX = 6.0f;
  static constexpr float kGuideOffsetY = -6.0f;
  /// The rows, in the order of the lists below.
  static constexpr std::array<PropType, 3> kProps = {PropType::CoinMagnet, PropType::DoubleCoin, PropType::Invincible};

  std::vector<engine::Ref<engine::ui::Text>> stockTxtList;
  std::vector<engine::Ref<engine::ui::Text>> priceTxtList;
  std::vector<engine::Ref<engine::ui::Button>> buyBtnList;
  std::vector<engine::Ref<engine::ui::Toggle>> useToggleList;
  std::vector<engine::Ref<engine::GameObject>> selectedList;
  std::vector<engine::Ref<engine::ui::Button>> maskList;
  engine::Ref<engine::ui::Button> closeBtn;
  engine::Ref<engine::ui::Toggle> autoShowToggle;
  /// Rows laid out left to right; mirrored for a right-to-left locale.
  std::vector<engine::Ref<engine::Transform>> rowList;
  std::string normalBg;
  std::string chooseBg;

  void Start() override;

  void OnBuy(int row);
  void OnToggle(int row, bool isOn);
  void OnMaskClick(int row);
  void OnAutoShowChanged(bool isOn);
  void OnCloseClicked();
  /// Refreshes every stock text and mask from the stock and the run.
  void Refresh();

  static int RowOf(PropType prop);
  bool IsOn(int row) const;
  bool IsMaskShown(int row) const;

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void WriteTexts();
  void SetMask(int row, bool shown);
  void ShowSwitchedOn(int row);
  void ShowInvincibleGuide();
  void MirrorForRightToLeft();
  static PropRun* Run();
  template <class T>
  static T* At(const std::vector<engine::Ref<T>>& list, int row) {
    return row >= 0 && row < static_cast<int>(list.size()) ? list[row].get() : nullptr;
  }

  std::array<bool, 3> wasOnWhenOpened_{};
  std::array<engine::Ref<engine::ui::Image>, 3> toggleBg_;
};
