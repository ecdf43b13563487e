#pragma once
// Named handlers: each component class declares, in a static table, the handler names it answers.
// Calling a handler by name reaches it with the one argument or without it; unknown names are
// silently skipped.
//
//   static void DeclareHandlers(engine::Handlers<MyWindow>& h) {
//     h.Add("OnStartGame", &MyWindow::OnStartGame);
//   }

#include <any>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

class Component;

using HandlerInvoker = void (*)(Component*, const void* memberFn, const std::any* arg);

struct HandlerEntry {
  std::string name;
  HandlerInvoker invoke;
  alignas(void*) unsigned char fn[2 * sizeof(void*)];
};

class HandlerTable {
 public:
  const HandlerEntry* Find(std::string_view name) const {
    for (const auto& e : entries_)
      if (e.name == name) return &e;
    return nullptr;
  }
  void Put(HandlerEntry entry) {
    for (auto& e : entries_)
      if (e.name == entry.name) {
        e = std::move(entry);  // a derived class answers for its base
        return;
      }
    entries_.push_back(std::move(entry));
  }
  size_t size() const { return entries_.size(); }

 private:
  std::vector<HandlerEntry> entries_;
};

namespace detail {
void LogHandlerArgumentMismatch(std::string_view expected);

template <class A>
A HandlerArgument(const std::any* arg) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, std::any>) {
    return arg ? *arg : std::any{};
  } else {
    if (!arg || !arg->has_value()) return D{};
    if (const D* v = std::any_cast<D>(arg)) return *v;
    LogHandlerArgumentMismatch(typeid(D).name());
    return D{};
  }
}
}  // namespace detail

template <class T>
class Handlers {
 public:
  explicit Handlers(HandlerTable base) : table_(std::move(base)) {}

  template <class R, class C>
  void Add(std::string name, R (C::*fn)()) {
    Store(std::move(name), fn, [](Component* self, const void* f, const std::any*) {
      auto m = *static_cast<R (C::*const*)()>(f);
      (static_cast<T*>(self)->*m)();
    });
  }
  template <class R, class C, class A>
  void Add(std::string name, R (C::*fn)(A)) {
    Store(std::move(name), fn, [](Component* self, const void* f, const std::any* arg) {
      auto m = *static_cast<R (C::*const*)(A)>(f);
      (static_cast<T*>(self)->*m)(detail::HandlerArgument<A>(arg));
    });
  }

  HandlerTable& table() { return table_; }

 private:
  template <class F>
  void Store(std::string name, F fn, HandlerInvoker invoker) {
    static_assert(sizeof(F) <= sizeof(HandlerEntry::fn));
    HandlerEntry e{std::move(name), invoker, {}};
    new (e.fn) F(fn);
    table_.Put(std::move(e));
  }
  HandlerTable table_;
};

}  // namespace engine
