#pragma once
// A plain shared object, created on first read. T's parameterless constructor may be private:
// befriend Korvane::Singleton<T>. OnInit() runs after construction, OnDestroy() on Destroy(),
// each only if T declares it.

namespace Korvane {

template <class T>
class Singleton {
 public:
  static T* Instance() {
    if (!instance_) {
      instance_ = new T();
      if constexpr (requires(T & t) { t.OnInit(); }) instance_->OnInit();
    }
    return instance_;
  }

  static void Destroy() {
    if (!instance_) return;
    T* doomed = instance_;
    if constexpr (requires(T & t) { t.OnDestroy(); }) doomed->OnDestroy();
    instance_ = nullptr;
    delete doomed;
  }

  static bool HasInstance() { return instance_ != nullptr; }

 private:
  static inline T* instance_ = nullptr;
};

}  // namespace Korvane
