#pragma once
// The implementation of a service that the program uses now, and its
// replacement for the length of a scope: programs install the windowed
// services when they start, tests install fakes. A service interface `T`
// names what serves while nothing is installed by declaring
// `static T& Fallback();`.
#include <utility>

template <class T>
class ScopedService;

template <class T>
class Service {
public:
  static T& Current() {
    T* installed = Slot();
    return installed ? *installed : T::Fallback();
  }

private:
  friend class ScopedService<T>;
  static T*& Slot() {
    static T* installed = nullptr;
    return installed;
  }
};

// The service of type `T` in use.
template <class T>
T& Current() {
  return Service<T>::Current();
}

// Installs `service` (not owned) until the guard ends; the one installed
// before comes back then.
template <class T>
class ScopedService {
public:
  explicit ScopedService(T& service) : previous_(std::exchange(Service<T>::Slot(), &service)) {}
  ~ScopedService() { Service<T>::Slot() = previous_; }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

private:
  T* previous_;
};
