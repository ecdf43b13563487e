/*
 * Covers the shop from the offers on show to the money that moves: the chest opened for a video,
 * the chest bought with gold, the offers priced in gold and the coin packs paid through the store.
 * Most tests take a Wallet snapshot, act, and compare the whole wallet, so an unwanted change in
 * another entry is caught too. Orders pass from the purchase sheet to a pending list and from
 * there to ShopBook, which credits an order id once. Tests that change the purchase settings
 * destroy the old purchase layer, so that a new one is made from them.
 */
#include <gtest/gtest.h>

#include "game/config/ConfigManager.h"
#include "game/core/EventEmitter.h"
#include "game/core/GMessage.h"
#include "game/economy/ShopBook.h"
#include "game/ui/shop/PurchaseDelivery.h"
#include "game/ui/shop/UIShopWindow.h"
#include "tests/shopwindows/ShopFixture.h"

namespace {

using shop_test::ShopTest;

class ShopWindowTest : public ShopTest {
 protected:
  UIShopWindow* OpenShop() {
    engine::GameObject* go = UIManager::Instance()->PushWindow("UI/UIShop", false, false);
    Frames(1);
    return go ? go->GetComponent<UIShopWindow>() : nullptr;
  }
  // Giving -1 for a missing count keeps it apart from a count of 0, where no openings are left.
  static int Times() { return PlayerPrefsManager::LoadEncryptedInt(ShopBook::LOTTERY_TIMES_KEY, -1); }
};

TEST_F(ShopWindowTest, ShowsTheOffersOfTheTableWithTheirPricesAndTheLuxuryFee) {
  StartScene(1);
  UIShopWindow* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  const auto& packs = shop->coinPacks();
  const auto& golds = shop->goldItems();
  ASSERT_EQ(packs.size(), 4u);
  ASSERT_EQ(golds.size(), 4u);
  // First and last of each row: ids 1 to 4 are coin packs sold for money, 5 to 8 are goods sold
  // for gold.
  const struct {
    UIShopItem* item;
    int id;
    const char* num;
    const char* price;
  } cases[] = {{packs[0], 1, "1,000", "$0.99"},
               {packs[3], 4, "20,000", "$12.99"},
               {golds[0], 5, "5", "100"},
               {golds[3], 8, "5", "900"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.item->shopId(), c.id);
    EXPECT_EQ(TextOf(c.item->numTxt.get()), c.num);
    EXPECT_EQ(TextOf(c.item->priceTxt.get()), c.price);
  }
  EXPECT_EQ(TextOf(shop->luxuryFeeTxt.get()), "300");
  EXPECT_EQ(TextOf(shop->lotteryTimesTxt.get()), Loc(Language::SHOP_BOXES_LEFT, {10}));
  EXPECT_TRUE(shop->lotteryTip->activeSelf());
  EXPECT_FALSE(shop->progressObj->activeSelf());
  // The store lists what the coin packs sell.
  ASSERT_TRUE(PurchaseLayer::Instance()->ProductById("crossway.coins.3500"));
  EXPECT_EQ(PurchaseLayer::Instance()->ProductById("crossway.coins.3500")->price, "$2.99");
}

TEST_F(ShopWindowTest, ANormalChestAfterAVideoPaysOnceThenCoolsDownForAMinute) {
  StartScene(1);
  UIShopWindow* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  const std::vector<int> before = Wallet();

  Tap(Centre(shop->normalBoxBtn.get()));
  WatchVideo();
  UIOpenBoxWindow* prize = PrizeWindow();
  ASSERT_NE(prize, nullptr);
  EXPECT_EQ(PrizeWindows(), 1);
  std::vector<int> expected = before;
  // Prop ids in the order of Wallet's entries, so slot[i] belongs to expected[i]: a prize of prop
  // 102 adds its number to the second entry, oil.
  const int slot[] = {101, 102, 103, 104, 201, 202, 203};
  for (size_t i = 0; i < 7; ++i)
    if (slot[i] == prize->prop()) expected[i] += prize->num();
  EXPECT_EQ(Wallet(), expected) << "credited once, before it is shown";
  EXPECT_EQ(TextOf(prize->nameTxt.get()), UIOpenBoxWindow::PrizeText(prize->prop(), prize->num()));
  EXPECT_EQ(Times(), 9);
  EXPECT_EQ(TextOf(shop->lotteryTimesTxt.get()), Loc(Language::SHOP_BOXES_LEFT, {9}));

  // Cooling down: the button is off and the bar counts the minute down.
  EXPECT_FALSE(shop->normalBoxBtn->interactable());
  EXPECT_TRUE(shop->progressObj->activeSelf());
  EXPECT_EQ(TextOf(shop->progressTxt.get()), Loc(Language::SECOND, {60}));
  EXPECT_FLOAT_EQ(shop->progressBar->sizeDelta().x, UIShopWindow::progressInitWidth);
  ClosePrize();
  // The clock is moved on rather than played through: the countdown reads the wall clock.
  const int64_t opened = std::stoll(PlayerPrefsManager::LoadEncryptedString(ShopBook::LATEST_LOTTERY_TIME_KEY, "0"));
  // Times from here on are counted from the stored moment of opening, so how long the steps before
  // took does not matter. With the 1.05 seconds played next, about half the minute is over.
  engine::WallClock::Simulate(opened + 29);
  Seconds(1.05f);
  EXPECT_FALSE(shop->normalBoxBtn->interactable());
  // A tap while it cools down opens nothing.
  shop->OnNormalBoxClicked();
  Frames(2);
  // The handler was called past the switched-off button, so it has to refuse by itself.
  EXPECT_FALSE(layer()->showingRewarded());

  // Opened again half-way through the minute, the shop shows the half left, and counts on.
  UIManager::Instance()->PopWindow(false);
  Frames(1);
  engine::WallClock::Simulate(opened + 30);
  shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(shop->coolingDown());
  EXPECT_EQ(TextOf(shop->progressTxt.get()), Loc(Language::SECOND, {30}));
  // The bar shrinks from 336 to 44, not to nothing; half of the 292 between them on top of 44
  // makes 190.
  EXPECT_NEAR(shop->progressBar->sizeDelta().x, 44.0f + 0.5f * (336.0f - 44.0f), 0.01f);
  Seconds(1.05f);
  EXPECT_EQ(TextOf(shop->progressTxt.get()), Loc(Language::SECOND, {29}));
  engine::WallClock::Simulate(opened + 59);
  Seconds(2.05f);
  EXPECT_TRUE(shop->normalBoxBtn->interactable());
  EXPECT_FALSE(shop->progressObj->activeSelf());
  EXPECT_TRUE(shop->lotteryTimesTxt->gameObject()->activeSelf());
}

TEST_F(ShopWindowTest, TheNormalChestSaysWhyItCannotOpen) {
  struct Case {
    bool videoReady;
    int left;
    Language tip;
  };
  // With no video and no openings left the tip speaks of the advert, so readiness is judged first.
  // The ready case leads because nothing in the loop takes the failing setting back.
  for (const Case c : {Case{true, 0, Language::WATCH_AD_CHANCE_IS_NULL}, Case{false, 0, Language::AD_ISNOT_READY},
                       Case{false, 5, Language::AD_ISNOT_READY}}) {
    SCOPED_TRACE(c.left);
    if (!c.videoReady) UsePurchaseSettings(R"("ads.failLoads": true)");
    StartScene(1);
    // The day's reset is done before the count is saved, so that opening the shop on the same day
    // leaves c.left alone.
    ShopBook::DailyReset(engine::WallClock::Now());
    PlayerPrefsManager::SaveEncryptedInt(ShopBook::LOTTERY_TIMES_KEY, c.left);
    UIShopWindow* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    const std::vector<int> before = Wallet();
    shop->OnNormalBoxClicked();
    Frames(2);
    EXPECT_EQ(TipText(), Loc(c.tip));
    EXPECT_FALSE(layer()->showingRewarded());
    EXPECT_EQ(Wallet(), before);
    EXPECT_EQ(Times(), c.left);
    EXPECT_EQ(shop->lotteryTip->activeSelf(), c.left > 0);
  }
}

TEST_F(ShopWindowTest, GoldBuysTheLuxuryChestAndOffersOnlyWhenItIsThere) {
  StartScene(1);
  UIShopWindow* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  ResManager* res = ResManager::Instance();
  // The scene starts with no gold, so this is one short of the fee of 300.
  res->EarnGold(299);
  const std::vector<int> poor = Wallet();
  Tap(Centre(shop->luxuryBoxBtn.get()));
  EXPECT_EQ(TipText(), Loc(Language::LACK_OF_COIN));
  EXPECT_EQ(PrizeWindows(), 0);
  EXPECT_EQ(Wallet(), poor);

  res->EarnGold(1);  // exactly the fee
  Tap(Centre(shop->luxuryBoxBtn.get()));
  UIOpenBoxWindow* prize = PrizeWindow();
  ASSERT_NE(prize, nullptr);
  // The fee takes all 300, so gold is left only when the chest itself held gold.
  EXPECT_EQ(res->Gold(), prize->prop() == 101 ? prize->num() : 0);
  ClosePrize();
  EXPECT_EQ(PrizeWindows(), 0);

  // Oil for gold: the first gold-priced offer is 5 oil for 100.
  res->SpendGold(res->Gold());
  // 150 pays for one offer of 100 and leaves 50, too little for a second.
  res->EarnGold(150);
  const int oil = res->Oil();
  Tap(Centre(shop->goldItems()[0]));
  EXPECT_EQ(res->Gold(), 50);
  EXPECT_EQ(res->Oil(), oil + 5);
  Tap(Centre(shop->goldItems()[0]));  // 50 gold is not enough: nothing happens
  EXPECT_EQ(res->Gold(), 50);
  EXPECT_EQ(res->Oil(), oil + 5);
}

TEST_F(ShopWindowTest, ACoinPackIsPaidOnlyWhenTheSheetIsConfirmedAndTheStoreAgrees) {
  struct Case {
    const char* settings;
    // Whether tapping the pack brings up the purchase sheet at all.
    bool sheet;
    bool confirm;
    int gold;
  };
  const Case cases[] = {
      {R"("purchase.delay": 0.5)", true, true, 1000},
      {R"("purchase.delay": 0.5)", true, false, 0},                        // cancelled
      {R"("purchase.delay": 0.5, "purchase.fail": true)", true, true, 0},  // declined
      {R"("purchase.unavailable": true)", false, false, 0},
      {R"("purchase.enabled": false)", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    UsePurchaseSettings(c.settings);
    // Destroyed after the settings are written and given a frame to go, so that the layer used in
    // the new scene is made from them.
    if (PurchaseLayer* p = PurchaseLayer::Peek()) engine::Object::Destroy(p->gameObject());
    Frames(1);
    StartScene(1);
    UIShopWindow* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    ResManager::Instance()->SpendGold(ResManager::Instance()->Gold());
    const std::vector<int> before = Wallet();
    Tap(Centre(shop->coinPacks()[0]));
    PurchaseSheet* sheet = PurchaseLayer::Instance()->sheet();
    ASSERT_EQ(sheet != nullptr, c.sheet);
    if (sheet) {
      EXPECT_EQ(TextOf(sheet->titleTxt.get()), Loc(static_cast<Language>(1004001)));
      EXPECT_EQ(TextOf(sheet->priceTxt.get()), "$0.99");
      Tap(Centre(c.confirm ? sheet->confirmBtn.get() : sheet->cancelBtn.get()));
      // The sheet stays, saying so, until the store answers.
      if (c.confirm) {
        EXPECT_TRUE(PurchaseLayer::Instance()->sheet());
      }
      // Confirming alone pays nothing; the credit waits for the store's answer after 0.5 seconds,
      // which the 0.6 below covers.
      EXPECT_EQ(Wallet(), before);
    }
    Seconds(0.6f);
    EXPECT_EQ(PurchaseLayer::Instance()->sheet(), nullptr);
    std::vector<int> expected = before;
    expected[0] += c.gold;
    EXPECT_EQ(Wallet(), expected);
    // A cancelled, a declined and an unavailable purchase all end in the same tip.
    EXPECT_EQ(TipText(), Loc(c.gold > 0 ? Language::PURCHASE_DONE : Language::PURCHASE_FAILED));
    // Nothing more comes later.
    Seconds(1.0f);
    EXPECT_EQ(Wallet(), expected);
    // Taken down so that this round's settings do not reach the next one.
    if (PurchaseLayer* p = PurchaseLayer::Peek()) engine::Object::Destroy(p->gameObject());
    Frames(1);
  }
}

// A store keeps a paid order until the game says it is delivered; the program may stop between
// the payment and the credit, or after the credit and before saying so.
TEST_F(ShopWindowTest, APaidOrderLeftUndeliveredIsCreditedOnceAtTheNextStartOrShopOpening) {
  const struct {
    bool atStart;
    // True when the program stopped after the credit but before the order was reported as
    // delivered.
    bool creditedBeforeTheStop;
  } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.atStart ? "start" : "shop") + (c.creditedBeforeTheStop ? ", credited" : ""));
    UsePurchaseSettings(R"("purchase.delay": 0.5)");
    if (PurchaseLayer* p = PurchaseLayer::Peek()) engine::Object::Destroy(p->gameObject());
    Frames(1);
    StartScene(1);
    UIShopWindow* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    ResManager::Instance()->SpendGold(ResManager::Instance()->Gold());
    const std::vector<int> before = Wallet();
    Tap(Centre(shop->coinPacks()[0]));
    ASSERT_NE(PurchaseLayer::Instance()->sheet(), nullptr);
    Tap(Centre(PurchaseLayer::Instance()->sheet()->confirmBtn.get()));
    // The shop goes before the store answers: the payment is taken and nobody credits it.
    UIManager::Instance()->PopWindow(false);
    // 0.6 seconds outlast the store's delay of 0.5, so the order is paid by now and stays pending
    // with no shop to take it.
    Seconds(0.6f);
    ASSERT_EQ(PurchaseLayer::PendingPurchases().size(), 1u);
    EXPECT_FALSE(PlayerPrefsManager::markModified()) << "the order is on disk at once";
    EXPECT_EQ(Wallet(), before);
    std::vector<int> paid = before;
    paid[0] += 1000;
    if (c.creditedBeforeTheStop) {
      const PurchaseReceipt order = PurchaseLayer::PendingPurchases()[0];
      // Credits the order without finishing it, so it stays on the pending list and the next run
      // meets it again. Only the order id remembered by ShopBook keeps it from paying a second
      // 1000.
      ASSERT_TRUE(ShopBook::CreditPurchase(order.productId, order.order));
      EXPECT_EQ(Wallet(), paid);
    }

