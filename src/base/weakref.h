#pragma once
// References that do not own what they name and empty themselves when it is
// freed. A class that may be named so derives from TWeakTarget; holders keep
// a TWeakRef.
#include <memory>

class TWeakTarget {
public:
  TWeakTarget() = default;
  // A copy is another object with a lifetime of its own.
  TWeakTarget(const TWeakTarget&) : TWeakTarget() {}
  TWeakTarget& operator=(const TWeakTarget&) { return *this; }
  std::weak_ptr<const void> Lifetime() const { return token_; }

protected:
  ~TWeakTarget() = default;

private:
  std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

template <typename T>
class TWeakRef {
public:
  TWeakRef() = default;
  TWeakRef(T* target) : target_(target) {  // NOLINT: a reference is made from a pointer
    if (target) lifetime_ = target->Lifetime();
  }
  // The target, or nullptr once it has been freed.
  T* Get() const { return lifetime_.expired() ? nullptr : target_; }
  explicit operator bool() const { return Get() != nullptr; }

private:
  T* target_ = nullptr;
  std::weak_ptr<const void> lifetime_;
};
