/*
 * Fills the shop's widgets from the config table and routes each tap to the store, to ShopBook or
 * to a rewarded video. Start collects the widgets and fills them before it draws the chest's count
 * and countdown. A normal chest goes from the tap through the video to OnNormalBoxVideoWatched,
 * which opens it and refreshes both displays. RefreshCoolDown sets coolingDown_, and that flag
 * alone lets Update tick. Store results are heard only between OnEnable and OnDisable.
 */
#include "game/ui/shop/UIShopWindow.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Time.h"
#include "game/audio/SoundManager.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventEmitter.h"
#include "game/core/GMessage.h"
#include "game/core/Utility.h"
#include "game/economy/ResManager.h"
#include "game/localization/Localization.h"
#include "game/services/AdManager.h"
#include "game/services/PurchaseLayer.h"
#include "game/ui/UITip.h"
#include "game/ui/shop/PurchaseDelivery.h"
#include "game/ui/shop/RtlRows.h"
#include "game/ui/shop/UIOpenBoxWindow.h"

CROSSWAY_REGISTER_COMPONENT(UIShopWindow);

namespace {

void Tip(Language text) { UITip::Instance()->Show(Localization::Instance()->GetString(text)); }

int64_t Now() { return Utility::GetCurrentTimeStamp(); }

const ConfigTable<ConfigShopItem>& ShopTable() { return Korvane::Singleton<ConfigManager>::Instance()->Shop(); }

}  // namespace

void UIShopWindow::Awake() {
  if (normalBoxBtn) normalBoxBtn->onClick.Add(this, &UIShopWindow::OnNormalBoxClicked);
  if (luxuryBoxBtn) luxuryBoxBtn->onClick.Add(this, &UIShopWindow::OnLuxuryBoxClicked);
  if (luxuryFeeTxt) luxuryFeeTxt->setText(std::to_string(ShopBook::LuxuryFee()));
  if (shop_windows::RightToLeft())
    for (engine::Transform* row : {coinPackRoot.get(), goldItemRoot.get(), chestRoot.get()})
      shop_windows::MirrorRow(row);
}

void UIShopWindow::Start() {
  if (coinPackRoot) coinPackRoot->gameObject()->GetComponentsInChildren<UIShopItem>(coinPacks_, true);
  if (goldItemRoot) goldItemRoot->gameObject()->GetComponentsInChildren<UIShopItem>(goldItems_, true);
  for (UIShopItem* item : coinPacks_) item->onItemClick.Add(this, &UIShopWindow::OnItemClicked);
  for (UIShopItem* item : goldItems_) item->onItemClick.Add(this, &UIShopWindow::OnItemClicked);
  FillItems();
  // The reset comes before both refreshes, so they draw the books as they stand after it.
  ShopBook::DailyReset(Now());
  RefreshCoolDown();
  RefreshLotteryTimes();
}

void UIShopWindow::OnEnable() {
  // Keeps the handlers from being added twice, which would handle one receipt two times.
  if (listening_) return;
  // The store answers this window while it is up; the confirmation sheet keeps it up meanwhile.
  PurchaseLayer* store = PurchaseLayer::Instance();
  store->OnPurchaseCompleted.Add(this, &UIShopWindow::OnPurchaseCompleted);
  store->OnPurchaseFailed.Add(this, &UIShopWindow::OnPurchaseFailed);
  listening_ = true;
}

void UIShopWindow::OnDisable() {
  if (!listening_) return;
  listening_ = false;
  // Peek may give null, and then there is nothing to detach from.
  if (PurchaseLayer* store = PurchaseLayer::Peek()) {
    store->OnPurchaseCompleted.RemoveAll(this);
    store->OnPurchaseFailed.RemoveAll(this);
  }
}

