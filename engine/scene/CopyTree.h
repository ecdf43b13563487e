#pragma once

#include <memory>

namespace engine {

class GameObject;

/// A detached copy of an object tree: components copied, references into the tree pointed at
/// the copy. Names stay as they are.
std::unique_ptr<GameObject> CopyTree(const GameObject* original);

}  // namespace engine
