/*
 * Shows one gift on the award board. Fill sets the icon and amount and clears both marks, which
 * the window then switches during a draw.
 */
#include "game/ui/shop/UIMysteryAwardItem.h"

#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/localization/CompositeFormat.h"

CROSSWAY_REGISTER_COMPONENT(UIMysteryAwardItem);

void UIMysteryAwardItem::Fill(const ConfigBonusPoolItem& item) {
  prop_ = item.Prop();
  num_ = item.Num();
  if (iconImg && !item.Tex().empty()) iconImg->setSprite(engine::Sprite::Load(item.Tex()));
  // N0 groups the digits and drops decimals, so 1500 reads x1,500.
  if (numTxt) numTxt->setText("x" + Tessaly::FormatArg(item.Num()).ToString("N0"));
  // A refilled cell must not keep the marks of its former gift.
  SetHighlight(false);
  SetGotten(false);
}

void UIMysteryAwardItem::SetHighlight(bool on) {
  if (highlight) highlight->SetActive(on);
}

void UIMysteryAwardItem::SetGotten(bool on) {
  if (gotten) gotten->SetActive(on);
}

void UIMysteryAwardItem::Reflect(engine::FieldVisitor& v) {
  v.Field("iconImg", iconImg);
  v.Field("numTxt", numTxt);
  v.Field("highlight", highlight);
  v.Field("gotten", gotten);
}
