#include "platform/controls/component.h"

#include <algorithm>

TComponent::~TComponent() {
  // The last made goes first, as the class library frees them; a component
  // that frees another of the same owner on its way out is taken out of the
  // list by that.
  while (!owned_.empty()) {
    std::unique_ptr<TComponent> last = std::move(owned_.back());
    owned_.pop_back();
    last->owner_ = nullptr;
  }
}

void TComponent::Insert(std::unique_ptr<TComponent> component) {
  component->owner_ = this;
  owned_.push_back(std::move(component));
}

void TComponent::Free() {
  if (!owner_) return;
  auto& list = owner_->owned_;
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& c) { return c.get() == this; });
  if (it == list.end()) return;
  std::unique_ptr<TComponent> self = std::move(*it);
  list.erase(it);
  owner_ = nullptr;
  // `self` frees this component here.
}
