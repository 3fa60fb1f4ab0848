#pragma once
// Components with the class library's ownership: a component made with an
// owner is freed by that owner at the latest; one made without an owner
// belongs to whoever holds it (a std::unique_ptr or a member).
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/weakref.h"

class TComponent : public TWeakTarget {
public:
  TComponent() = default;
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  // Makes a component that `owner` keeps and frees with itself. Whoever
  // else refers to it keeps a TWeakRef, which empties when it is freed.
  template <class T, class... Args>
  static T& Make(TComponent& owner, Args&&... args) {
    static_assert(std::is_base_of_v<TComponent, T>);
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    T& component = *made;
    owner.Insert(std::move(made));
    return component;
  }

  TComponent* Owner() const { return owner_; }
  // Frees a component that an owner keeps, at once. Does nothing for one
  // without an owner: its holder frees it.
  void Free();

  // The component's name (GBK); radio buttons of a form are found by it.
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  int ComponentCount() const { return static_cast<int>(owned_.size()); }

private:
  void Insert(std::unique_ptr<TComponent> component);

  TComponent* owner_ = nullptr;
  std::string name_;
  std::vector<std::unique_ptr<TComponent>> owned_;
};
