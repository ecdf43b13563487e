#pragma once
// Serialized fields: a component lists the fields a template may set, and the same list lets a
// copy point its references at the copied tree instead of the template.
//
//   void Reflect(engine::FieldVisitor& v) override {
//     Base::Reflect(v);
//     v.Field("speed", speed);
//     v.Field("target", target);
//   }

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;

/// A class name without namespaces or template arguments, from typeid(T).name().
std::string SimpleTypeName(const char* mangled);

/// Names of an enumeration's values, for fields and text conversion. Specialise per enum:
///   template <> struct EnumNames<Dir> { static constexpr EnumName<Dir> values[] = {{"Left", Dir::Left}}; };
template <class E>
struct EnumName {
  const char* name;
  E value;
  const char* description = nullptr;
};
template <class E>
struct EnumNames;  // no definition: enums without names are read as numbers

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumNames<E>::values;
};

struct EnumNameView {
  const char* name;
  long long value;
};

/// What a reference field may point at: picks the matching object (or component) on a target.
using RefMatcher = Object* (*)(GameObject* target);

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Field(const char* name, bool& v) = 0;
  virtual void Field(const char* name, int& v) = 0;
  virtual void Field(const char* name, float& v) = 0;
  virtual void Field(const char* name, std::string& v) = 0;
  virtual void Field(const char* name, Vector2& v) = 0;
  virtual void Field(const char* name, Vector3& v) = 0;
  virtual void Field(const char* name, Vector4& v) = 0;
  virtual void Field(const char* name, Quaternion& v) = 0;
  virtual void Field(const char* name, Color& v) = 0;
  virtual void Field(const char* name, AnimationCurve& v) = 0;
  /// `matcher` is null for a plain game object reference.
  virtual void RefField(const char* name, RefBase& ref, RefMatcher matcher) = 0;
  virtual void EnumField(const char* name, long long& value, const EnumNameView* names, size_t count) = 0;
  /// Lists: returns the element count to visit (a reader may resize), then each element is
  /// visited with a null name, then EndList.
  virtual size_t BeginList(const char* name, size_t currentSize) = 0;
  virtual void EndList() = 0;

  template <class T>
  void Field(const char* name, Ref<T>& ref) {
    RefField(name, ref, MatcherFor<T>());
  }

  template <class E>
  requires std::is_enum_v<E>
  void Field(const char* name, E& e) {
    long long v = static_cast<long long>(e);
    if constexpr (NamedEnum<E>) {
      static const auto views = MakeViews<E>();
      EnumField(name, v, views.data(), views.size());
    } else {
      EnumField(name, v, nullptr, 0);
    }
    e = static_cast<E>(v);
  }

  template <class T>
  void Field(const char* name, std::vector<T>& list) {
    size_t n = BeginList(name, list.size());
    if (n != list.size()) list.resize(n);
    for (auto& item : list) Element(item);
    EndList();
  }

 private:
  template <class T>
  void Element(T& item) {
    Field(nullptr, item);
  }
  void Element(std::vector<bool>::reference) = delete;

  template <class T>
  static RefMatcher MatcherFor();

  template <class E>
  static std::vector<EnumNameView> MakeViews() {
    std::vector<EnumNameView> out;
    for (const auto& n : EnumNames<E>::values) out.push_back({n.name, static_cast<long long>(n.value)});
    return out;
  }
};

}  // namespace engine
