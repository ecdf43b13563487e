#pragma once
// The in-app purchase service as the game sees it: initialise with the products on sale, look a
// product up by id, buy one, and hear of each purchase's completion or failure. A store client
// would sit behind it; here our own local layer does (PurchaseLayer).

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

/// One paid order: the store's id for it and the product bought.
struct PurchaseReceipt {
  std::string order;
  std::string productId;
};

struct PurchaseProduct {
  std::string id;
  /// What the store sheet names it and asks for it, as the store would list it.
  std::string title;
  std::string price;
};

class PurchaseService {
 public:
  virtual ~PurchaseService() = default;

  virtual void Initialize(const std::vector<PurchaseProduct>& products) = 0;
  virtual bool initialised() const = 0;
  virtual std::optional<PurchaseProduct> ProductById(const std::string& id) const = 0;
  /// Starts a purchase; exactly one of the two reports follows.
  virtual void Purchase(const std::string& productId) = 0;
  /// The goods of a paid order are delivered: the store stops reporting it. Until then a paid
  /// order is reported again (a store keeps it across restarts), so the game must credit an
  /// order once however often it hears of it.
  virtual void FinishPurchase(const std::string& order) = 0;

  /// A purchase went through, or a paid order is still unfinished.
  engine::Event<PurchaseReceipt> OnPurchaseCompleted;
  /// A purchase did not: the product id and why.
  engine::Event<std::string, std::string> OnPurchaseFailed;
};
