/*
 * Flips a row for right-to-left reading by negating each direct child's x and swapping its left
 * and right text alignment. Deeper descendants are not visited. A second call undoes the first, so
 * a row is to be mirrored once.
 */
#include "game/ui/services/RtlMirror.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace rtl_layout {
namespace {

engine::ui::TextAnchor Mirrored(engine::ui::TextAnchor a) {
  using engine::ui::TextAnchor;
  switch (a) {
    case TextAnchor::UpperLeft: return TextAnchor::UpperRight;
    case TextAnchor::UpperRight: return TextAnchor::UpperLeft;
    case TextAnchor::MiddleLeft: return TextAnchor::MiddleRight;
    case TextAnchor::MiddleRight: return TextAnchor::MiddleLeft;
    case TextAnchor::LowerLeft: return TextAnchor::LowerRight;
    case TextAnchor::LowerRight: return TextAnchor::LowerLeft;
    // Centred anchors have no side to trade and stay as they are.
    default: return a;
  }
}

}  // namespace

void MirrorChildren(engine::Transform* row) {
  if (!row) return;
  for (int i = 0; i < row->childCount(); ++i) {
    engine::Transform* part = row->GetChild(i);
    if (auto* rt = part->GetComponent<engine::ui::RectTransform>()) {
      const engine::Vector2 p = rt->anchoredPosition();
      // A part at x = 30 moves to -30; its anchors and pivot are not touched.
      rt->setAnchoredPosition({-p.x, p.y});
    }
    if (auto* text = part->GetComponent<engine::ui::Text>()) text->alignment = Mirrored(text->alignment);
  }
}

}  // namespace rtl_layout
