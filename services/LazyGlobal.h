#pragma once

#include <memory>

// A program-wide object created on first use (gSettings, gDatabase, ...).
// Tests call reset() to start the next case from a fresh object.
template <typename T>
class LazyGlobal {
  public:
    T& get() {
        if (!object_) object_ = std::make_unique<T>();
        return *object_;
    }
    T* operator->() { return &get(); }
    T& operator*() { return get(); }
    void reset() { object_.reset(); }
    bool exists() const { return object_ != nullptr; }

  private:
    std::unique_ptr<T> object_;
};
