/*
 * Checks a typed variable that keeps its value as Base64 of its text form, and a stored variant
 * bound to a preference key. The stored variant reads its key when it is constructed and writes
 * when its value is set. Later tests therefore build a second variable on the same key to see what
 * really reached the store.
 */
#include "game/persistence/Variable.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/persistence/PrefsFixture.h"

using persistence_testing::PrefsTest;

namespace {

TEST(Variable, HoldsOnlyTheEncodedText) {
  Variable<int> v(120);
  EXPECT_EQ(v.encoded(), engine::crypto::Base64Encode("120"));
  EXPECT_EQ(v.value(), 120);
  v.setValue(-5);
  EXPECT_EQ(v.encoded(), engine::crypto::Base64Encode("-5"));
  EXPECT_EQ(v.value(), -5);
  EXPECT_EQ(v.ToString(), "-5");
  EXPECT_EQ(v.Type(), typeid(int));
  EXPECT_EQ(std::any_cast<int>(v.GetValue()), -5);
  // The untyped setter takes either the variable's own type or a string, which is parsed: "17"
  // becomes 17.
  v.SetValue(std::any(42));
  EXPECT_EQ(v.value(), 42);
  v.SetValue(std::any(std::string("17")));
  EXPECT_EQ(v.value(), 17);
  v.Reset();
  EXPECT_EQ(v.value(), 0);
  EXPECT_EQ(Variable<int>().value(), 0);
}

TEST(Variable, OtherTypesRoundTrip) {
  EXPECT_FLOAT_EQ(Variable<float>(2.5f).value(), 2.5f);
  EXPECT_EQ(Variable<bool>(true).value(), true);
  EXPECT_EQ(Variable<std::string>("a b").value(), "a b");
  // 1LL << 40 does not fit in 32 bits, so a conversion through int would lose it.
  EXPECT_EQ(Variable<int64_t>(1LL << 40).value(), 1LL << 40);
}

// The inner scope ends the first variable's life, so the 19 read afterwards can come only from the
// store.
TEST_F(PrefsTest, StorageVariableWritesOnlyOnChange) {
  {
    StorageVariable<int> oil("RES.OIL_STORAGE_KEY", 20);
    EXPECT_EQ(oil.value(), 20);
    EXPECT_FALSE(PlayerPrefsManager::HasEncryptedKey("RES.OIL_STORAGE_KEY"));
    oil.setValue(19);
    // The store holds the variable's encoded text, encrypted once more.
    EXPECT_EQ(Raw("RES.OIL_STORAGE_KEY"), engine::crypto::Base64Encode("19"));
    EXPECT_TRUE(PlayerPrefsManager::markModified());
  }
  StorageVariable<int> again("RES.OIL_STORAGE_KEY", 20);
  EXPECT_EQ(again.value(), 19);
  again.Reset();  // to 0, not to the default given at construction
  // A stored 0 counts as a value, so the default of 20 must not replace it.
  EXPECT_EQ(StorageVariable<int>("RES.OIL_STORAGE_KEY", 20).value(), 0);
  again.SetValue(std::any(-5));
  EXPECT_EQ(StorageVariable<int>("RES.OIL_STORAGE_KEY", 20).value(), -5);
}

TEST_F(PrefsTest, TwoVariablesOnOneKeySeeWritesOnlyWhenMadeAfterThem) {
  StorageVariable<int> a("k", 1);
  StorageVariable<int> b("k", 1);
  a.setValue(5);
  // b read its value when it was built and is not told of a's write; the temporary below is built
  // after the write and sees 5.
  EXPECT_EQ(b.value(), 1);
  EXPECT_EQ(StorageVariable<int>("k", 1).value(), 5);
}

TEST_F(PrefsTest, AnUndecodableStoredTextFallsBackToTheConstructionDefault) {
  // "%%%" is not Base64 at all, while "12x" decodes well but is not a whole number because of the
  // trailing letter.
  for (const std::string& stored : {std::string("%%%"), engine::crypto::Base64Encode("12x"), std::string("")}) {
    SCOPED_TRACE(stored);
    PlayerPrefsManager::SetEncryptedString("PROP.SHEILD_STORAGE_KEY", stored);
    engine::LogCapture log;
    StorageVariable<int> v("PROP.SHEILD_STORAGE_KEY", 3);
    EXPECT_EQ(v.value(), 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(log.lines()[0].text.find("SHEILD"), std::string::npos);
    // The fallback is a working value: 3 - 1 = 2 overwrites the bad text, and the next variable
    // reads 2.
    v.setValue(v.value() - 1);
    EXPECT_EQ(StorageVariable<int>("PROP.SHEILD_STORAGE_KEY", 3).value(), 2);
  }
}

}  // namespace
