/*
 * Exercises the encrypted preferences from the cipher alone up to a restart in another process.
 * The PrefsTest cases begin with an empty store under a known cipher; they write through
 * PlayerPrefsManager and then look beneath it, with Raw, the store and its commit count, to see
 * what was kept and when. Save calls ask for a flush that happens as a frame ends, while Set and
 * Delete calls only change the store in memory, so running frames is part of many checks. The last
 * case swaps the known cipher for the installation's own secret.
 */
#include "game/persistence/PlayerPrefsManager.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "game/persistence/PlayerPrefsObject.h"
#include "tests/persistence/PrefsFixture.h"

using engine::LogCapture;
using engine::LogLevel;
using persistence_testing::kPass;
using persistence_testing::kSalt;
using persistence_testing::PrefsTest;

namespace {

// Fixed answers pin the key derivation, the mode and the padding together. A change to any of them
// would leave entries already on disk impossible to find or read.
TEST(Enc, MatchesTheStoredEntryFormat) {
  // Computed independently (PBKDF2-HMAC-SHA1 x1000, then AES-256-CBC with the derived key and IV).
  Tessaly::Enc enc(kPass, kSalt);
  EXPECT_EQ(enc.EncryptString("CurrentLevel"), "YaM45AywPatgKcXGlbAURw==");
  EXPECT_EQ(enc.EncryptString("12"), "y0YddwjWwcxP0WK4jDlJHw==");
  EXPECT_EQ(enc.EncryptString(""), "i87GnTZpSkUOkPYfzJQyoA==");
  EXPECT_EQ(enc.DecryptString("YaM45AywPatgKcXGlbAURw=="), "CurrentLevel");
  // The unused second argument changes nothing; equal texts always give equal cipher texts.
  EXPECT_EQ(enc.EncryptString("CurrentLevel", "other"), enc.EncryptString("CurrentLevel"));
  // A separate cipher built from the same password and salt must agree, because entries are looked
  // up by the encrypted text of their key after every start.
  EXPECT_EQ(Tessaly::Enc(kPass, kSalt).EncryptString("RES.GOLD_STORAGE_KEY"), enc.EncryptString("RES.GOLD_STORAGE_KEY"));
}

TEST(Enc, TextsThatAreNotOursDoNotDecrypt) {
  Tessaly::Enc enc(kPass, kSalt);
  Tessaly::Enc other("ABCDEFGHIJKLMNOPQRSTUVWX", kSalt);
  const std::string foreign = other.EncryptString("a value of another installation");
  // Each text fails at another step: characters outside Base64, three bytes, nine bytes (neither a
  // whole number of 16-byte blocks), and whole blocks encrypted under another password.
  for (const std::string& text : {std::string("not base64!"), std::string("QUJD"), std::string("YaM45AywPatg"), foreign})
    EXPECT_FALSE(enc.TryDecryptString(text)) << text;
  // DecryptString answers a failure with an empty text, which looks the same as a stored empty
  // text. Callers who must tell them apart need TryDecryptString.
  EXPECT_EQ(enc.DecryptString("not base64!"), "");
}

TEST_F(PrefsTest, TypedValuesAreStoredAsTheirTexts) {
  PlayerPrefsManager::SaveEncryptedInt("i", -5);
  PlayerPrefsManager::SaveEncryptedFloat("f", 0.1f);
  PlayerPrefsManager::SaveEncryptedBool("t", true);
  PlayerPrefsManager::SaveEncryptedBool("b", false);
  PlayerPrefsManager::SaveEncryptedString("s", "text");
  EXPECT_EQ(Raw("i"), "-5");
  // The float is written as a short text that reads back to the same value, not as the longer
  // 0.100000001.
  EXPECT_EQ(Raw("f"), "0.1");
  EXPECT_EQ(Raw("t"), "1");
  EXPECT_EQ(Raw("b"), "0");
  EXPECT_EQ(Raw("s"), "text");
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedInt("i", 0), -5);
  EXPECT_FLOAT_EQ(PlayerPrefsManager::LoadEncryptedFloat("f", 0), 0.1f);
  // Neither key nor value is kept in the clear.
  store().ForEachKey([&](const std::string& key) {
    EXPECT_NE(key, "i");
    EXPECT_NE(*store().GetString(key), "-5");
  });
}

