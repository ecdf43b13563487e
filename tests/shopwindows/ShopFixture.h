#pragma once
// Shop-window tests: the result windows' scene (game controller, shipped assets, adverts loaded)
// with a simulated wall clock, the purchase layer made afresh from the test's settings, and
// helpers that read what the player sees.

#include <string>
#include <vector>

#include "engine/scene/WallClock.h"
#include "game/economy/PropManager.h"
#include "game/economy/ResManager.h"
#include "game/services/PurchaseLayer.h"
#include "game/ui/shop/UIOpenBoxWindow.h"
#include "tests/resultwindows/ResultFixture.h"

namespace shop_test {

// 2026-12-22 10:00:00 UTC.
inline constexpr int64_t kStart = 1798106400;

class ShopTest : public result_test::ResultTest {
 protected:
  ShopTest() { engine::WallClock::Simulate(kStart); }
  ~ShopTest() override {
    if (PurchaseLayer* p = PurchaseLayer::Peek()) engine::Object::Destroy(p->gameObject());
    engine::WallClock::UseSystemClock();
  }

  /// The settings of the advert layer and these of the purchase layer, read when it is made.
  void UsePurchaseSettings(const std::string& json) {
    UseSettings(R"({"ads.videoSeconds": 1.5, "ads.loadDelay": 0.3, )" + json + "}");
  }

  /// Everything a prize or a purchase can change.
  static std::vector<int> Wallet() {
    ResManager* r = ResManager::Instance();
    PropManager* p = PropManager::Instance();
    return {r->Gold(), r->Oil(), r->Chip(), r->Key(), p->CoinMagnet(), p->DoubleCoin(), p->Invincible()};
  }
  /// The prize window on top, if one is.
  static UIOpenBoxWindow* PrizeWindow() {
    const auto& top = UIManager::Instance()->topWindows();
    for (auto it = top.rbegin(); it != top.rend(); ++it)
      if (auto* w = (*it) ? (*it)->GetComponent<UIOpenBoxWindow>() : nullptr) return w;
    return nullptr;
  }
  static int PrizeWindows() {
    int n = 0;
    for (const auto& w : UIManager::Instance()->topWindows())
      if (w && w->GetComponent<UIOpenBoxWindow>()) ++n;
    return n;
  }
  void ClosePrize() {
    UIOpenBoxWindow* w = PrizeWindow();
    ASSERT_NE(w, nullptr);
    Tap(Centre(w->backgroundBtn.get()));
    Frames(1);
  }
  void WatchVideo() {
    ASSERT_TRUE(layer()->showingRewarded());
    Seconds(VideoSeconds() + 0.2f);
    TapClose();
    Frames(1);
  }
};

}  // namespace shop_test