// Walks the table once, giving offers to widgets in table order. Every IAP row becomes a store
// product even when no widget is left for it: with six such rows and four widgets, six are
// registered and the first four shown. Rows in a currency other than IAP or Coin are skipped.
void UIShopWindow::FillItems() {
  std::vector<PurchaseProduct> products;
  size_t packs = 0, golds = 0;
  for (const auto& item : ShopTable().All()) {
    if (item->CurrencyType() == static_cast<int>(CurrencyType::IAP)) {
      products.push_back({item->Key(), Localization::Instance()->GetString(static_cast<Language>(item->Desc())),
                          Tessaly::Format("${0:N}", {item->Price()})});
      if (packs < coinPacks_.size()) coinPacks_[packs++]->Fill(*item);
    } else if (item->CurrencyType() == static_cast<int>(CurrencyType::Coin)) {
      if (golds < goldItems_.size()) goldItems_[golds++]->Fill(*item);
    }
  }
  // Widgets with no offer to show are put away.
  for (size_t i = packs; i < coinPacks_.size(); ++i) coinPacks_[i]->gameObject()->SetActive(false);
  for (size_t i = golds; i < goldItems_.size(); ++i) goldItems_[i]->gameObject()->SetActive(false);
  PurchaseLayer::Instance()->Initialize(products);
}

void UIShopWindow::RefreshLotteryTimes() {
  // The count may come back negative; the text then shows 0 and the tip stays hidden.
  const int times = ShopBook::LotteryTimes(Now());
  if (lotteryTimesTxt)
    lotteryTimesTxt->setText(Localization::Instance()->GetString(Language::SHOP_BOXES_LEFT, {std::max(times, 0)}));
  if (lotteryTip) lotteryTip->SetActive(times > 0);
}

void UIShopWindow::Update() {
  if (!coolingDown_) return;
  // Unscaled time keeps the countdown moving when the game's time scale is 0.
  tick_ += engine::Time::unscaledDeltaTime();
  if (tick_ < 1.0f) return;
  // Subtracting keeps the remainder, so 1.02 carries 0.02 into the next second. After a long frame
  // several refreshes follow on successive frames, which does no harm because the time left is
  // read from the clock and not from tick_.
  tick_ -= 1.0f;
  RefreshCoolDown();
}

// Works out the whole countdown display from the clock, so it can be called at any moment. When no
// time is left it enables the button, hides the bar, brings the count back and stops Update's
// ticking.
void UIShopWindow::RefreshCoolDown() {
  const int left = ShopBook::CoolDownLeft(Now());
  coolingDown_ = left > 0;
  if (normalBoxBtn) normalBoxBtn->setInteractable(!coolingDown_);
  if (progressObj) progressObj->SetActive(coolingDown_);
  // The bar takes the place of the day's count while it runs.
  if (lotteryTimesTxt) lotteryTimesTxt->gameObject()->SetActive(!coolingDown_);
  if (!coolingDown_) {
    tick_ = 0.0f;
    return;
  }
  const int elapsed = ShopBook::watchAdCoolingTime - left;
  if (progressTxt) progressTxt->setText(Localization::Instance()->GetString(Language::SECOND, {left}));
  if (engine::ui::RectTransform* bar = progressBar.get()) {
    // The cast comes before the division, since an integer quotient would stay 0 until the end.
    // With a cooling time of 60 and 45 seconds left, elapsed is 15 and the width is 44 + 0.25 *
    // 292 = 117.
    const float width = progressInitWidth + static_cast<float>(elapsed) / ShopBook::watchAdCoolingTime *
                                                (progressMaxWidth - progressInitWidth);
    bar->setSizeDelta({width, bar->sizeDelta().y});
  }
}

void UIShopWindow::PlayBoxSound() {
  if (boxSound.empty()) return;
  if (auto clip = engine::AudioClip::Load(boxSound))
    Korvane::SoundManager::Instance()->Play(Korvane::SoundType::SE, clip, Korvane::SoundManager::Space::TwoD, 0, 0.8f);
}

