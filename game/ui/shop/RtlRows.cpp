/*
 * Tells whether the locale is Arabic and flips a row of cards for it.
 */
#include "game/ui/shop/RtlRows.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/localization/Localization.h"

namespace shop_windows {

bool RightToLeft() { return Localization::Instance()->localeCode() == LocaleCode::ar_SA; }

void MirrorRow(engine::Transform* row) {
  if (!row) return;
  for (int i = 0; i < row->childCount(); ++i) {
    auto* rt = row->GetChild(i)->GetComponent<engine::ui::RectTransform>();
    if (!rt) continue;
    engine::Vector2 p = rt->anchoredPosition();
    // A card at x -300 moves to 300; a second call would move it back.
    rt->setAnchoredPosition({-p.x, p.y});
  }
}

}  // namespace shop_windows
