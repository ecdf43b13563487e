#pragma once
// Enabled render components of every live world, kept as they enable and disable, so the renderer
// never walks the object trees. Adding and removing take constant time and allocate nothing once
// the list has grown (pools switch thousands of renderers on and off); the list keeps the order
// of enabling and closes its gaps when next read, or when they outnumber the entries: a world
// that is not drawn (headless, or paused) never reads it and would otherwise grow it for ever.

#include <cstddef>
#include <vector>

namespace engine {

/// Where a component stands in its render list; a copy stands nowhere.
struct RenderListSlot {
  static constexpr size_t kNone = static_cast<size_t>(-1);
  size_t index = kNone;
  RenderListSlot() = default;
  RenderListSlot(const RenderListSlot&) {}
  RenderListSlot& operator=(const RenderListSlot&) { return *this; }
};

template <class T>
class RenderList {
 public:
  static void Add(T* c) {
    State& s = state();
    if (c->renderListSlot.index != RenderListSlot::kNone) return;
    if (s.holes > s.list.size() / 2) Compact(s);
    c->renderListSlot.index = s.list.size();
    s.list.push_back(c);
  }
  static void Remove(T* c) {
    State& s = state();
    size_t& at = c->renderListSlot.index;
    if (at == RenderListSlot::kNone) return;
    s.list[at] = nullptr;
    at = RenderListSlot::kNone;
    ++s.holes;
  }
  /// Entries held, gaps included: what the list costs until it is next read.
  static size_t held() { return state().list.size(); }
  static std::vector<T*>& items() {
    State& s = state();
    if (s.holes) Compact(s);
    return s.list;
  }

 private:
  struct State {
    std::vector<T*> list;
    size_t holes = 0;
  };
  static State& state() {
    static State s;
    return s;
  }
  static void Compact(State& s) {
    size_t w = 0;
    for (T* c : s.list)
      if (c) {
        c->renderListSlot.index = w;
        s.list[w++] = c;
      }
    s.list.resize(w);
    s.holes = 0;
  }
};

}  // namespace engine
