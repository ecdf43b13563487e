/*
 * Answers setting lookups from the environment first and then from settings.json, and supplies the
 * save cipher's password and salt. If the environment has nothing for a key, the lookup searches a
 * map cached from the file, in which nested objects are flattened to dotted keys. The cache is
 * used until Reload is called or the data folder changes. The secret comes from the settings when
 * both halves are valid, otherwise from store-secret.json, which is made when missing and moved
 * aside when invalid.
 */
#include "game/persistence/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/Files.h"
#include "engine/assets/Json.h"
#include "engine/assets/Paths.h"
#include "engine/core/Log.h"
#include "engine/storage/Crypto.h"

namespace {

struct FileSettings {
  std::filesystem::path file;
  bool loaded = false;
  std::map<std::string, std::string, std::less<>> values;
};

FileSettings& Cache() {
  static FileSettings cache;
  return cache;
}

// Arrays and nulls match no branch, so they leave no entry. Objects are walked in key order, so
// when {"window": {"width": 800}, "window.width": 900} spells one key twice, "window" comes first
// and the flat 900 overwrites the nested 800.
void Flatten(const nlohmann::json& node, const std::string& prefix,
             std::map<std::string, std::string, std::less<>>& out) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    const auto& v = it.value();
    if (v.is_object())
      Flatten(v, key, out);
    else if (v.is_string())
      out[key] = v.get<std::string>();
    else if (v.is_boolean())
      out[key] = v.get<bool>() ? "true" : "false";
    else if (v.is_number_integer())
      out[key] = std::to_string(v.get<long long>());
    else if (v.is_number())
      out[key] = v.dump();
  }
}

const FileSettings& Loaded() {
  FileSettings& c = Cache();
  std::filesystem::path file = engine::Paths::DataDir() / "settings.json";
  if (c.loaded && c.file == file) return c;
  // Marked loaded before anything is read, so a missing or bad file leaves an empty map that stays
  // cached, and its error is not logged again on every Get.
  c = FileSettings{file, true, {}};
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return c;
  auto text = engine::ReadWholeFile(file);
  if (!text) {
    engine::Log::Error(file.string() + ": cannot be read; using the default settings");
    return c;
  }
  // No parser message here: it could quote a secret.
  if (engine::JsonNestingDepth(*text) > engine::kMaxJsonDepth) {
    engine::Log::Error(file.string() + ": is nested too deeply; using the default settings");
    return c;
  }
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    engine::Log::Error(file.string() + ": is not a JSON object; using the default settings");
    return c;
  }
  Flatten(doc, "", c.values);
  return c;
}

/// The pair kept in store-secret.json; none when it is unreadable, not JSON, or either text is
/// missing, not a string or not 24 letters and digits.
std::optional<StoreSecret> ReadSecretFile(const std::filesystem::path& file) {
  auto text = engine::ReadWholeFile(file);
  if (!text || engine::JsonNestingDepth(*text) > engine::kMaxJsonDepth) return std::nullopt;
  // No parser message: it could quote the secret.
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  // Text that fails to parse gives a discarded value, which is not an object either, so this one
  // test covers both cases.
  if (!doc.is_object()) return std::nullopt;
  auto password = doc.find("password"), salt = doc.find("salt");
  if (password == doc.end() || salt == doc.end() || !password->is_string() || !salt->is_string()) return std::nullopt;
  StoreSecret s{password->get<std::string>(), salt->get<std::string>()};
  if (!StoreSecret::IsValid(s.password) || !StoreSecret::IsValid(s.salt)) return std::nullopt;
  return s;
}

}  // namespace

