// Behaviour every preference store must share, run against every store (the browser's over a
// storage area in memory).
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/store/local_storage_preference_store.h"
#include "platform/store/memory_preference_store.h"
#include "platform/store/sqlite_preference_store.h"
#include "platform/store/write_behind_store.h"
#include "tests/platform/store_temp_directory.h"

namespace tg {
namespace {

// One row per store under test. make gets the test's own directory, which the kinds that live in
// memory ignore, and a null result makes SetUp fail the test.
struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<PreferenceStore>(const std::filesystem::path&)> make;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const StoreKind& value, std::ostream* out) { *out << value.name; }

// Text entries in memory, as a page's localStorage holds them.
class MemoryStorageArea final : public StorageArea {
 public:
  std::optional<std::string> read(std::string_view key) const override {
    auto it = entries_.find(key);
    return it == entries_.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  // Reports success every time, so the contract tests never meet a refused write through this
  // area.
  bool write(std::string_view key, std::string_view value) override {
    entries_.insert_or_assign(std::string(key), std::string(value));
    return true;
  }

 private:
  // The transparent std::less<> lets find() take a string_view without building a std::string for
  // it.
  std::map<std::string, std::string, std::less<>> entries_;
};

const StoreKind kKinds[] = {
    {"Memory", [](const std::filesystem::path&) -> std::unique_ptr<PreferenceStore> {
       return std::make_unique<MemoryPreferenceStore>();
     }},
    {"Sqlite", [](const std::filesystem::path& dir) -> std::unique_ptr<PreferenceStore> {
       StoreSettings settings;
       settings.directory = dir;
       auto opened = SqlitePreferenceStore::open(settings);
       // The open result is not checked here: a null store goes on to SetUp, which stops the test.
       return std::move(opened.store);
     }},
    // The program's store: the disk behind a layer that keeps what the disk refuses.
    {"WriteBehind", [](const std::filesystem::path& dir) -> std::unique_ptr<PreferenceStore> {
       StoreSettings settings;
       settings.directory = dir;
       auto opened = SqlitePreferenceStore::open(settings);
       // Checked before wrapping, because a WriteBehindStore around a null store would itself be
       // non-null and get past the check in SetUp.
       if (!opened.store) return nullptr;
       return std::make_unique<WriteBehindStore>(std::move(opened.store));
     }},
    {"LocalStorage", [](const std::filesystem::path&) -> std::unique_ptr<PreferenceStore> {
       return std::make_unique<LocalStoragePreferenceStore>(std::make_unique<MemoryStorageArea>());
     }},
};

class StoreContract : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    store_ = GetParam().make(dir_.path());
    // A fatal failure in SetUp keeps the test body from running, so the tests use store_ without
    // checking it.
    ASSERT_NE(store_, nullptr);
  }
  // Each test gets a new fixture and with it a new directory, so no key carries over from another
  // test. Being declared first, it outlives store_.
  testing::TempDirectory dir_;
  std::unique_ptr<PreferenceStore> store_;
};

TEST_P(StoreContract, AbsentKeysReadAsZeroAndEmpty) {
  EXPECT_FALSE(store_->hasKey("COINS"));
  EXPECT_EQ(store_->getInt("COINS"), 0);
  EXPECT_EQ(store_->getString("INSTALLDATE"), "");
  EXPECT_FALSE(store_->hasKey("COINS")) << "reading must not create the key";
}

TEST_P(StoreContract, IntegerAndStringKeysKeepTheirType) {
  store_->setInt("POINTS", 740);
  store_->setString("PREVAD", "7");
  EXPECT_TRUE(store_->hasKey("POINTS"));
  EXPECT_EQ(store_->getInt("POINTS"), 740);
  EXPECT_EQ(store_->getString("POINTS"), "") << "an integer is not a string";
  EXPECT_EQ(store_->getString("PREVAD"), "7");
  EXPECT_EQ(store_->getInt("PREVAD"), 7) << "a number kept as text reads as that number";

  store_->setString("POINTS", "now text");  // the last write decides the type
  EXPECT_EQ(store_->getInt("POINTS"), 0);
  EXPECT_EQ(store_->getString("POINTS"), "now text");
  // The change of type in the other direction: the integer replaces the text, so the text reads as
  // empty afterwards.
  store_->setInt("PREVAD", -1);
  EXPECT_EQ(store_->getInt("PREVAD"), -1);
  EXPECT_EQ(store_->getString("PREVAD"), "");
}

