/*
 * Keeps typed settings in the platform store under encrypted keys and with sealed values. Each
 * typed call converts to or from text and goes through the string versions, which get the store
 * key from enc() and read through ReadStored. The Set calls change only the store in memory; the
 * Save calls also set a shared modified flag, which PrefsFlushSystem turns into one flush at the
 * end of the frame or before a scene unloads.
 */
#include "game/persistence/PlayerPrefsManager.h"

#include <charconv>
#include <memory>
#include <set>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/persistence/Settings.h"

CROSSWAY_REGISTER_COMPONENT(PlayerPrefsManager);

namespace {

// Empty until enc() or UseCipher fills it; held by pointer so that UseCipher can replace the whole
// cipher.
std::unique_ptr<Tessaly::Enc>& Cipher() {
  static std::unique_ptr<Tessaly::Enc> enc;
  return enc;
}

// Platform keys whose unreadable value has been logged, so that a setting read every frame gives
// one error line. Writing the key or calling ForgetReports allows a new report.
std::set<std::string>& Reported() {
  static std::set<std::string> reported;
  return reported;
}

std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

/// The decrypted value stored under a platform key; none when absent, empty or unreadable. An
/// older unauthenticated value is rewritten sealed (it reaches the file with the next flush).
std::optional<std::string> ReadStored(const std::string& platformKey) {
  auto& store = engine::PlayerPrefs::store();
  auto stored = store.GetString(platformKey);
  // An empty stored text counts as absent and is not reported.
  if (!stored || stored->empty()) return std::nullopt;
  const Tessaly::Enc& enc = PlayerPrefsManager::enc();
  const bool sealed = Tessaly::Enc::IsSealed(*stored);
  // The platform key is part of what a sealed value is checked against, so it must be the key the
  // value was read from. The older form has no such tie.
  auto plain = sealed ? enc.OpenValue(*stored, platformKey) : enc.TryDecryptString(*stored);
  if (!plain) {
    if (Reported().insert(platformKey).second) {
      auto position = store.Position(platformKey);
      engine::Log::Error(store.path().filename().string() + ": entry #" + std::to_string(position.value_or(0)) +
                         (sealed ? " does not check out (altered, copied from another entry or sealed with another "
                                   "secret); it reads as its default"
                                 : " is not readable (not Base64 or not encrypted with this installation's secret); "
                                   "it is read as absent"));
    }
    return std::nullopt;
  }
  if (!sealed) store.SetString(platformKey, enc.SealValue(*plain, platformKey));
  return plain;
}

/// A save none of whose keys this secret can read was written with another one (the secret file
/// was lost or replaced, or the settings changed): it is kept aside, never silently orphaned.
void SetAsideForeignSave(const Tessaly::Enc& enc) {
  auto& store = engine::PlayerPrefs::store();
  // With no entries there is nothing to judge the secret by.
  if (store.size() == 0) return;
  // Only entries shaped as our cipher texts count; plain keys of the platform store do not.
  bool ours = false, readable = false;
  store.ForEachKey([&](const std::string& key) {
    // ForEachKey keeps calling after a match, so the remaining keys are passed over here without
    // the cost of decrypting them.
    if (readable) return;
    auto bytes = engine::crypto::Base64Decode(key);
    // The cipher works in blocks of 16 bytes and always adds padding, so an encrypted key is never
    // empty and its length is a multiple of 16. A plain name that happens to be Base64 is mostly
    // ruled out by this.
    if (!bytes || bytes->empty() || bytes->size() % 16 != 0) return;
    ours = true;
    readable = enc.TryDecryptString(key).has_value();
  });
  // One readable key is enough to keep the store in place; single damaged entries are left to
  // ReadStored.
  if (!ours || readable) return;
  const std::string name = store.path().filename().string();
  if (auto target = store.SetAside("other-secret"))
    engine::Log::Error(name +
                       ": was written with another store secret (store-secret.json or the store settings "
                       "changed); it is kept as " +
                       target->filename().string() + " and a new save begins");
  else
    engine::Log::Error(name +
                       ": was written with another store secret and cannot be kept aside; this run is not saved");
}

}  // namespace