    // The next run: a new scene with a new store layer.
    if (PurchaseLayer* p = PurchaseLayer::Peek()) engine::Object::Destroy(p->gameObject());
    Frames(1);
    StartScene(1);
    if (c.atStart) {
      // Plays the delivery made when the game starts; in the other two cases the first shop
      // opening has to deliver.
      engine::GameObject::Create("PurchaseDelivery")->AddComponent<PurchaseDelivery>();
      Frames(2);
      EXPECT_EQ(Wallet(), paid);
      // An order already credited is finished without a tip, as the player gains nothing new.
      EXPECT_EQ(TipText(), c.creditedBeforeTheStop ? "" : Loc(Language::PURCHASE_DONE));
    }
    // The second opening shows that a delivered order is not paid again.
    for (int opening = 0; opening < 2; ++opening) {
      ASSERT_NE(OpenShop(), nullptr);
      Frames(2);
      EXPECT_EQ(Wallet(), paid) << "opening " << opening;
      UIManager::Instance()->PopWindow(false);
      Frames(1);
    }
    // Holds for the orders credited earlier too: they must leave the list, so that the next start
    // finds nothing to do.
    EXPECT_TRUE(PurchaseLayer::PendingPurchases().empty());
    if (PurchaseLayer* p = PurchaseLayer::Peek()) engine::Object::Destroy(p->gameObject());
    Frames(1);
  }
}

