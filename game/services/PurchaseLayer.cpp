#include "game/services/PurchaseLayer.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/services/ServiceOptions.h"
#include "game/ui/UIManager.h"

CROSSWAY_REGISTER_COMPONENT(PurchaseLayer);

using service_options::Flag;
using service_options::Seconds;

PurchaseLayerOptions PurchaseLayerOptions::FromSettings() {
  PurchaseLayerOptions o;
  o.enabled = Flag("purchase.enabled", o.enabled);
  o.unavailable = Flag("purchase.unavailable", o.unavailable);
  o.fail = Flag("purchase.fail", o.fail);
  o.delay = Seconds("purchase.delay", o.delay);
  return o;
}

PurchaseLayer* PurchaseLayer::Instance() {
  if (PurchaseLayer* held = instance_.get()) return held;
  engine::GameObject* canvas = UIManager::FindOrCreateCanvas(kCanvasName, kCanvasDepth);
  engine::Object::DontDestroyOnLoad(canvas);
  PurchaseLayer* layer = canvas->GetComponent<PurchaseLayer>();
  if (!layer) {
    layer = canvas->AddComponent<PurchaseLayer>();
    layer->options = PurchaseLayerOptions::FromSettings();
  }
  instance_ = layer;
  return layer;
}

void PurchaseLayer::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void PurchaseLayer::After(double seconds, std::function<void()> run) { steps_.After(seconds, std::move(run)); }

void PurchaseLayer::Update() { steps_.RunDue(); }

void PurchaseLayer::Initialize(const std::vector<PurchaseProduct>& products) {
  if (!options.enabled) {
    engine::Log::Info("purchase layer: switched off by the setting purchase.enabled");
    return;
  }
  // The listing is refreshed on every call, as a store client fetching its products would.
  products_ = products;
  initialised_ = true;
}

std::optional<PurchaseProduct> PurchaseLayer::ProductById(const std::string& id) const {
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
  pending_ = productId;
  sheet_ = sheet;
  sheet->Show(product->title, product->price);
  sheet->onConfirm.Add(this, &PurchaseLayer::OnConfirm);
  sheet->onCancel.Add(this, &PurchaseLayer::OnCancel);
}

void PurchaseLayer::OnConfirm() {
  if (sheet_) sheet_->ShowProcessing();
  After(options.delay, [this] {
    const std::string id = pending_;
    pending_.clear();
    CloseSheet();
    if (options.fail) {
      OnPurchaseFailed.Invoke(id, "the payment was declined");
      return;
    }
    engine::Log::Info("purchase layer: \"" + id + "\" purchased");
    OnPurchaseCompleted.Invoke(id);
  });
}

void PurchaseLayer::OnCancel() {
  const std::string id = pending_;
  pending_.clear();
  CloseSheet();
  OnPurchaseFailed.Invoke(id, "cancelled by the player");
}

void PurchaseLayer::CloseSheet() {
  if (!sheet_) return;
  engine::Object::Destroy(sheet_->gameObject());
  sheet_ = nullptr;
}