void UIShopWindow::OnNormalBoxClicked() {
  PlayBoxSound();
  AdManager* ads = AdManager::Instance();
  // The readiness check has an exception; the day's count and the cool-down below apply in either
  // case.
  if (!AdManager::IsReview() && !ads->RewardedIsReady()) return Tip(Language::AD_ISNOT_READY);
  if (ShopBook::LotteryTimes(Now()) <= 0) return Tip(Language::WATCH_AD_CHANCE_IS_NULL);
  if (ShopBook::CoolDownLeft(Now()) > 0) return;
  // The callback may run long after this method has returned, when the window could be gone, so it
  // holds a Ref and tests it instead of using a bare this.
  engine::Ref<UIShopWindow> self(this);
  const bool shown = ads->TryShowRewardedVideo(
      [self] {
        if (self) self->OnNormalBoxVideoWatched();
      },
      [] { Tip(Language::AD_SHOW_FAIL); });
  if (!shown) Tip(Language::AD_ISNOT_READY);
}

// The count is refreshed before the result is tested, so it matches the books even when no chest
// was opened.
void UIShopWindow::OnNormalBoxVideoWatched() {
  std::optional<ShopBook::Prize> prize = ShopBook::OpenNormal(Now());
  RefreshLotteryTimes();
  if (!prize) {
    engine::Log::Warning("UIShopWindow: the normal chest could not be opened after the video");
    return;
  }
  ShowPrize(*prize);
  // Needed to start the countdown: it sets coolingDown_, without which Update returns at once and
  // the bar stays hidden.
  RefreshCoolDown();
  // The any holds a UIShopWindow*, so a listener has to cast to exactly that type.
  Korvane::Singleton<EventEmitter>::Instance()->Emit(GMessage::OPEN_NORMAL_BOX, std::any(this));
}

void UIShopWindow::OnLuxuryBoxClicked() {
  PlayBoxSound();
  if (!ResManager::Instance()->IsGoldEnough(ShopBook::LuxuryFee())) return Tip(Language::LACK_OF_COIN);
  // OpenLuxury can still give no prize after the gold check, and then no window opens.
  if (std::optional<ShopBook::Prize> prize = ShopBook::OpenLuxury()) ShowPrize(*prize);
}

// For an IAP offer this only starts the purchase; the outcome arrives later in OnPurchaseCompleted
// or OnPurchaseFailed. An id missing from the table is ignored.
void UIShopWindow::OnItemClicked(int shopId) {
  auto item = ShopTable().Query(shopId);
  if (!item) return;
  if (item->CurrencyType() == static_cast<int>(CurrencyType::IAP)) {
    PurchaseLayer::Instance()->Purchase(item->Key());
    return;
  }
  ShopBook::BuyWithGold(shopId);
}

void UIShopWindow::ShowPrize(const ShopBook::Prize& prize) {
  // A prize without an item passes an empty path, so the prize window keeps its template icon.
  UIOpenBoxWindow::Show(prize.Prop(), prize.Num(), prize.item ? prize.item->Tex() : std::string());
}

void UIShopWindow::OnPurchaseCompleted(PurchaseReceipt receipt) {
  // The player is told of success only when Deliver returns true.
  if (PurchaseDelivery::Deliver(*PurchaseLayer::Instance(), receipt)) Tip(Language::PURCHASE_DONE);
}

void UIShopWindow::OnPurchaseFailed(std::string productId, std::string why) {
  // The id stands in for the title when the store does not know the product. Name and reason go to
  // the log; the player sees a general message.
  std::string name = productId;
  if (auto product = PurchaseLayer::Instance()->ProductById(productId)) name = product->title;
  engine::Log::Info("The purchase of product " + name + " has failed. (" + why + ")");
  Tip(Language::PURCHASE_FAILED);
}

void UIShopWindow::Reflect(engine::FieldVisitor& v) {
  v.Field("coinPackRoot", coinPackRoot);
  v.Field("goldItemRoot", goldItemRoot);
  v.Field("chestRoot", chestRoot);
  v.Field("normalBoxBtn", normalBoxBtn);
  v.Field("luxuryBoxBtn", luxuryBoxBtn);
  v.Field("lotteryTimesTxt", lotteryTimesTxt);
  v.Field("lotteryTip", lotteryTip);
  v.Field("progressObj", progressObj);
  v.Field("progressBar", progressBar);
  v.Field("progressTxt", progressTxt);
  v.Field("luxuryFeeTxt", luxuryFeeTxt);
  v.Field("boxSound", boxSound);
}