TEST_F(ShopWindowTest, AnOrderIsCreditedOnceAndABrokenOrderRecordIsKeptAside) {
  StartScene(1);
  ResManager::Instance()->SpendGold(ResManager::Instance()->Gold());
  EXPECT_TRUE(ShopBook::CreditPurchase("crossway.coins.1000", "local-7"));
  EXPECT_FALSE(ShopBook::CreditPurchase("crossway.coins.1000", "local-7"));
  EXPECT_FALSE(ShopBook::CreditPurchase("crossway.oil.5", "local-8")) << "no coin pack sells it";
  // The refused order is not marked as credited, so its id is not used up.
  EXPECT_FALSE(ShopBook::IsOrderCredited("local-8"));
  EXPECT_EQ(ResManager::Instance()->Gold(), 1000);

  PlayerPrefsManager::SaveEncryptedString(PurchaseLayer::PENDING_ORDERS_KEY, "{not json");
  // A record that does not parse reads as no orders instead of failing.
  EXPECT_TRUE(PurchaseLayer::PendingPurchases().empty());
  UsePurchaseSettings(R"("purchase.delay": 0.1)");
  if (PurchaseLayer* p = PurchaseLayer::Peek()) engine::Object::Destroy(p->gameObject());
  Frames(1);
  UIShopWindow* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  Tap(Centre(shop->coinPacks()[0]));
  Tap(Centre(PurchaseLayer::Instance()->sheet()->confirmBtn.get()));
  Seconds(0.3f);
  // 1000 from before and 1000 from this pack: the broken record does not stop a new purchase.
  EXPECT_EQ(ResManager::Instance()->Gold(), 2000);
  // The new order takes over the key, so the old text is kept under a second key rather than lost.
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedString(std::string(PurchaseLayer::PENDING_ORDERS_KEY) + ".UNREADABLE", ""),
            "{not json");
  EXPECT_TRUE(PurchaseLayer::PendingPurchases().empty()) << "delivered and finished";
}

}  // namespace