TEST_F(PrefsTest, ReadsFallBackToTheDefaultForAbsentOrUnparsableTextsOnly) {
  struct Case {
    const char* stored;  // null: absent
    bool boolDefault;
    bool expectBool;
    int intDefault;
    int expectInt;
  };
  // Each text is read both as a bool and as an int. For a bool, "1" is true, any other text here
  // that is not empty is false, and an empty one gives the default, so "yes" reads as false
  // although the default is true. For an int, blanks around the number and a plus sign are
  // accepted, while 2147483648, one above the largest int, gives the default.
  const Case cases[] = {
      {nullptr, true, true, 5, 5}, {"0", true, false, 5, 0},    {"1", false, true, 5, 1},
      {"yes", true, false, 5, 5},  {"abc", true, false, 5, 5},  {" 42 ", true, false, 5, 42},
      {"+7", true, false, 5, 7},   {"2147483648", true, false, 5, 5}, {"", true, true, 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(absent)");
    // Clears the text of the previous case, so that the null case really finds no entry.
    PlayerPrefsManager::DeleteEncryptedKey("k");
    if (c.stored) PlayerPrefsManager::SetEncryptedString("k", c.stored);
    EXPECT_EQ(PlayerPrefsManager::LoadEncryptedBool("k", c.boolDefault), c.expectBool);
    EXPECT_EQ(PlayerPrefsManager::LoadEncryptedInt("k", c.intDefault), c.expectInt);
  }
  // A stored empty text is returned as itself, not as the default.
  PlayerPrefsManager::SetEncryptedString("empty", "");
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedString("empty", "default"), "");
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedString("absent", "default"), "default");
  EXPECT_FLOAT_EQ(PlayerPrefsManager::LoadEncryptedFloat("absent", 2.5f), 2.5f);
}

TEST_F(PrefsTest, LoadAndSaveWritesBackOnlyWhatTheRulesSay) {
  // An empty default is returned but not written: no key appears and no flush is asked for. The
  // flag starts out false because the fixture flushes in its constructor.
  EXPECT_EQ(PlayerPrefsManager::LoadAndSaveEncryptedString("s", ""), "");
  EXPECT_FALSE(PlayerPrefsManager::HasEncryptedKey("s"));
  EXPECT_FALSE(PlayerPrefsManager::markModified());

  EXPECT_EQ(PlayerPrefsManager::LoadAndSaveEncryptedString("s", "first"), "first");
  EXPECT_EQ(Raw("s"), "first");
  EXPECT_TRUE(PlayerPrefsManager::markModified());
  // The stored value wins over a later default, so "second" is neither returned nor written.
  EXPECT_EQ(PlayerPrefsManager::LoadAndSaveEncryptedString("s", "second"), "first");

  EXPECT_EQ(PlayerPrefsManager::LoadAndSaveEncryptedInt("i", 7), 7);
  EXPECT_EQ(Raw("i"), "7");
  EXPECT_EQ(PlayerPrefsManager::LoadAndSaveEncryptedBool("b", true), true);
  EXPECT_EQ(Raw("b"), "1");
  EXPECT_FLOAT_EQ(PlayerPrefsManager::LoadAndSaveEncryptedFloat("f", 1.5f), 1.5f);
  EXPECT_EQ(Raw("f"), "1.5");
}

TEST_F(PrefsTest, TenSavesBetweenTwoFramesMakeOneFlush) {
  // Lets anything still pending settle first, so the count taken next moves only for the saves
  // below.
  Frames(1);
  const int64_t before = store().commitCount();
  for (int i = 0; i < 10; ++i) PlayerPrefsManager::SaveEncryptedInt("k" + std::to_string(i), i);
  EXPECT_EQ(store().commitCount(), before);  // nothing written before the frame ends
  Frames(1);
  EXPECT_EQ(store().commitCount(), before + 1);
  EXPECT_FALSE(store().dirty());
  // Idle frames must not write again once the flag has been cleared.
  Frames(3);
  EXPECT_EQ(store().commitCount(), before + 1);
}

