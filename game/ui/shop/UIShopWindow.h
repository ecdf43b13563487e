#pragma once
// The SHOP tab: coin packs through the purchase service, oil and keys for gold, the normal chest
// (free after a rewarded video, ten a day, a minute apart, with its countdown bar) and the luxury
// chest for gold. The rules and the books are ShopBook's; the window shows them and asks.

#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/economy/ShopBook.h"
#include "game/services/PurchaseService.h"
#include "game/ui/UIWindow.h"
#include "game/ui/shop/UIShopItem.h"

class UIShopWindow : public engine::Script<UIShopWindow, UIWindow> {
 public:
  static constexpr float progressInitWidth = 44.0f;
  static constexpr float progressMaxWidth = 336.0f;

  engine::Ref<engine::Transform> coinPackRoot;
  engine::Ref<engine::Transform> goldItemRoot;
  engine::Ref<engine::Transform> chestRoot;
  engine::Ref<engine::ui::Button> normalBoxBtn;
  engine::Ref<engine::ui::Button> luxuryBoxBtn;
  engine::Ref<engine::ui::Text> lotteryTimesTxt;
  engine::Ref<engine::GameObject> lotteryTip;
  engine::Ref<engine::GameObject> progressObj;
  engine::Ref<engine::ui::RectTransform> progressBar;
  engine::Ref<engine::ui::Text> progressTxt;
  engine::Ref<engine::ui::Text> luxuryFeeTxt;
  std::string boxSound;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnNormalBoxClicked();
  void OnLuxuryBoxClicked();
  void OnItemClicked(int shopId);
  /// The video of a normal chest was watched to its end.
  void OnNormalBoxVideoWatched();

  bool coolingDown() const { return coolingDown_; }
  const std::vector<UIShopItem*>& coinPacks() const { return coinPacks_; }
  const std::vector<UIShopItem*>& goldItems() const { return goldItems_; }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void FillItems();
  void RefreshLotteryTimes();
  /// The countdown of the normal chest; ends it once the minute is over.
  void RefreshCoolDown();
  void ShowPrize(const ShopBook::Prize& prize);
  void PlayBoxSound();
  void OnPurchaseCompleted(PurchaseReceipt receipt);
  void OnPurchaseFailed(std::string productId, std::string why);

  std::vector<UIShopItem*> coinPacks_;
  std::vector<UIShopItem*> goldItems_;
  bool coolingDown_ = false;
  float tick_ = 0.0f;
  bool listening_ = false;
};
