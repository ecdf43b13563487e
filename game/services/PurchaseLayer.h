#pragma once
// Our own purchase service in place of a store: a purchase opens a confirmation sheet of ours on
// the canvas "UIPurchaseCanvas" (above every other canvas, kept through scene loads); confirming
// answers after a delay, cancelling fails at once. No store is contacted and nothing is charged.
// A paid order is kept in the save until the game finishes it, and reported again when the
// products are listed (the shop opens) or RedeliverPending is asked (the game starts).
// Settings (read when the layer is made) drive every path of the game's purchase code:
//
//   purchase.enabled      "false": the service never initialises (every purchase fails)
//   purchase.unavailable  "true": the store cannot be reached (every purchase fails, no sheet)
//   purchase.fail         "true": a confirmed purchase is declined after the delay
//   purchase.delay        seconds between confirming and the answer (default 1)

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Script.h"
#include "game/services/PurchaseService.h"
#include "game/services/PurchaseSheet.h"
#include "game/services/ServiceLayer.h"

struct PurchaseLayerOptions : ServiceSwitches {
  bool fail = false;
  float delay = 1.0f;

  static PurchaseLayerOptions FromSettings();
};

class PurchaseLayer : public engine::Script<PurchaseLayer>, public PurchaseService, public ServiceLayer<PurchaseLayer> {
 public:
  static constexpr const char* kCanvasName = "UIPurchaseCanvas";
  static constexpr float kCanvasDepth = 6.0f;
  static constexpr const char* kSheetTemplate = "UI/Purchase/PurchaseSheet";
  /// The paid orders not finished yet, as a JSON array of {"order", "product"}.
  static constexpr const char* PENDING_ORDERS_KEY = "PURCHASELAYER.PENDING_ORDERS";
  /// The number of the last order made on this installation.
  static constexpr const char* ORDER_SEQUENCE_KEY = "PURCHASELAYER.ORDER_SEQUENCE";

  PurchaseLayerOptions options;

  void Initialize(const std::vector<PurchaseProduct>& products) override;
  bool initialised() const override { return initialised_; }
  std::optional<PurchaseProduct> ProductById(const std::string& id) const override;
  void Purchase(const std::string& productId) override;
  void FinishPurchase(const std::string& order) override;

  /// The paid orders the game has not finished, read from the save (no layer needed).
  static std::vector<PurchaseReceipt> PendingPurchases();
  /// Reports every unfinished paid order again, from the layer's next frame.
  void RedeliverPending();

  void Update() override;
  void OnDestroy() override;

  PurchaseSheet* sheet() const { return sheet_.get(); }
  /// A purchase is between its start and its report.
  bool busy() const { return !pending_.empty(); }

 private:
  void Fail(const std::string& productId, const std::string& why, double after = 0.0);
  void OnConfirm();
  void OnCancel();
  void CloseSheet();
  /// Takes the payment: the order is on record in the save before anyone hears of it.
  PurchaseReceipt RecordPayment(const std::string& productId);
  static void StorePending(const std::vector<PurchaseReceipt>& orders);
  static std::vector<PurchaseReceipt> ReadPending(bool& readable);

  std::vector<PurchaseProduct> products_;
  engine::Ref<PurchaseSheet> sheet_;
  std::string pending_;
};