TEST_F(PrefsTest, SetAndDeleteWaitForTheNextFlush) {
  Frames(1);
  const int64_t before = store().commitCount();
  PlayerPrefsManager::SetEncryptedInt("a", 1);
  // Both calls act on the store in memory, so by the time of the flush "a" has come and gone and
  // only "b" reaches the file.
  PlayerPrefsManager::DeleteEncryptedKey("a");
  PlayerPrefsManager::SetEncryptedInt("b", 2);
  Frames(2);
  EXPECT_EQ(store().commitCount(), before);
  // The store knows it has changes, yet two frames passed without a write: being dirty does not
  // cause a flush, only a request through the manager does.
  EXPECT_TRUE(store().dirty());
  PlayerPrefsManager::Save();
  Frames(1);
  EXPECT_EQ(store().commitCount(), before + 1);
  // A second store on the same file sees what is on disk, not what the first one holds in memory.
  engine::KeyValueStore disk(file());
  EXPECT_TRUE(disk.HasKey(PlayerPrefsManager::enc().EncryptString("b")));
  EXPECT_FALSE(disk.HasKey(PlayerPrefsManager::enc().EncryptString("a")));
}

TEST_F(PrefsTest, DeleteHasAndDeleteAll) {
  PlayerPrefsManager::SaveEncryptedInt("a", 1);
  PlayerPrefsManager::SaveEncryptedInt("b", 2);
  EXPECT_TRUE(PlayerPrefsManager::HasEncryptedKey("a"));
  PlayerPrefsManager::DeleteEncryptedKey("a");
  EXPECT_FALSE(PlayerPrefsManager::HasEncryptedKey("a"));
  EXPECT_TRUE(PlayerPrefsManager::HasEncryptedKey("b"));
  // A plain key, written past the manager. DeleteAll empties the whole store, including entries
  // that are not encrypted.
  store().SetInt("LangSettingByUser", 10);
  PlayerPrefsManager::DeleteAll();
  EXPECT_FALSE(PlayerPrefsManager::HasEncryptedKey("b"));
  EXPECT_EQ(store().size(), 0u);
}

TEST_F(PrefsTest, AnUnreadableEntryReadsAsAbsentAndIsReportedOnceByPosition) {
  PlayerPrefsManager::SaveEncryptedInt("good", 3);
  const std::string platformKey = PlayerPrefsManager::enc().EncryptString("RES.GOLD_STORAGE_KEY");
  // Two kinds of damage: text that is not Base64 at all, and a well-formed text made with another
  // password.
  for (const std::string& bad : {std::string("%%not base64%%"), Tessaly::Enc("ABCDEFGHIJKLMNOPQRSTUVWX", kSalt).EncryptString("999")}) {
    SCOPED_TRACE(bad);
    store().SetString(platformKey, bad);
    // The log names the entry by this number, so that a report gives away neither the key nor the
    // value.
    const int64_t position = *store().Position(platformKey);
    LogCapture log;
    EXPECT_EQ(PlayerPrefsManager::LoadEncryptedInt("RES.GOLD_STORAGE_KEY", 11), 11);
    EXPECT_FALSE(PlayerPrefsManager::HasEncryptedKey("RES.GOLD_STORAGE_KEY"));
    EXPECT_EQ(PlayerPrefsManager::LoadEncryptedString("RES.GOLD_STORAGE_KEY", "d"), "d");
    // Three reads met the bad entry, but only the first reports it. The second round of the loop
    // expects a line of its own, so healing an entry also lets later damage to it be reported.
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0].text;
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(line.find("prefs.sqlite3: entry #" + std::to_string(position)), std::string::npos) << line;
    EXPECT_EQ(line.find("RES.GOLD"), std::string::npos) << line;
    EXPECT_EQ(line.find(bad), std::string::npos) << line;
    EXPECT_EQ(PlayerPrefsManager::LoadEncryptedInt("good", 0), 3);
    // Writing a good value over it heals the entry.
    PlayerPrefsManager::SaveEncryptedInt("RES.GOLD_STORAGE_KEY", 8);
    EXPECT_EQ(PlayerPrefsManager::LoadEncryptedInt("RES.GOLD_STORAGE_KEY", 11), 8);
    EXPECT_EQ(log.lines().size(), 1u);
  }
}

