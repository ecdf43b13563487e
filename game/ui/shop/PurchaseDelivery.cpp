/*
 * Credits paid orders and closes them with the store. Start runs Deliver over the orders still
 * pending and shows one tip if anything was credited.
 */
#include "game/ui/shop/PurchaseDelivery.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/economy/ShopBook.h"
#include "game/localization/Localization.h"
#include "game/services/PurchaseLayer.h"
#include "game/ui/UITip.h"

CROSSWAY_REGISTER_COMPONENT(PurchaseDelivery);

bool PurchaseDelivery::Deliver(PurchaseService& store, const PurchaseReceipt& receipt) {
  const bool credited = ShopBook::CreditPurchase(receipt.productId, receipt.order);
  // An order credited earlier but never finished is finished here without a second credit.
  if (credited || ShopBook::IsOrderCredited(receipt.order)) store.FinishPurchase(receipt.order);
  return credited;
}

void PurchaseDelivery::Start() {
  // Read from the save alone: the store's layer is made only when there is something to finish.
  const std::vector<PurchaseReceipt> pending = PurchaseLayer::PendingPurchases();
  if (pending.empty()) return;
  bool credited = false;
  // Deliver stands left of the ||, so an earlier success cannot short-circuit the later orders.
  for (const PurchaseReceipt& receipt : pending) credited = Deliver(*PurchaseLayer::Instance(), receipt) || credited;
  if (credited) UITip::Instance()->Show(Localization::Instance()->GetString(Language::PURCHASE_DONE));
}
