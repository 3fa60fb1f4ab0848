#pragma once
// The items of one vector shape in paint order: the first is drawn first,
// later ones over it. The list owns its items.
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "base/gbk.h"
#include "pageobjects/shapes/singledrawitem.h"

class TDrawItems {
public:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  TSingleDrawItem& operator[](int i) const { return *items_.at(static_cast<std::size_t>(i)); }
  void Add(std::unique_ptr<TSingleDrawItem> item) { items_.push_back(std::move(item)); }
  // Frees every item.
  void Clear() { items_.clear(); }
  // Empties the list, handing its items over.
  std::vector<std::unique_ptr<TSingleDrawItem>> TakeAll() { return std::exchange(items_, {}); }
  // The items as they are now, for walks during which the list may change.
  std::vector<TSingleDrawItem*> Snapshot() const {
    std::vector<TSingleDrawItem*> all;
    for (const auto& item : items_) all.push_back(item.get());
    return all;
  }
  // The first item whose IDNAME equals `name` without regard to case.
  TSingleDrawItem* Find(std::string_view name) const {
    for (const auto& item : items_)
      if (gbk::equalsNoCase(item->IDNAME, name)) return item.get();
    return nullptr;
  }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

private:
  std::vector<std::unique_ptr<TSingleDrawItem>> items_;
};