struct Profile {
  std::string name;
  int level = 0;
  std::vector<int> cars;
};
// The JSON library finds these two functions by argument-dependent lookup, so they must stay in
// the same namespace as Profile.
void to_json(nlohmann::json& j, const Profile& p) { j = {{"name", p.name}, {"level", p.level}, {"cars", p.cars}}; }
void from_json(const nlohmann::json& j, Profile& p) {
  // at and get_to throw on a missing field or a wrong type. LoadEncryptedObject turns that into an
  // empty result, as the "wrong" case below shows.
  j.at("name").get_to(p.name);
  j.at("level").get_to(p.level);
  j.at("cars").get_to(p.cars);
}

TEST_F(PrefsTest, ObjectsTravelAsJson) {
  PlayerPrefsManager::SaveEncryptedObject("profile", Profile{"ann", 4, {100010, 100020}});
  // The fields come out in alphabetical order, not in the order to_json lists them, because the
  // library's default object type sorts its keys.
  EXPECT_EQ(Raw("profile"), R"({"cars":[100010,100020],"level":4,"name":"ann"})");
  auto back = PlayerPrefsManager::LoadEncryptedObject<Profile>("profile");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, "ann");
  EXPECT_EQ(back->cars, (std::vector<int>{100010, 100020}));
  EXPECT_FALSE(PlayerPrefsManager::LoadEncryptedObject<Profile>("absent"));
  // Cut off in the middle, so parsing itself fails. The array stored as "wrong" parses well and
  // fails only in from_json.
  PlayerPrefsManager::SetEncryptedString("broken", "{\"name\":");
  EXPECT_FALSE(PlayerPrefsManager::LoadEncryptedObject<Profile>("broken"));
  PlayerPrefsManager::SetEncryptedString("wrong", "[1,2]");
  EXPECT_FALSE(PlayerPrefsManager::LoadEncryptedObject<Profile>("wrong"));
}

TEST_F(PrefsTest, ValuesSurviveARestartIntoASecondProcess) {
  // The writer uses the installation's own secret, made on first use, as a real start would.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    StoreSecret secret = StoreSecret::Resolve();
    PlayerPrefsManager::UseCipher(secret.password, secret.salt);
    PlayerPrefsManager::SaveEncryptedInt("CurrentLevel", 12);
    PlayerPrefsManager::SaveEncryptedString("Localization.LocaleCode", "ar-SA");
    // The saves have only asked for a flush; this one frame carries it out before the process
    // ends.
    world->Frame(1.0f / 60.0f);
    // Leaves at once, since returning would run the fixture's teardown and the remaining tests in
    // the child as well. The exit code tells the parent whether the flush went through.
    _exit(store().dirty() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  // Opens the file anew, because the parent's store dates from before the fork and may not show
  // what the child wrote.
  engine::PlayerPrefs::Open(file());
  StoreSecret secret = StoreSecret::Resolve();
  EXPECT_TRUE(StoreSecret::IsValid(secret.password));
  EXPECT_TRUE(StoreSecret::IsValid(secret.salt));
  PlayerPrefsManager::UseCipher(secret.password, secret.salt);
  LogCapture log;
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedInt("CurrentLevel", 0), 12);
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedString("Localization.LocaleCode", ""), "ar-SA");
  // Silence shows that the child's secret was found again: with a new one the entries would not
  // have opened.
  EXPECT_EQ(log.lines().size(), 0u);
}

}  // namespace