std::string Settings::EnvironmentName(std::string_view key) {
  std::string out = "CROSSWAY_";
  char prev = 0;
  for (char ch : key) {
    if (ch == '.' || ch == '-') {
      out += '_';
    } else if (std::isupper(static_cast<unsigned char>(ch)) && std::islower(static_cast<unsigned char>(prev))) {
      out += '_';
      out += ch;
    } else {
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    prev = ch;
  }
  return out;
}

std::optional<std::string> Settings::Get(std::string_view key) {
  // A variable set to an empty text counts as not set and falls through to the file. The
  // environment is asked on each call; only file values are cached.
  if (const char* env = std::getenv(EnvironmentName(key).c_str()); env && *env) return std::string(env);
  const auto& c = Loaded();
  if (auto it = c.values.find(key); it != c.values.end()) return it->second;
  return std::nullopt;
}

std::string Settings::Get(std::string_view key, std::string_view fallback) {
  auto v = Get(key);
  return v ? *v : std::string(fallback);
}

void Settings::Reload() { Cache().loaded = false; }

bool StoreSecret::IsValid(std::string_view text) {
  if (text.size() != 24) return false;
  // The test against 127 is needed because isalnum follows the locale and may accept letters
  // outside ASCII.
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) > 127) return false;
  return true;
}

StoreSecret StoreSecret::Resolve() {
  auto password = Settings::Get("store.password");
  auto salt = Settings::Get("store.salt");
  // A malformed half is reset to absent, so a good password beside a bad salt ends in the message
  // about giving both, and neither is used.
  for (auto [name, value] : {std::pair{"store.password", &password}, std::pair{"store.salt", &salt}}) {
    if (*value && !IsValid(**value)) {
      engine::Log::Error(std::string("settings: ") + name + " is not 24 ASCII letters and digits; it is ignored");
      value->reset();
    }
  }
  if (password && salt) return {*password, *salt};
  if (password || salt)
    engine::Log::Error("settings: store.password and store.salt must be given together; both are ignored");

  // The installation's own pair.
  std::filesystem::path file = engine::Paths::DataDir() / "store-secret.json";
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    if (auto kept = ReadSecretFile(file)) return *kept;
    // Kept for whoever can mend it; a new pair from now on, so that progress is kept again
    // (the save written with the old pair is kept aside by the store).
    std::filesystem::path aside;
    // Stops at the first unused number, so with .broken-1 present the file becomes .broken-2; the
    // rename could otherwise replace a file kept earlier.
    for (int n = 1;; ++n) {
      aside = file;
      aside += ".broken-" + std::to_string(n);
      if (!std::filesystem::exists(aside, ec)) break;
    }
    std::filesystem::rename(file, aside, ec);
    if (ec) {
      engine::Log::Error(file.string() +
                         ": is not a valid store secret and cannot be moved aside; this run's saves "
                         "will not be readable later");
      // Nothing is written here: the invalid file still holds the name, so this pair lasts for the
      // run and the next Resolve tries again.
      return {engine::crypto::RandomAlphanumeric(24), engine::crypto::RandomAlphanumeric(24)};
    }
    engine::Log::Error(file.string() + ": is not a valid store secret; it is kept as " + aside.filename().string() +
                       " and a new secret is made");
  }
  StoreSecret made{engine::crypto::RandomAlphanumeric(24), engine::crypto::RandomAlphanumeric(24)};
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temp = file;
  temp += ".tmp";
  // Created owner-only from the start, so the secret is never readable by others.
  std::string body = nlohmann::json{{"password", made.password}, {"salt", made.salt}}.dump() + "\n";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool written = fd >= 0 && ::write(fd, body.data(), body.size()) == static_cast<ssize_t>(body.size());
  // A short write already counts as failure. close stands left of && so that the descriptor is
  // released even then, and its own error counts too.
  if (fd >= 0) written = ::close(fd) == 0 && written;
  if (!written) {
    engine::Log::Error(file.string() + ": cannot be written; this run's saves will not be readable later");
    std::filesystem::remove(temp, ec);
    return made;
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) engine::Log::Error(file.string() + ": cannot be written (" + ec.message() + ")");
  return made;
}