TEST_P(StoreContract, WholeIntegerRangeAndEmptyStringsAreKept) {
  // All five values go to the same key, so each round also checks that the new value replaces the
  // previous one.
  for (int32_t value : {INT32_MIN, -1, 0, 1, INT32_MAX}) {
    store_->setInt("COINS", value);
    EXPECT_EQ(store_->getInt("COINS"), value);
  }
  store_->setString("EMPTY", std::string_view());  // null data pointer, size 0
  EXPECT_TRUE(store_->hasKey("EMPTY"));
  EXPECT_EQ(store_->getString("EMPTY"), "");
}

TEST_P(StoreContract, KeysAndValuesAreStoredLiterally) {
  store_->setInt("COINS", 42);
  // Each text serves as a key and, with a mark added, as a value. The last one needs its length of
  // 10 spelled out, because building it from a plain char pointer would stop at the zero byte and
  // leave "nul".
  const std::string texts[] = {
      "it's",
      "\"quoted\"",
      "x'; DROP TABLE preferences; --",
      "Robert'); DELETE FROM preferences WHERE ('1'='1",
      "semi;colon",
      "%_ like wildcards",
      "",
      "spaces and\ttabs\nnewline",
      "\xc3\xbc\xe2\x82\xac unicode",
      std::string("nul\0inside", 10),
  };
  // Everything is written before anything is read back, so two keys that the store confused would
  // show up as a wrong value. The added "!" also gives the empty key a value that is not empty.
  for (const auto& text : texts) {
    store_->setString(text, text + "!");
  }
  for (const auto& text : texts) {
    EXPECT_TRUE(store_->hasKey(text)) << text;
    EXPECT_EQ(store_->getString(text), text + "!") << text;
  }
  EXPECT_FALSE(store_->hasKey("nul")) << "a key must not be cut at a zero byte";
  EXPECT_FALSE(store_->hasKey("IT'S")) << "keys are case-sensitive";
  EXPECT_EQ(store_->getInt("COINS"), 42) << "no key text may run as a statement";
}

TEST_P(StoreContract, SkinKeysAreDistinctFromTheSelectedSkin) {
  store_->setInt("SKIN", 3);
  store_->setInt("SKIN0", 1);
  // Both are read only after both are written, so a store that mixed up the two keys would return
  // the same number twice.
  EXPECT_EQ(store_->getInt("SKIN"), 3);
  EXPECT_EQ(store_->getInt("SKIN0"), 1);
  EXPECT_FALSE(store_->hasKey("SKIN1"));
  EXPECT_FALSE(store_->hasKey("skin0"));
}

TEST_P(StoreContract, AdditionsCountFromWhatIsStoredAndStopAtTheEndsOfTheRange) {
  EXPECT_EQ(store_->addInt("POINTS", 45), 45) << "an absent balance counts from 0";
  EXPECT_EQ(store_->addInt("POINTS", 55), 100);
  EXPECT_EQ(store_->addInt("POINTS", -300), -200) << "a balance is a plain signed number";
  EXPECT_EQ(store_->getInt("POINTS"), -200);
  // INT32_MAX - 5 + 8 would pass the end by 3, so the sum stops at INT32_MAX. The second addition
  // starts at the limit and must stay there.
  store_->setInt("COINS", INT32_MAX - 5);
  EXPECT_EQ(store_->addInt("COINS", 8), INT32_MAX);
  EXPECT_EQ(store_->addInt("COINS", 8), INT32_MAX);
  // The same at the lower end: INT32_MIN + 5 - 8 would fall 3 below the range.
  store_->setInt("COINS", INT32_MIN + 5);
  EXPECT_EQ(store_->addInt("COINS", -8), INT32_MIN);
  store_->setString("PREVAD", "12");
  EXPECT_EQ(store_->addInt("PREVAD", 1), 13) << "a number kept as text counts as that number";
  EXPECT_EQ(store_->getString("PREVAD"), "") << "and the sum is an integer";
}

TEST_P(StoreContract, RaisesNeverTakeTheValueBack) {
  EXPECT_EQ(store_->raiseIntTo("LVL", 3), 3) << "absent: raised from 0";
  EXPECT_EQ(store_->raiseIntTo("LVL", 2), 3);
  EXPECT_EQ(store_->raiseIntTo("LVL", 23), 23);
  EXPECT_EQ(store_->getInt("LVL"), 23);
  // setInt may lower a value where raiseIntTo may not. From -5, a raise to -7 changes nothing
  // because -7 is the smaller number, so the comparison has to be signed.
  store_->setInt("LVL", -5);
  EXPECT_EQ(store_->raiseIntTo("LVL", -7), -5);
  EXPECT_EQ(store_->raiseIntTo("LVL", INT32_MAX), INT32_MAX);
}

