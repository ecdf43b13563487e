#pragma once
// Object values of the encrypted store, as JSON of the type's fields (nlohmann's to_json /
// from_json for T). Kept apart so that only the users of objects pay for the JSON header.

#include <nlohmann/json.hpp>

#include "game/persistence/PlayerPrefsManager.h"

template <class T>
std::optional<T> PlayerPrefsManager::LoadEncryptedObject(std::string_view key) {
  std::string text = LoadEncryptedString(key, "");
  if (text.empty()) return std::nullopt;
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return std::nullopt;
  try {
    return doc.template get<T>();
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

template <class T>
void PlayerPrefsManager::SetEncryptedObject(std::string_view key, const T& value) {
  SetEncryptedString(key, nlohmann::json(value).dump());
}

template <class T>
void PlayerPrefsManager::SaveEncryptedObject(std::string_view key, const T& value) {
  SaveEncryptedString(key, nlohmann::json(value).dump());
}
