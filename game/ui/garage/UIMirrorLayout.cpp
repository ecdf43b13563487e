/*
 * Flip is its own inverse, so one stored flag serves both directions: SetRightToLeft runs it only
 * when the wanted direction differs from the current one.
 */
#include "game/ui/garage/UIMirrorLayout.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

CROSSWAY_REGISTER_COMPONENT(UIMirrorLayout);

void UIMirrorLayout::Apply(engine::GameObject* root, bool rtl) {
  if (auto* layout = root ? root->GetComponent<UIMirrorLayout>() : nullptr) layout->SetRightToLeft(rtl);
}

void UIMirrorLayout::SetRightToLeft(bool rtl) {
  if (rtl == mirrored_) return;
  mirrored_ = rtl;
  Flip();
}

void UIMirrorLayout::Flip() {
  engine::Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) {
    auto* rt = t->GetChild(i)->gameObject()->GetComponent<engine::ui::RectTransform>();
    if (!rt) continue;
    const engine::Vector2 lo = rt->anchorMin(), hi = rt->anchorMax(), pivot = rt->pivot();
    // The two anchors trade places so that min stays the smaller one: 0.1 to 0.4 becomes 0.6 to
    // 0.9.
    rt->setAnchorMin({1.0f - hi.x, lo.y});
    rt->setAnchorMax({1.0f - lo.x, hi.y});
    rt->setPivot({1.0f - pivot.x, pivot.y});
    rt->setAnchoredPosition({-rt->anchoredPosition().x, rt->anchoredPosition().y});
  }
}
