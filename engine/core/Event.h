#pragma once
// Multicast notifications. Handlers added or removed while the event is being raised take effect
// from the next raise: every raise works on a snapshot of the handler list. Handlers added during a
// raise wait in a side list, so the list being raised never moves and raising copies nothing.

#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  /// Adds a free handler; the returned id removes it.
  int Add(Handler handler) { return Push(nullptr, {}, std::move(handler)); }

  /// Adds a member handler; Remove(owner, fn) or RemoveAll(owner) takes it off again.
  template <class T>
  int Add(T* owner, void (T::*fn)(Args...)) {
    return Push(owner, Tag(fn), [owner, fn](Args... args) { (owner->*fn)(args...); });
  }

  void Remove(int id) {
    for (auto* list : {&entries_, &pending_})
      for (auto& e : *list)
        if (e.live && e.id == id) {
          Drop(e);
          Compact();
          return;
        }
  }

  /// Removes the last-added matching member handler (one `-=`).
  template <class T>
  void Remove(T* owner, void (T::*fn)(Args...)) {
    auto tag = Tag(fn);
    for (auto* list : {&pending_, &entries_})  // newest first
      for (auto it = list->rbegin(); it != list->rend(); ++it)
        if (it->live && it->owner == owner && it->tag == tag) {
          Drop(*it);
          Compact();
          return;
        }
  }

  void RemoveAll(const void* owner) {
    for (auto* list : {&entries_, &pending_})
      for (auto& e : *list)
        if (e.live && e.owner == owner) Drop(e);
    Compact();
  }

  void Clear() {
    for (auto* list : {&entries_, &pending_})
      for (auto& e : *list) Drop(e);
    Compact();
  }

  void Invoke(Args... args) {
    ++raising_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
      // Entries removed during this raise are still called; none moves while raising.
      if (entries_[i].handler) entries_[i].handler(args...);
    }
    --raising_;
    Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

  int count() const {
    int n = 0;
    for (auto* list : {&entries_, &pending_})
      for (auto& e : *list) n += e.live ? 1 : 0;
    return n;
  }
  bool empty() const { return count() == 0; }

 private:
  using TagBytes = std::array<unsigned char, 2 * sizeof(void*)>;
  struct Entry {
    int id;
    const void* owner;
    TagBytes tag;
    Handler handler;
    bool live = true;
  };

  template <class F>
  static TagBytes Tag(F fn) {
    static_assert(sizeof(F) <= sizeof(TagBytes));
    TagBytes t{};
    std::memcpy(t.data(), &fn, sizeof(F));
    return t;
  }
  int Push(const void* owner, TagBytes tag, Handler h) {
    (raising_ > 0 ? pending_ : entries_).push_back({++nextId_, owner, tag, std::move(h), true});
    return nextId_;
  }
  void Drop(Entry& e) {
    e.live = false;
    e.owner = nullptr;
  }
  void Compact() {
    if (raising_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.live; });
    for (auto& e : pending_)
      if (e.live) entries_.push_back(std::move(e));
    pending_.clear();
  }

  std::vector<Entry> entries_;
  std::vector<Entry> pending_;  // added while raising
  int nextId_ = 0;
  int raising_ = 0;
};

/// True if the notification has no subscriber.
template <class... Args>
bool IsNullOrEmpty(const Event<Args...>& e) {
  return e.empty();
}

}  // namespace engine
