#pragma once
// Enabled render components of every live world, kept as they enable and disable, so the renderer
// never walks the object trees.

#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class RenderList {
 public:
  static void Add(T* c) {
    auto& l = items();
    if (std::find(l.begin(), l.end(), c) == l.end()) l.push_back(c);
  }
  static void Remove(T* c) {
    auto& l = items();
    auto it = std::find(l.begin(), l.end(), c);
    if (it != l.end()) l.erase(it);  // keeps the order of enabling
  }
  static std::vector<T*>& items() {
    static std::vector<T*> list;
    return list;
  }
};

}  // namespace engine
