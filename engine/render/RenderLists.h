#pragma once
// Enabled render components of every live world, kept as they enable and disable, so the renderer
// never walks the object trees. Adding and removing are constant time (pools switch thousands of
// renderers on and off); the list keeps the order of enabling, closing its gaps when next read.

#include <unordered_map>
#include <vector>

namespace engine {

template <class T>
class RenderList {
 public:
  static void Add(T* c) {
    State& s = state();
    if (s.index.count(c)) return;
    s.index.emplace(c, s.list.size());
    s.list.push_back(c);
  }
  static void Remove(T* c) {
    State& s = state();
    auto it = s.index.find(c);
    if (it == s.index.end()) return;
    s.list[it->second] = nullptr;
    s.index.erase(it);
    s.holes = true;
  }
  static std::vector<T*>& items() {
    State& s = state();
    if (s.holes) Compact(s);
    return s.list;
  }

 private:
  struct State {
    std::vector<T*> list;
    std::unordered_map<T*, size_t> index;
    bool holes = false;
  };
  static State& state() {
    static State s;
    return s;
  }
  static void Compact(State& s) {
    size_t w = 0;
    for (T* c : s.list)
      if (c) {
        s.index[c] = w;
        s.list[w++] = c;
      }
    s.list.resize(w);
    s.holes = false;
  }
};

}  // namespace engine
