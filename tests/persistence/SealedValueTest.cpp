// Values are sealed to their key with a fresh IV; older unsealed values still read and are sealed
// on the way; a save written with another secret is kept aside rather than silently orphaned.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/core/Log.h"
#include "engine/storage/Crypto.h"
#include "tests/persistence/PrefsFixture.h"

using engine::LogCapture;
using engine::LogLevel;
using persistence_testing::kPass;
using persistence_testing::kSalt;
using persistence_testing::PrefsTest;

namespace {

// The store key of a plain name under the cipher now in use. It is worked out at each call, so it
// follows a change made by UseCipher.
std::string Key(const std::string& plain) { return PlayerPrefsManager::enc().EncryptString(plain); }

TEST_F(PrefsTest, EachWriteSealsWithAFreshIvAndReadsBack) {
  std::set<std::string> stored;
  for (int i = 0; i < 50; ++i) {
    PlayerPrefsManager::SetEncryptedInt("RES.GOLD_STORAGE_KEY", 100);
    // The set keeps distinct texts only, so its size tells how many of the fifty writes differed,
    // though key and value were the same.
    stored.insert(*store().GetString(Key("RES.GOLD_STORAGE_KEY")));
  }
  EXPECT_EQ(stored.size(), 50u) << "equal values no longer give equal cipher texts";
  PlayerPrefsManager::SetEncryptedInt("CurrentLevel", 100);
  EXPECT_NE(*store().GetString(Key("CurrentLevel")), *stored.begin());
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedInt("RES.GOLD_STORAGE_KEY", 0), 100);
  // Keys stay deterministic: the same entry is found again.
  EXPECT_EQ(store().size(), 2u);
}

// make receives the sealed texts of both entries and returns what is to be put under the gold key.
// Entries that need neither text ignore them.
struct Tamper {
  const char* name;
  std::string (*make)(const std::string& goldValue, const std::string& levelValue);
};

const Tamper kTamper[] = {
    {"the level's value copied onto gold", [](const std::string&, const std::string& level) { return level; }},
    {"one bit of the cipher text flipped",
     [](const std::string& gold, const std::string&) {
       // Skips the two characters of the "2:" prefix, which is not part of the Base64 text and is
       // put back afterwards.
       auto bytes = *engine::crypto::Base64Decode(gold.substr(2));
       bytes[14] ^= 1;
       return "2:" + engine::crypto::Base64Encode(bytes);
     }},
    {"the tag cut off",
     [](const std::string& gold, const std::string&) {
       auto bytes = *engine::crypto::Base64Decode(gold.substr(2));
       return "2:" + engine::crypto::Base64Encode(bytes.substr(0, bytes.size() - 16));
     }},
    {"sealed by another secret",
     [](const std::string&, const std::string&) {
       Tessaly::Enc other("ABCDEFGHIJKLMNOPQRSTUVWX", kSalt);
       // Sealed for the true store key of the gold entry, so that the password is the only thing
       // that differs.
       return other.SealValue("99999", PlayerPrefsManager::enc().EncryptString("RES.GOLD_STORAGE_KEY"));
     }},
};

TEST_F(PrefsTest, AValueThatDoesNotCheckOutIsReportedOnceAndReadsAsTheDefault) {
  for (const auto& c : kTamper) {
    SCOPED_TRACE(c.name);
    // Both entries are written afresh each round, which removes the damage left by the previous
    // case.
    PlayerPrefsManager::SetEncryptedInt("RES.GOLD_STORAGE_KEY", 5);
    PlayerPrefsManager::SetEncryptedInt("CurrentLevel", 99999);
    const std::string gold = *store().GetString(Key("RES.GOLD_STORAGE_KEY"));
    const std::string level = *store().GetString(Key("CurrentLevel"));
    store().SetString(Key("RES.GOLD_STORAGE_KEY"), c.make(gold, level));
    // A bad entry is reported once only, so what earlier rounds reported is cleared to make the
    // single error counted below belong to this one.
    PlayerPrefsManager::ForgetReports();
    LogCapture log;
    EXPECT_EQ(PlayerPrefsManager::LoadEncryptedInt("RES.GOLD_STORAGE_KEY", 7), 7);
    EXPECT_EQ(PlayerPrefsManager::LoadEncryptedInt("RES.GOLD_STORAGE_KEY", 7), 7);
    EXPECT_EQ(PlayerPrefsManager::LoadEncryptedInt("CurrentLevel", 0), 99999) << "the original stays good";
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.lines()[0].text.find("prefs.sqlite3: entry #"), std::string::npos);
    EXPECT_EQ(log.lines()[0].text.find("GOLD"), std::string::npos);
  }
}

