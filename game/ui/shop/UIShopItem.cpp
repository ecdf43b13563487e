/*
 * Fills one offer's widgets from its config row and passes a tap on as the bare id, leaving the
 * listener to look the offer up and decide how it is paid.
 */
#include "game/ui/shop/UIShopItem.h"

#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/localization/CompositeFormat.h"

CROSSWAY_REGISTER_COMPONENT(UIShopItem);

void UIShopItem::Awake() {
  if (button) button->onClick.Add(this, &UIShopItem::Click);
}

void UIShopItem::Fill(const ConfigShopItem& item) {
  shopId_ = item.Id();
  // An offer without a picture keeps the sprite already shown.
  if (iconImg && !item.Picture().empty()) iconImg->setSprite(engine::Sprite::Load(item.Picture()));
  if (numTxt) numTxt->setText(Tessaly::FormatArg(item.Num()).ToString("N0"));
  if (priceTxt) {
    if (item.CurrencyType() == static_cast<int>(CurrencyType::IAP))
      priceTxt->setText(Tessaly::Format("${0:N}", {item.Price()}));
    else
      priceTxt->setText(Tessaly::FormatArg(item.Price()).ToString());
  }
}

// Reports 0 until Fill has run.
void UIShopItem::Click() { onItemClick.Invoke(shopId_); }

void UIShopItem::Reflect(engine::FieldVisitor& v) {
  v.Field("button", button);
  v.Field("iconImg", iconImg);
  v.Field("numTxt", numTxt);
  v.Field("priceTxt", priceTxt);
}
