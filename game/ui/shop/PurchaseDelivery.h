#pragma once
// The game's side of a paid store order: its gold is credited once, then the store is told the
// order is delivered. Placed in the scene, it delivers at the start the orders paid and left
// undelivered (the program stopped between the payment and the credit, or no shop heard it).

#include "engine/scene/Script.h"
#include "game/services/PurchaseService.h"

class PurchaseDelivery : public engine::Script<PurchaseDelivery> {
 public:
  void Start() override;

  /// Credits the order unless it was credited before, and finishes it with the store once it
  /// is. True if it credited now. An order for a product no coin pack sells stays with the
  /// store, unfinished.
  static bool Deliver(PurchaseService& store, const PurchaseReceipt& receipt);
};
