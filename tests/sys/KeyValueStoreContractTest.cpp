// The rules every KeyValueStore keeps, run against the in-memory fake and the
// SQLite store alike, so code tested on the fake behaves the same on disk.

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "platform/MemoryStore.h"
#include "platform/SqliteStore.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// Only the two specialisations below have a body, so adding a store to StoreTypes also needs its
// own makeStore.
template <typename Store>
std::unique_ptr<KeyValueStore> makeStore();

template <>
std::unique_ptr<KeyValueStore> makeStore<MemoryStore>() {
  return std::make_unique<MemoryStore>();
}

template <>
std::unique_ptr<KeyValueStore> makeStore<SqliteStore>() {
  // The database goes into a temporary directory, as the tests count on starting from a store with
  // no keys.
  return std::make_unique<SqliteStore>(test::makeTempDir("store") + "/registry.sqlite");
}

// GoogleTest builds a new fixture object for each test, so each one gets its own store and nothing
// written by one test reaches the next. Tests work through the KeyValueStore interface and cannot
// depend on a concrete type.
template <typename Store>
class KeyValueStoreContract : public ::testing::Test {
 protected:
  std::unique_ptr<KeyValueStore> store = makeStore<Store>();
};

using StoreTypes = ::testing::Types<MemoryStore, SqliteStore>;
// Every TYPED_TEST below is instantiated once for each type in StoreTypes; inside them the fixture
// is a dependent base, which is why store is reached through this.
TYPED_TEST_SUITE(KeyValueStoreContract, StoreTypes);

TYPED_TEST(KeyValueStoreContract, StringsAndIntegersRoundTrip) {
  auto& s = *this->store;
  // The last text carries its length, 3, because a plain literal would end at the embedded zero
  // byte and the test would store just "a".
  const std::string texts[] = {"", "oui", "/home/u/Mes films/clip 100%.avi", "l'été \"x\"",
                               std::string("a\0b", 3)};
  for (const auto& text : texts) {
    ASSERT_TRUE(s.writeString(kVelmoraKey, "Text", text));
    EXPECT_EQ(s.readString(kVelmoraKey, "Text"), text);
  }
  // The two limits show that the whole int32_t range survives, sign included.
  for (int32_t number : {0, 1, -1, 10000, INT32_MAX, INT32_MIN}) {
    ASSERT_TRUE(s.writeInt("", "Number", number));
    EXPECT_EQ(s.readInt("", "Number"), number);
  }
}

TYPED_TEST(KeyValueStoreContract, NamesAndKeysIgnoreLetterCase) {
  auto& s = *this->store;
  ASSERT_TRUE(s.writeString("Software\\Freeware\\Velmora", "NumEtape", "1"));
  // Besides the letter case, the trailing backslash is ignored, so this names the same key as the
  // write above.
  EXPECT_EQ(s.readString("SOFTWARE\\freeware\\velmora\\", "numetape"), "1");
  ASSERT_TRUE(s.writeString(kVelmoraKey, "NUMETAPE", "5"));
  EXPECT_EQ(s.readString(kVelmoraKey, "NumEtape"), "5");
  // One value, shown with the spelling of its first write.
  EXPECT_EQ(s.valueNames(kVelmoraKey), std::vector<std::string>{"NumEtape"});
  EXPECT_TRUE(s.deleteValue(kVelmoraKey, "numEtape"));
  EXPECT_EQ(s.readString(kVelmoraKey, "NumEtape"), std::nullopt);
}

TYPED_TEST(KeyValueStoreContract, ReadOfTheOtherTypeGivesNothing) {
  auto& s = *this->store;
  ASSERT_TRUE(s.writeString("", "MencoderPos", "10000"));
  // No conversion takes place: a text made of digits is still not an integer.
  EXPECT_EQ(s.readInt("", "MencoderPos"), std::nullopt);
  EXPECT_EQ(s.readString("", "MencoderPos"), "10000");
  // A write of the other type replaces the value and its type.
  ASSERT_TRUE(s.writeInt("", "MencoderPos", 42));
  EXPECT_EQ(s.readString("", "MencoderPos"), std::nullopt);
  EXPECT_EQ(s.readInt("", "MencoderPos"), 42);
  EXPECT_EQ(s.readInt("", "Absent"), std::nullopt);
  EXPECT_EQ(s.readString("No\\Such\\Key", "Absent"), std::nullopt);
}