void PlayerPrefsManager::Awake() {
  SingletonMono<PlayerPrefsManager>::Awake();
  engine::World::current().system<PrefsFlushSystem>();
}

// The cipher is made on first use, and the foreign save is set aside in the same step, so this
// happens before the first encrypted key is read or written. Later calls return the same cipher.
Tessaly::Enc& PlayerPrefsManager::enc() {
  auto& c = Cipher();
  if (!c) {
    StoreSecret secret = StoreSecret::Resolve();
    c = std::make_unique<Tessaly::Enc>(secret.password, secret.salt);
    SetAsideForeignSave(*c);
  }
  return *c;
}

// Replaces the cipher and destroys the old one, so references from its StoredKey must not be used
// afterwards. Old reports are dropped because the new secret may read the entries differently.
void PlayerPrefsManager::UseCipher(std::string pass, std::string salt) {
  Cipher() = std::make_unique<Tessaly::Enc>(std::move(pass), std::move(salt));
  ForgetReports();
  SetAsideForeignSave(*Cipher());
}

void PlayerPrefsManager::ForgetReports() { Reported().clear(); }

std::string PlayerPrefsManager::IntText(int value) { return std::to_string(value); }

std::string PlayerPrefsManager::FloatText(float value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

// from_chars takes neither spaces nor a leading plus, so both are removed first. The rest must be
// consumed whole: " +12 " gives 12, while "++5", "12.5", an empty text and a value out of range
// give none.
std::optional<int> PlayerPrefsManager::ParseInt(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  int value = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// The same rules as ParseInt, with exponents allowed: "1e3" gives 1000.
std::optional<float> PlayerPrefsManager::ParseFloat(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  float value = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// A value that decrypts to an empty text is returned as empty; the default is only for an entry
// that ReadStored cannot give.
std::string PlayerPrefsManager::LoadEncryptedString(std::string_view key, std::string_view defaultValue) {
  auto plain = ReadStored(enc().StoredKey(key));
  return plain ? *plain : std::string(defaultValue);
}

// The default can be used at two points: as text when the entry is absent, and through value_or
// when the stored text is not a number.
int PlayerPrefsManager::LoadEncryptedInt(std::string_view key, int defaultValue) {
  return ParseInt(LoadEncryptedString(key, IntText(defaultValue))).value_or(defaultValue);
}

float PlayerPrefsManager::LoadEncryptedFloat(std::string_view key, float defaultValue) {
  return ParseFloat(LoadEncryptedString(key, FloatText(defaultValue))).value_or(defaultValue);
}

// Only "1" reads as true. An empty text gives the default, and any other text, even "true", gives
// false.
bool PlayerPrefsManager::LoadEncryptedBool(std::string_view key, bool defaultValue) {
  std::string text = LoadEncryptedString(key, defaultValue ? "1" : "0");
  if (text.empty()) return defaultValue;
  return text == "1";
}

void PlayerPrefsManager::SetEncryptedString(std::string_view key, std::string_view value) {
  auto& e = enc();
  const std::string& platformKey = e.StoredKey(key);
  // A fresh value replaces the unreadable one, so a later failure under this key is worth a new
  // log line.
  Reported().erase(platformKey);
  // Kept between saves: the store copies the text into its own kept string.
  static std::string sealed;
  e.SealValueInto(value, platformKey, sealed);
  engine::PlayerPrefs::store().SetString(platformKey, sealed);
}

void PlayerPrefsManager::SetEncryptedInt(std::string_view key, int value) { SetEncryptedString(key, IntText(value)); }
void PlayerPrefsManager::SetEncryptedFloat(std::string_view key, float value) {
  SetEncryptedString(key, FloatText(value));
}
void PlayerPrefsManager::SetEncryptedBool(std::string_view key, bool value) {
  SetEncryptedString(key, value ? "1" : "0");
}

void PlayerPrefsManager::SaveEncryptedString(std::string_view key, std::string_view value) {
  SetEncryptedString(key, value);
  MarkModified();
}
void PlayerPrefsManager::SaveEncryptedInt(std::string_view key, int value) {
  SetEncryptedInt(key, value);
  MarkModified();
}
void PlayerPrefsManager::SaveEncryptedFloat(std::string_view key, float value) {
  SetEncryptedFloat(key, value);
  MarkModified();
}
void PlayerPrefsManager::SaveEncryptedBool(std::string_view key, bool value) {
  SetEncryptedBool(key, value);
  MarkModified();
}

// Writes the value back even when it was the default, so the entry exists afterwards. An
// unreadable entry is replaced by the default in the same way.
int PlayerPrefsManager::LoadAndSaveEncryptedInt(std::string_view key, int defaultValue) {
  int value = LoadEncryptedInt(key, defaultValue);
  SaveEncryptedInt(key, value);
  return value;
}

float PlayerPrefsManager::LoadAndSaveEncryptedFloat(std::string_view key, float defaultValue) {
  float value = LoadEncryptedFloat(key, defaultValue);
  SaveEncryptedFloat(key, value);
  return value;
}

bool PlayerPrefsManager::LoadAndSaveEncryptedBool(std::string_view key, bool defaultValue) {
  bool value = LoadEncryptedBool(key, defaultValue);
  SetEncryptedBool(key, value);
  MarkModified();
  return value;
}

// Unlike LoadEncryptedString, an empty stored text gives way to the default here, and an empty
// result is not written.
std::string PlayerPrefsManager::LoadAndSaveEncryptedString(std::string_view key, std::string_view defaultValue) {
  auto stored = ReadStored(enc().StoredKey(key));
  std::string value = stored && !stored->empty() ? *stored : std::string(defaultValue);
  if (!value.empty()) SaveEncryptedString(key, value);
  return value;
}

void PlayerPrefsManager::Save() { MarkModified(); }

// Does not set the modified flag; a caller that wants the removal flushed at the end of the frame
// follows it with Save.
void PlayerPrefsManager::DeleteEncryptedKey(std::string_view key) {
  engine::PlayerPrefs::store().DeleteKey(enc().StoredKey(key));
}

bool PlayerPrefsManager::HasEncryptedKey(std::string_view key) {
  const std::string& platformKey = enc().StoredKey(key);
  auto& store = engine::PlayerPrefs::store();
  if (!store.HasKey(platformKey)) return false;
  // An unreadable entry counts as absent; an empty one cannot be told from it.
  auto stored = store.GetString(platformKey);
  // ReadStored does more than look: it may log an unreadable entry or reseal an older one.
  return stored && (stored->empty() || ReadStored(platformKey));
}

void PlayerPrefsManager::DeleteAll() { engine::PlayerPrefs::store().DeleteAll(); }

std::optional<int64_t> PlayerPrefsManager::EntryPosition(std::string_view key) {
  return engine::PlayerPrefs::store().Position(enc().StoredKey(key));
}

void PlayerPrefsManager::MarkModified() {
  markModified_ = true;
  // Without a running world there is no frame to wait for.
  if (engine::World* world = engine::World::Current())
    world->system<PrefsFlushSystem>();
  else
    FlushIfModified();
}

// Several saves in one frame share one flush, since the first call clears the flag and the next
// returns false. The result tells whether a flush was requested.
bool PlayerPrefsManager::FlushIfModified() {
  if (!markModified_) return false;
  markModified_ = false;
  engine::PlayerPrefs::store().Flush();
  return true;
}

void PrefsFlushSystem::FrameEnd() { PlayerPrefsManager::FlushIfModified(); }

// The flush comes first so that changes from the last frame are with the store before its
// checkpoint, which runs even if nothing was modified.
void PrefsFlushSystem::SceneUnloading() {
  PlayerPrefsManager::FlushIfModified();
  engine::PlayerPrefs::store().Checkpoint();
}
