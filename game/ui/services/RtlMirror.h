#pragma once
// Right-to-left layouts made from left-to-right templates: the parts of a row trade sides and
// their texts align to the other edge.

#include "engine/scene/Transform.h"

namespace rtl_layout {

/// Mirrors every child of `row` about the row's centre.
void MirrorChildren(engine::Transform* row);

}  // namespace rtl_layout
