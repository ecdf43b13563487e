/*
 * Takes a purchase from a confirmation sheet to a recorded payment and keeps every paid order in
 * the save until FinishPurchase removes it. Initialize has to come first, since it supplies the
 * products. Purchase opens the sheet, and its buttons lead to OnConfirm or OnCancel, which end in
 * a completed or failed event. Orders still on record are announced again after each Initialize,
 * so listeners can receive one receipt more than once and should tell receipts apart by their
 * order.
 */
#include "game/services/PurchaseLayer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/persistence/PlayerPrefsManager.h"
#include "game/services/ServiceOptions.h"

CROSSWAY_REGISTER_COMPONENT(PurchaseLayer);

using service_options::Flag;
using service_options::Seconds;

PurchaseLayerOptions PurchaseLayerOptions::FromSettings() {
  PurchaseLayerOptions o;
  o.Read("purchase");
  o.fail = Flag("purchase.fail", o.fail);
  o.delay = Seconds("purchase.delay", o.delay);
  return o;
}

void PurchaseLayer::OnDestroy() { Forget(this); }

void PurchaseLayer::Update() { steps_.RunDue(); }

void PurchaseLayer::Initialize(const std::vector<PurchaseProduct>& products) {
  if (!options.enabled) {
    engine::Log::Info("purchase layer: switched off by the setting purchase.enabled");
    // initialised_ stays false, so each later Purchase is answered with a failure and ProductById
    // finds nothing.
    return;
  }
  // The listing is refreshed on every call, as a store client fetching its products would.
  products_ = products;
  initialised_ = true;
  RedeliverPending();
}

std::vector<PurchaseReceipt> PurchaseLayer::ReadPending(bool& readable) {
  std::vector<PurchaseReceipt> orders;
  const std::string text = PlayerPrefsManager::LoadEncryptedString(PENDING_ORDERS_KEY, "[]");
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  // Tells a damaged entry from an empty list, as both return no orders; the callers that write
  // need the difference.
  readable = !doc.is_discarded() && doc.is_array();
  if (!readable) {
    engine::Log::Error(std::string("purchase layer: ") + PENDING_ORDERS_KEY + " is not a JSON array; ignored");
    return orders;
  }
  for (const nlohmann::json& o : doc) {
    // A malformed entry is skipped on its own, so the valid orders around it are still returned.
    if (!o.is_object() || !o.contains("order") || !o["order"].is_string() || !o.contains("product") ||
        !o["product"].is_string()) {
      engine::Log::Warning(std::string("purchase layer: an entry of ") + PENDING_ORDERS_KEY + " is not an order; skipped");
      continue;
    }
    orders.push_back({o["order"].get<std::string>(), o["product"].get<std::string>()});
  }
  return orders;
}

std::vector<PurchaseReceipt> PurchaseLayer::PendingPurchases() {
  bool readable = true;
  return ReadPending(readable);
}

void PurchaseLayer::StorePending(const std::vector<PurchaseReceipt>& orders) {
  nlohmann::json doc = nlohmann::json::array();
  for (const PurchaseReceipt& o : orders) doc.push_back({{"order", o.order}, {"product", o.productId}});
  PlayerPrefsManager::SaveEncryptedString(PENDING_ORDERS_KEY, doc.dump());
  // Flushed at once instead of waiting for a later save, so a payment just recorded survives if
  // the game ends abruptly.
  PlayerPrefsManager::FlushIfModified();
}

PurchaseReceipt PurchaseLayer::RecordPayment(const std::string& productId) {
  // The counter is saved, so numbering continues across runs: a stored 41 gives "local-42", and a
  // fresh save starts at "local-1".
  const int number = PlayerPrefsManager::LoadEncryptedInt(ORDER_SEQUENCE_KEY, 0) + 1;
  PlayerPrefsManager::SaveEncryptedInt(ORDER_SEQUENCE_KEY, number);
  PurchaseReceipt receipt{"local-" + std::to_string(number), productId};
  bool readable = true;
  std::vector<PurchaseReceipt> orders = ReadPending(readable);
  if (!readable) {
    // The record written over is kept aside, so no paid order is lost to a damaged entry.
    PlayerPrefsManager::SaveEncryptedString(std::string(PENDING_ORDERS_KEY) + ".UNREADABLE",
                                            PlayerPrefsManager::LoadEncryptedString(PENDING_ORDERS_KEY, ""));
  }
  orders.push_back(receipt);
  StorePending(orders);
  return receipt;
}