TEST_F(PrefsTest, OlderUnsealedValuesStillReadAndAreSealedOnTheWay) {
  // As an earlier version wrote them: both key and value by the fixed-IV cipher.
  Tessaly::Enc& enc = PlayerPrefsManager::enc();
  // Written straight to the store, because the manager would seal the value.
  store().SetString(Key("CurrentLevel"), enc.EncryptString("12"));
  store().SetString(Key("Localization.LocaleCode"), enc.EncryptString("ar-SA"));
  ASSERT_TRUE(store().Flush());
  // Reopening makes the reads below start from the file, as after a restart.
  engine::PlayerPrefs::Open(file());
  LogCapture log;
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedInt("CurrentLevel", 0), 12);
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedString("Localization.LocaleCode", ""), "ar-SA");
  // Nothing has been saved through the manager, so it was the read above that replaced the old
  // text with a sealed one.
  EXPECT_TRUE(Tessaly::Enc::IsSealed(*store().GetString(Key("CurrentLevel"))));
  ASSERT_TRUE(store().Flush());
  engine::PlayerPrefs::Open(file());
  const std::string stored = *store().GetString(Key("CurrentLevel"));
  EXPECT_TRUE(Tessaly::Enc::IsSealed(stored)) << "rewritten in the new form on disk";
  // A sealed value opens only together with the store key it was sealed for, hence the second
  // argument.
  EXPECT_EQ(enc.OpenValue(stored, Key("CurrentLevel")), "12");
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedString("Localization.LocaleCode", ""), "ar-SA");
  EXPECT_TRUE(log.lines().empty());
}

/// A player's save under this installation's own secret, as a real start makes it.
class SecretTest : public PrefsTest {
 protected:
  // The secret is resolved first, which creates one if the folder has none, and the store is
  // opened before UseCipher, so that the cipher meets the save it has to match.
  void PlayOnce(int level) {
    StoreSecret secret = StoreSecret::Resolve();
    engine::PlayerPrefs::Open(file());
    PlayerPrefsManager::UseCipher(secret.password, secret.salt);
    PlayerPrefsManager::SaveEncryptedInt("CurrentLevel", level);
    ASSERT_TRUE(store().Flush());
  }
  // Takes the same steps as PlayOnce without writing a level. It returns 0 when the level cannot
  // be found, which stands for lost progress, so tests save other numbers.
  int LevelOnRestart() {
    StoreSecret secret = StoreSecret::Resolve();
    engine::PlayerPrefs::Open(file());
    PlayerPrefsManager::UseCipher(secret.password, secret.salt);
    return PlayerPrefsManager::LoadEncryptedInt("CurrentLevel", 0);
  }
};

void WriteSecret(const std::filesystem::path& dir, const std::string& text) {
  // The stream is a temporary that closes at the end of the statement, so the text is in the file
  // before anyone reads it. Existing content is replaced.
  std::ofstream(dir / "store-secret.json") << text;
}

// change alters the secret file between two starts. secretKeptAside tells whether the secret file
// itself is expected to be set aside, apart from the save.
struct SecretCase {
  const char* name;
  void (*change)(const std::filesystem::path& dir);
  bool secretKeptAside;
};