TYPED_TEST(KeyValueStoreContract, WritingWithoutCreationNeedsAnExistingKey) {
  auto& s = *this->store;
  // With create false a write to an absent key fails and must leave no key behind, which the next
  // check confirms.
  EXPECT_FALSE(s.writeString(kVelmoraKey, "Etat", "40", /*create=*/false));
  EXPECT_FALSE(s.keyExists(kVelmoraKey));
  EXPECT_FALSE(s.writeInt(kVelmoraKey, "N", 1, false));
  // The root always exists.
  EXPECT_TRUE(s.keyExists(""));
  EXPECT_TRUE(s.writeInt("", "MencoderSpeed", 25, false));

  ASSERT_TRUE(s.writeString(kVelmoraKey, "Etat", "40", /*create=*/true));
  // Creating a key creates its parents.
  EXPECT_TRUE(s.keyExists("Software"));
  EXPECT_TRUE(s.keyExists("Software\\Freeware"));
  EXPECT_TRUE(s.writeString(kVelmoraKey, "Etat", "92", false));
  EXPECT_EQ(s.readString(kVelmoraKey, "Etat"), "92");
}

TYPED_TEST(KeyValueStoreContract, DeletingValues) {
  auto& s = *this->store;
  EXPECT_FALSE(s.deleteValue(kVelmoraKey, "Stopper"));
  ASSERT_TRUE(s.writeString(kVelmoraKey, "Stopper", "oui"));
  ASSERT_TRUE(s.writeString(kVelmoraKey, "Etat", "40"));
  // The result tells whether there was a value to delete: true the first time, false when the same
  // call is repeated.
  EXPECT_TRUE(s.deleteValue(kVelmoraKey, "Stopper"));
  EXPECT_FALSE(s.deleteValue(kVelmoraKey, "Stopper"));
  EXPECT_EQ(s.valueNames(kVelmoraKey), std::vector<std::string>{"Etat"});
  EXPECT_TRUE(s.keyExists(kVelmoraKey));  // an emptied key stays
}

TYPED_TEST(KeyValueStoreContract, DeletingAKeyTakesEverythingBelowIt) {
  auto& s = *this->store;
  ASSERT_TRUE(s.writeString(kVelmoraKey, "Langue", "fr"));
  // Writing two levels down also creates Sub, so the deletion has a nested key to take away as
  // well as a value.
  ASSERT_TRUE(s.writeInt(kVelmoraKey + "\\Sub\\Deeper", "N", 3));
  ASSERT_TRUE(s.writeString("Software\\Freeware\\Velmora2", "Other", "kept"));
  ASSERT_TRUE(s.writeString("Software\\Freeware", "Beside", "kept"));
  ASSERT_TRUE(s.writeInt("", "MencoderPos", 7));

  // The key is spelled in another letter case on purpose: the removal of subkeys has to ignore
  // case just as lookups do.
  EXPECT_TRUE(s.deleteKey("software\\FREEWARE\\velmora"));
  EXPECT_FALSE(s.keyExists(kVelmoraKey));
  EXPECT_FALSE(s.keyExists(kVelmoraKey + "\\Sub"));
  EXPECT_FALSE(s.keyExists(kVelmoraKey + "\\Sub\\Deeper"));
  EXPECT_EQ(s.readString(kVelmoraKey, "Langue"), std::nullopt);
  EXPECT_EQ(s.readInt(kVelmoraKey + "\\Sub\\Deeper", "N"), std::nullopt);
  // A key that merely starts with the same letters is not below it.
  EXPECT_EQ(s.readString("Software\\Freeware\\Velmora2", "Other"), "kept");
  EXPECT_EQ(s.readString("Software\\Freeware", "Beside"), "kept");
  EXPECT_EQ(s.readInt("", "MencoderPos"), 7);
  EXPECT_FALSE(s.deleteKey(kVelmoraKey));
}

// The root is the exception among keys: deleting it removes all values and subkeys, yet it still
// exists afterwards.
TYPED_TEST(KeyValueStoreContract, DeletingTheRootEmptiesIt) {
  auto& s = *this->store;
  ASSERT_TRUE(s.writeString(kVelmoraKey, "Langue", "fr"));
  ASSERT_TRUE(s.writeInt("", "MencoderPos", 7));
  EXPECT_TRUE(s.deleteKey(""));
  EXPECT_TRUE(s.keyExists(""));
  EXPECT_FALSE(s.keyExists("Software"));
  EXPECT_EQ(s.readInt("", "MencoderPos"), std::nullopt);
  EXPECT_TRUE(s.valueNames("").empty());
}

TYPED_TEST(KeyValueStoreContract, ValueNamesAreListedInNameOrder) {
  auto& s = *this->store;
  // The mixed case matters: order ignores case, giving etat, NumEtape, Stopper, whereas plain byte
  // order would put the lowercase etat last.
  for (const char* name : {"Stopper", "etat", "NumEtape"})
    ASSERT_TRUE(s.writeString("K", name, "x"));
  // A value in a subkey must not show up in its parent's list.
  ASSERT_TRUE(s.writeString("K\\Sub", "Hidden", "x"));
  EXPECT_EQ(s.valueNames("k"), (std::vector<std::string>{"etat", "NumEtape", "Stopper"}));
  EXPECT_TRUE(s.valueNames("Missing").empty());
}

}  // namespace
}  // namespace velmora