void PurchaseLayer::FinishPurchase(const std::string& order) {
  bool readable = true;
  std::vector<PurchaseReceipt> orders = ReadPending(readable);
  // Writing back the empty list would wipe a damaged entry that may still hold paid orders, so it
  // is left as it is.
  if (!readable) return;
  const auto kept = std::remove_if(orders.begin(), orders.end(), [&](const PurchaseReceipt& o) { return o.order == order; });
  // An unknown or already finished order changes nothing and skips the write, so finishing twice
  // is harmless.
  if (kept == orders.end()) return;
  orders.erase(kept, orders.end());
  StorePending(orders);
}

void PurchaseLayer::RedeliverPending() {
  After(0.0, [this] {
    // The list is read when the step runs, so orders finished in the meantime are left out. The
    // loop walks a copy, which lets a listener call FinishPurchase for the receipt it has just
    // been given.
    for (const PurchaseReceipt& receipt : PendingPurchases()) {
      engine::Log::Info("purchase layer: \"" + receipt.order + "\" for \"" + receipt.productId +
                        "\" was paid and not delivered; reported again");
      OnPurchaseCompleted.Invoke(receipt);
    }
  });
}

std::optional<PurchaseProduct> PurchaseLayer::ProductById(const std::string& id) const {
  // An unavailable store hides its products even after Initialize; callers get an empty result, as
  // for an unknown id.
  if (!initialised_ || options.unavailable) return std::nullopt;
  auto it = std::find_if(products_.begin(), products_.end(), [&](const PurchaseProduct& p) { return p.id == id; });
  if (it == products_.end()) return std::nullopt;
  return *it;
}

void PurchaseLayer::Fail(const std::string& productId, const std::string& why, double after) {
  // Reports come from the layer's own frame, never from inside the caller's call.
  After(after, [this, productId, why] { OnPurchaseFailed.Invoke(productId, why); });
}

void PurchaseLayer::Purchase(const std::string& productId) {
  if (!initialised_) return Fail(productId, "the store is not initialised");
  if (options.unavailable) return Fail(productId, "the store is unavailable");
  // Refuses only the new request: the purchase under way keeps its sheet and its pending_ id.
  if (busy()) return Fail(productId, "another purchase is under way");
  std::optional<PurchaseProduct> product = ProductById(productId);
  if (!product) return Fail(productId, "no such product");
  const engine::GameObject* asset = engine::Assets::LoadTemplate(kSheetTemplate);
  if (!asset) {
    engine::Log::Error(std::string("purchase layer: no template \"") + kSheetTemplate + "\"");
    return Fail(productId, "no confirmation sheet");
  }
  engine::GameObject* go = engine::Object::Instantiate(asset, gameObject()->transform(), false);
  go->transform()->setLocalScale({1.0f, 1.0f, 1.0f});
  PurchaseSheet* sheet = go->GetComponent<PurchaseSheet>();
  if (!sheet) {
    engine::Log::Error(std::string("purchase layer: the template \"") + kSheetTemplate + "\" has no PurchaseSheet");
    engine::Object::Destroy(go);
    return Fail(productId, "no confirmation sheet");
  }
  // Set only once the sheet exists, so none of the failures above leaves a purchase marked as
  // pending.
  pending_ = productId;
  sheet_ = sheet;
  sheet->Show(product->title, product->price);
  sheet->onConfirm.Add(this, &PurchaseLayer::OnConfirm);
  sheet->onCancel.Add(this, &PurchaseLayer::OnCancel);
}

void PurchaseLayer::OnConfirm() {
  if (sheet_) sheet_->ShowProcessing();
  After(options.delay, [this] {
    // The id is copied and the state cleared before any listener runs; otherwise a listener that
    // starts another purchase would have its new pending_ and sheet wiped afterwards.
    const std::string id = pending_;
    pending_.clear();
    CloseSheet();
    if (options.fail) {
      OnPurchaseFailed.Invoke(id, "the payment was declined");
      return;
    }
    // Recorded before it is announced: if the game stops before the goods are handed over, the
    // order is still on record and the next Initialize reports it again.
    const PurchaseReceipt receipt = RecordPayment(id);
    engine::Log::Info("purchase layer: \"" + id + "\" purchased (" + receipt.order + ")");
    OnPurchaseCompleted.Invoke(receipt);
  });
}

void PurchaseLayer::OnCancel() {
  const std::string id = pending_;
  pending_.clear();
  CloseSheet();
  // Unlike the refusals in Purchase, this reports within the sheet's own event, with no delay.
  OnPurchaseFailed.Invoke(id, "cancelled by the player");
}

void PurchaseLayer::CloseSheet() {
  // Nothing to do when no sheet is held, so a second call has no effect.
  if (!sheet_) return;
  engine::Object::Destroy(sheet_->gameObject());
  sheet_ = nullptr;
}
