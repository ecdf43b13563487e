#pragma once
// Rows of cards read right to left in Arabic: the first card of a row goes to the right end.

namespace engine {
class Transform;
}

namespace shop_windows {

/// Whether the current locale reads right to left.
bool RightToLeft();
/// Mirrors the horizontal places of a row's cards (its direct children) about the row's middle.
void MirrorRow(engine::Transform* row);

}  // namespace shop_windows
