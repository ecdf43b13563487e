#pragma once
// Counters held in memory only as encoded text (the value's text -> Base64), so the plain number
// never sits in memory; StorageVariable<T> also writes that text through the encrypted store on
// every change. An undecodable text reads as the default given at construction.

#include <any>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/storage/Crypto.h"
#include "game/persistence/PlayerPrefsManager.h"

namespace detail {

template <class T>
std::string VariableText(const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? "1" : "0";
  } else {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
  }
}

template <class T>
std::optional<T> ParseVariableText(std::string_view text) {
  if constexpr (std::is_same_v<T, std::string>) {
    return std::string(text);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (text == "1" || text == "True" || text == "true") return true;
    if (text == "0" || text == "False" || text == "false") return false;
    return std::nullopt;
  } else {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    T value{};
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
  }
}

/// The text form of a boxed value: T itself, another number, or a text.
template <class T>
std::optional<std::string> BoxedText(const std::any& value) {
  if (const T* v = std::any_cast<T>(&value)) return VariableText(*v);
  if (const std::string* s = std::any_cast<std::string>(&value)) return *s;
  if (const char* const* c = std::any_cast<const char*>(&value)) return std::string(*c);
  if (const int* i = std::any_cast<int>(&value)) return std::to_string(*i);
  if (const int64_t* l = std::any_cast<int64_t>(&value)) return std::to_string(*l);
  if (const float* f = std::any_cast<float>(&value)) return VariableText(*f);
  if (const double* d = std::any_cast<double>(&value)) return VariableText(*d);
  if (const bool* b = std::any_cast<bool>(&value)) return VariableText(*b);
  return std::nullopt;
}

}  // namespace detail

/// The untyped base, written Variable<> (C++ cannot give a class and a template one name).
template <class T = void>
class Variable;

template <>
class Variable<void> {
 public:
  virtual ~Variable() = default;
  virtual std::string ToString() const = 0;
  virtual const std::type_info& Type() const = 0;
  virtual std::any GetValue() const = 0;
  virtual void SetValue(const std::any& value) = 0;
  virtual void Reset() = 0;
};

template <class T>
class Variable : public Variable<void> {
 public:
  Variable() : m_Value(Encode(T{})) {}
  explicit Variable(const T& value) : m_Value(Encode(value)) {}

  static std::string Encode(const T& value) { return engine::crypto::Base64Encode(detail::VariableText(value)); }
  /// None when the text is not Base64 or not a T.
  static std::optional<T> Decode(std::string_view text) {
    auto plain = engine::crypto::Base64Decode(text);
    if (!plain) return std::nullopt;
    return detail::ParseVariableText<T>(*plain);
  }

  virtual T value() const { return m_Value ? Decode(*m_Value).value_or(fallback_) : fallback_; }
  virtual void setValue(const T& value) { m_Value = Encode(value); }

  std::string ToString() const override { return m_Value ? detail::VariableText(value()) : "<Null>"; }
  const std::type_info& Type() const override { return typeid(T); }
  std::any GetValue() const override { return value(); }
  void SetValue(const std::any& boxed) override {
    if (auto text = detail::BoxedText<T>(boxed))
      m_Value = engine::crypto::Base64Encode(*text);
    else
      engine::Log::Error(std::string("Variable: cannot take a value of type ") + boxed.type().name());
  }
  void Reset() override { m_Value = Encode(T{}); }

  /// The encoded text.
  const std::optional<std::string>& encoded() const { return m_Value; }

 protected:
  std::optional<std::string> m_Value;
  T fallback_{};
};

template <class T>
class StorageVariable : public Variable<T> {
 public:
  explicit StorageVariable(std::string key) : StorageVariable(std::move(key), T{}) {}
  /// Reads the stored text (or the encoded default); nothing is written here.
  StorageVariable(std::string key, const T& defaultValue) : m_StorageKey(std::move(key)) {
    this->fallback_ = defaultValue;
    this->m_Value = PlayerPrefsManager::LoadEncryptedString(m_StorageKey, Variable<T>::Encode(defaultValue));
    if (!Variable<T>::Decode(*this->m_Value)) {
      auto position = PlayerPrefsManager::EntryPosition(m_StorageKey);
      engine::Log::Warning("prefs: entry #" + std::to_string(position.value_or(0)) +
                           " does not hold a readable value; using its default");
    }
  }

  T value() const override { return Variable<T>::value(); }
  void setValue(const T& value) override {
    Variable<T>::setValue(value);
    Save();
  }
  void SetValue(const std::any& value) override {
    Variable<T>::SetValue(value);
    Save();
  }
  void Reset() override {
    Variable<T>::Reset();
    Save();
  }

  const std::string& storageKey() const { return m_StorageKey; }

 protected:
  virtual void Save() { PlayerPrefsManager::SaveEncryptedString(m_StorageKey, *this->m_Value); }

  std::string m_StorageKey;
};
