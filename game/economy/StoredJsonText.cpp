#include "game/economy/StoredJsonText.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/persistence/PlayerPrefsManager.h"

StoredJsonText::StoredJsonText(std::string key, std::string defaultText)
    : key_(std::move(key)), default_(std::move(defaultText)) {}

std::string StoredJsonText::Load() {
  unreadable_ = false;
  auto& store = engine::PlayerPrefs::store();
  auto raw = store.GetString(PlayerPrefsManager::enc().EncryptString(key_));
  if (raw && !raw->empty() && !PlayerPrefsManager::HasEncryptedKey(key_)) {
    // Already reported by the store; starting empty, but the entry is not ours to drop.
    unreadable_ = true;
    return default_;
  }
  return PlayerPrefsManager::LoadEncryptedString(key_, default_);
}

void StoredJsonText::MarkUnreadable(std::string_view problem) {
  unreadable_ = true;
  engine::Log::Warning(key_ + ": " + std::string(problem) +
                       "; starting empty and keeping the stored text until something is gained");
}

bool StoredJsonText::Save(std::string_view text, bool gain) {
  if (unreadable_) {
    if (!gain) return false;
    KeepUnreadableCopy();
    unreadable_ = false;
  }
  PlayerPrefsManager::SaveEncryptedString(key_, text);
  return true;
}

void StoredJsonText::KeepUnreadableCopy() const {
  auto& enc = PlayerPrefsManager::enc();
  auto& store = engine::PlayerPrefs::store();
  const std::string storedKey = enc.EncryptString(key_);
  auto raw = store.GetString(storedKey);
  if (!raw || raw->empty()) return;
  // A value is sealed to its key: a text that opens is sealed again for the copy's key; one that
  // does not is kept as it is.
  const std::string copyKey = enc.EncryptString(key_ + kUnreadableSuffix);
  auto plain = Tessaly::Enc::IsSealed(*raw) ? enc.OpenValue(*raw, storedKey) : enc.TryDecryptString(*raw);
  store.SetString(copyKey, plain ? enc.SealValue(*plain, copyKey) : *raw);
  engine::Log::Info(key_ + ": the unreadable text is kept under " + key_ + kUnreadableSuffix);
}
