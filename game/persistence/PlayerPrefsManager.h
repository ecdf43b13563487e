#pragma once
// The encrypted preference store: every key name and every value is encrypted (Tessaly::Enc)
// before it reaches the platform store, typed values travel as text, and saves are flushed to
// disk once per frame however many came in.
//
// Values are sealed (authenticated, bound to their key; see Enc). An entry that does not open
// reads as absent, so as its default; it is reported once, by its position in the store only.
// A save none of whose keys the cipher reads is kept aside when the cipher is set up.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/World.h"
#include "game/core/SingletonMono.h"
#include "game/persistence/Enc.h"

class PlayerPrefsManager : public Korvane::SingletonMono<PlayerPrefsManager> {
 public:
  bool IsGlobalScope() const override { return true; }
  void Awake() override;

  static std::string LoadEncryptedString(std::string_view key, std::string_view defaultValue);
  static int LoadEncryptedInt(std::string_view key, int defaultValue);
  static float LoadEncryptedFloat(std::string_view key, float defaultValue);
  static bool LoadEncryptedBool(std::string_view key, bool defaultValue);
  /// Defined in PlayerPrefsObject.h (JSON of the type's fields).
  template <class T>
  static std::optional<T> LoadEncryptedObject(std::string_view key);

  static void SetEncryptedString(std::string_view key, std::string_view value);
  static void SetEncryptedInt(std::string_view key, int value);
  static void SetEncryptedFloat(std::string_view key, float value);
  static void SetEncryptedBool(std::string_view key, bool value);
  template <class T>
  static void SetEncryptedObject(std::string_view key, const T& value);

  static void SaveEncryptedString(std::string_view key, std::string_view value);
  static void SaveEncryptedInt(std::string_view key, int value);
  static void SaveEncryptedFloat(std::string_view key, float value);
  static void SaveEncryptedBool(std::string_view key, bool value);
  template <class T>
  static void SaveEncryptedObject(std::string_view key, const T& value);

  static int LoadAndSaveEncryptedInt(std::string_view key, int defaultValue);
  static float LoadAndSaveEncryptedFloat(std::string_view key, float defaultValue);
  static bool LoadAndSaveEncryptedBool(std::string_view key, bool defaultValue);
  static std::string LoadAndSaveEncryptedString(std::string_view key, std::string_view defaultValue);

  /// Schedules a flush for the end of this frame.
  static void Save();
  static void DeleteEncryptedKey(std::string_view key);
  static bool HasEncryptedKey(std::string_view key);
  static void DeleteAll();

  /// The cipher, built on first use from the store secret (settings or this installation's own).
  static Tessaly::Enc& enc();
  /// Uses this cipher from now on (tools, tests).
  static void UseCipher(std::string pass, std::string salt);
  /// A flush is due at the end of the frame.
  static bool markModified() { return markModified_; }
  /// Flushes the platform store if a save is due; true if it wrote.
  static bool FlushIfModified();
  /// The position of a plain key's entry in the platform store (for messages).
  static std::optional<int64_t> EntryPosition(std::string_view key);
  /// Forgets which broken entries were reported (a new store was opened).
  static void ForgetReports();

  // Value texts of the stored entries.
  static std::string IntText(int value);
  static std::string FloatText(float value);
  static std::optional<int> ParseInt(std::string_view text);
  static std::optional<float> ParseFloat(std::string_view text);

 private:
  static void MarkModified();
  static inline bool markModified_ = false;
};

/// Flushes the preference store at the end of each frame in which a save was made.
class PrefsFlushSystem : public engine::WorldSystem {
 public:
  explicit PrefsFlushSystem(engine::World&) {}
  void FrameEnd() override;
  /// Between scenes the saves of the last one are folded into the file.
  void SceneUnloading() override;
};