TEST_P(StoreContract, FirstStartValuesGoOnlyWhereNothingIs) {
  store_->setIntIfAbsent("SOUND_ON", 1);
  EXPECT_EQ(store_->getInt("SOUND_ON"), 1);
  // A stored 0 reads the same as an absent key, so this separates a store that tests for presence
  // from one that tests for a value other than zero.
  store_->setInt("SOUND_ON", 0);
  store_->setIntIfAbsent("SOUND_ON", 1);
  EXPECT_EQ(store_->getInt("SOUND_ON"), 0) << "a key that exists is never changed";
  store_->setString("SKIN", "blue");
  store_->setIntIfAbsent("SKIN", 0);
  EXPECT_EQ(store_->getString("SKIN"), "blue") << "whatever its value";
  store_->setStringIfAbsent("INSTALLDATE", "03/10/2024 12:00:00");
  store_->setStringIfAbsent("INSTALLDATE", "04/10/2024 12:00:00");
  EXPECT_EQ(store_->getString("INSTALLDATE"), "03/10/2024 12:00:00");
  // Presence counts whatever the type: an integer under the key also keeps a first-start text out.
  store_->setInt("PREVAD", 5);
  store_->setStringIfAbsent("PREVAD", "03/10/2024 12:00:00");
  EXPECT_EQ(store_->getInt("PREVAD"), 5);
  EXPECT_EQ(store_->getString("PREVAD"), "");
}

TEST_P(StoreContract, SpendingTakesThePriceOnlyFromABalanceThatCoversIt) {
  struct Purchase {
    const char* what;
    std::optional<int32_t> balance;  // nothing: the key absent
    int32_t price;
    bool taken;
    int32_t after;
  };
  // A purchase goes through when the balance is at least the price. 500 - 500 leaves 0, while 499
  // against 500 is declined and stays 499. An absent key counts as 0, which covers a price of 0
  // but not 300, and -20 does not cover even a price of 0.
  const Purchase purchases[] = {
      {"more than the price", 750, 300, true, 450},
      {"exactly the price", 500, 500, true, 0},
      {"one short", 499, 500, false, 499},
      {"nothing stored", std::nullopt, 300, false, 0},
      {"a free one from nothing", std::nullopt, 0, true, 0},
      {"a negative balance", -20, 0, false, -20},
      {"the top of the range", INT32_MAX, 1500, true, INT32_MAX - 1500},
  };
  for (const Purchase& p : purchases) {
    SCOPED_TRACE(p.what);
    // A key of its own for each row keeps the balances apart and makes the rows without a balance
    // start from a key that is really absent.
    const std::string key = std::string("POINTS_") + p.what;
    if (p.balance) store_->setInt(key, *p.balance);
    EXPECT_EQ(store_->spendInt(key, p.price), p.taken);
    EXPECT_EQ(store_->getInt(key), p.after);
  }
  // 600 - 500 leaves 100, which is then too little for the same price again.
  store_->setString("COINS", "600");
  EXPECT_TRUE(store_->spendInt("COINS", 500)) << "a number kept as text counts as that number";
  EXPECT_EQ(store_->getInt("COINS"), 100);
  EXPECT_FALSE(store_->spendInt("COINS", 500)) << "the rest does not cover a second one";
  EXPECT_EQ(store_->getInt("COINS"), 100);
  store_->setString("SKIN", "blue");
  EXPECT_FALSE(store_->spendInt("SKIN", 300)) << "a word counts as 0";
  EXPECT_EQ(store_->getString("SKIN"), "blue") << "and a declined purchase leaves it";
}

// The lambda's result becomes part of the test name, and GoogleTest accepts only letters, digits
// and underscores there. A new row in kKinds runs through every StoreContract test.
INSTANTIATE_TEST_SUITE_P(EveryStore, StoreContract, ::testing::ValuesIn(kKinds),
                         [](const auto& each) { return std::string(each.param.name); });

TEST(MemoryPreferenceStoreKeys, ListsEveryKeyOnceSorted) {
  MemoryPreferenceStore store;
  // Inserted against alphabetical order and written twice, so the expected list shows both the
  // sorting and the single entry per key.
  store.setInt("SOUND_ON", 1);
  store.setString("INSTALLDATE", "x");
  store.setInt("SOUND_ON", 0);
  EXPECT_EQ(store.keys(), (std::vector<std::string>{"INSTALLDATE", "SOUND_ON"}));
}

}  // namespace
}  // namespace tg
