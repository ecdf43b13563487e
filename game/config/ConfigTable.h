#pragma once
// A table of configuration records keyed by id, in the order the ids first appeared. Records are
// shared and immutable: a reload makes new ones, and a record held from before stays valid.

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/config/ConfigRow.h"

class ConfigManager;
class ConfigRequest;

template <class T>
class ConfigTable {
 public:
  using Item = std::shared_ptr<const T>;
  using Callback = std::function<bool(const T&)>;

  /// None when no record has the id.
  Item Query(int id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : m_Items[it->second];
  }
  /// The first record in table order for which the predicate holds.
  Item Query(const Callback& callback) const {
    for (const auto& item : m_Items)
      if (callback(*item)) return item;
    return nullptr;
  }
  std::vector<Item> QueryArray(const Callback& callback) const {
    std::vector<Item> out;
    for (const auto& item : m_Items)
      if (callback(*item)) out.push_back(item);
    return out;
  }
  const std::vector<Item>& All() const { return m_Items; }
  int Length() const { return static_cast<int>(m_Items.size()); }

 private:
  friend class ConfigManager;
  friend class ConfigRequest;

  /// Nothing for none; otherwise the rows replace every record. A repeated id keeps its first
  /// place and takes the later row's values.
  void ReadFromJson(const ConfigNode* node) {
    if (!node) return;
    std::vector<Item> items;
    std::unordered_map<int, size_t> index;
    ForEachConfigRow(*node, [&](const ConfigRow& row) {
      auto item = std::make_shared<T>();
      item->Init(row);
      auto [it, fresh] = index.emplace(item->Id(), items.size());
      if (fresh)
        items.push_back(std::move(item));
      else
        items[it->second] = std::move(item);
    });
    m_Items = std::move(items);
    index_ = std::move(index);
  }

  std::vector<Item> m_Items;
  std::unordered_map<int, size_t> index_;
};