// In the first two cases there is no unusable file to keep: it is gone, or it holds a valid
// secret. The others cannot be used, as the text is cut off, a password is not a string, or 1e400
// is too large for a double.
const SecretCase kSecrets[] = {
    {"the secret file lost",
     [](const std::filesystem::path& dir) { std::filesystem::remove(dir / "store-secret.json"); }, false},
    {"another valid secret",
     [](const std::filesystem::path& dir) {
       WriteSecret(dir, R"({"password":"ZZZZZZZZZZZZZZZZZZZZZZZ1","salt":"YYYYYYYYYYYYYYYYYYYYYYY2"})");
     },
     false},
    {"not JSON", [](const std::filesystem::path& dir) { WriteSecret(dir, "{\"password\": "); }, true},
    {"a password that is a number",
     [](const std::filesystem::path& dir) {
       WriteSecret(dir, R"({"password":123456789012345678901234,"salt":"YYYYYYYYYYYYYYYYYYYYYYY2"})");
     },
     true},
    {"a number beyond range",
     [](const std::filesystem::path& dir) { WriteSecret(dir, R"({"password":1e400,"salt":2})"); }, true},
};

TEST_F(SecretTest, ASaveOfAnotherSecretIsKeptAsideOnceAndTheNewSecretKeepsProgressFromThenOn) {
  for (const auto& c : kSecrets) {
    SCOPED_TRACE(c.name);
    // Starts each case from an empty folder. Files set aside are numbered, so leftovers would
    // shift the names ending in 1 that are checked below.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(e.path());
    PlayOnce(12);
    ASSERT_EQ(LevelOnRestart(), 12);
    // The store is closed before its file is read, so the bytes are complete and can be compared
    // with the copy later.
    engine::PlayerPrefs::Close();
    const std::string oldSave = storage_testing::ReadBytes(file());
    c.change(dir.path());
    {
      LogCapture log;
      EXPECT_EQ(LevelOnRestart(), 0);
      EXPECT_GE(log.Count(LogLevel::Error), 1);
      EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "prefs.sqlite3.other-secret-1"));
      // Part of the salt used in several cases: the reports may name files but must not quote the
      // secret.
      for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("YYYYYYYY"), std::string::npos) << line.text;
    }
    EXPECT_EQ(std::filesystem::exists(dir / "store-secret.json.broken-1"), c.secretKeptAside);
    engine::PlayerPrefs::Close();
    // The old save is kept byte for byte, so it can still be opened if its secret turns up again.
    EXPECT_EQ(storage_testing::ReadBytes(dir / "prefs.sqlite3.other-secret-1"), oldSave);
    // Not a throwaway key: what this run saves is there on the next start, with no new report.
    PlayOnce(3);
    LogCapture log;
    EXPECT_EQ(LevelOnRestart(), 3);
    EXPECT_TRUE(log.lines().empty());
    // The second start matches its save, so nothing more is set aside.
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite3.other-secret-2"));
  }
}

TEST_F(PrefsTest, PlainKeysOfThePlatformStoreAloneDoNotMakeASaveForeign) {
  engine::PlayerPrefs::SetInt("LangSettingByUserKey", 2);
  ASSERT_TRUE(store().Flush());
  // Changes the cipher while the store holds only a plain key. No encrypted entry contradicts the
  // new secret, so the store stays in place and the number is still readable.
  PlayerPrefsManager::UseCipher("ABCDEFGHIJKLMNOPQRSTUVWX", kSalt);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("LangSettingByUserKey"), 2);
}

TEST_F(PrefsTest, DeepOrOutOfRangeSettingsAreOneLineThatQuotesNothing) {
  const std::string cases[] = {
      R"({"store": {"password": "Sup3rSecretPassw0rdXXXXX"}, "x": )" + std::string(100000, '[') +
          std::string(100000, ']') + "}",
      R"({"store.password": "Sup3rSecretPassw0rdXXXXX", "n": 1e400})",
  };
  for (const auto& text : cases) {
    std::ofstream(dir / "settings.json") << text;
    Settings::Reload();
    // The capture begins after Reload, so the one line expected comes from Get.
    LogCapture log;
    EXPECT_FALSE(Settings::Get("store.password"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("settings.json"), std::string::npos);
    EXPECT_EQ(log.lines()[0].text.find("Sup3r"), std::string::npos);
  }
  // Settings are shared by the whole process, so the bad file is removed and the empty state
  // loaded before the test ends.
  std::filesystem::remove(dir / "settings.json");
  Settings::Reload();
}

}  // namespace
