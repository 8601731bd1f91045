// The wallet every coin and point change goes through: sums stop at the top of the 32-bit
// range, spending needs the whole price and is one update of a store another copy of the
// game may share, and the tower's coins and the path's points are separate balances.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "platform/store/memory_preference_store.h"
#include "services/preference_keys.h"
#include "services/wallet.h"

namespace tg::testing {
namespace {

constexpr int32_t kTop = std::numeric_limits<int32_t>::max();

// One sum: the balance stored beforehand, the amount added and the balance expected afterwards.
struct AddCase {
  const char* name;
  int32_t balance;
  int32_t amount;
  int32_t after;
};
// GoogleTest finds this overload by argument lookup and prints the case name instead of the bytes
// of the struct.
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }
class WalletAdd : public ::testing::TestWithParam<AddCase> {};

TEST_P(WalletAdd, StopsAtTheTopInsteadOfWrapping) {
  const AddCase& c = GetParam();
  MemoryPreferenceStore store;
  store.setInt(keys::kCoins, c.balance);
  // Both keys start from the same balance, so the points wallet can be held to the same expected
  // result as the coins wallet.
  store.setInt(keys::kPoints, c.balance);
  Wallet coins = Wallet::coins(store);
  EXPECT_EQ(coins.add(c.amount), c.after);
  // The return value and the stored value are checked apart, since a wallet could report the
  // stopped sum and still store another.
  EXPECT_EQ(store.getInt(keys::kCoins), c.after);
  EXPECT_EQ(Wallet::points(store).add(c.amount), c.after) << "points keep to the same range";
}

// The top is 2147483647. 2147483600 + 75 would be 2147483675, which is 28 too many, so the sum
// stops at the top; kTop - 2 plus 2 lands on it exactly. A negative balance is added to as it
// stands: -5 + 2 gives -3.
INSTANTIATE_TEST_SUITE_P(Sums, WalletAdd,
                         ::testing::Values(AddCase{"Ordinary", 10, 2, 12}, AddCase{"Nothing", 40, 0, 40},
                                           AddCase{"UpToTheTop", kTop - 2, 2, kTop},
                                           AddCase{"FloorCoinsNearTheTop", 2147483600, 75, kTop},
                                           AddCase{"AtTheTop", kTop, 8, kTop}, AddCase{"LargestOnTop", kTop, kTop, kTop},
                                           AddCase{"StoredNegative", -5, 2, -3}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Wallet, SpendingTakesTheWholePriceOrNothing) {
  MemoryPreferenceStore store;
  store.setInt(keys::kCoins, 499);
  EXPECT_FALSE(Wallet::coins(store).spend(500));
  EXPECT_EQ(store.getInt(keys::kCoins), 499);
  // A balance equal to the price is enough and leaves exactly 0.
  store.setInt(keys::kCoins, 500);
  EXPECT_TRUE(Wallet::coins(store).spend(500));
  EXPECT_EQ(store.getInt(keys::kCoins), 0);
  store.setInt(keys::kCoins, -20);  // a balance an older build wrapped round
  EXPECT_FALSE(Wallet::coins(store).spend(1)) << "a negative balance buys nothing";
  EXPECT_EQ(store.getInt(keys::kCoins), -20);
}

// A store shared with another copy of the game: right after each call this copy makes, the
// other copy buys the same thing once, from the same balance.
class SharedWithAnotherCopy final : public PreferenceStore {
 public:
  // Keeps a reference to the disk store, which must outlive this object. The callback is run after
  // the first call made through this store.
  SharedWithAnotherCopy(PreferenceStore& disk, std::function<void()> otherBuys)
      : disk_(disk), otherBuys_(std::move(otherBuys)) {}
  bool hasKey(std::string_view key) const override { return after(disk_.hasKey(key)); }
  // Reads set off the other purchase too. A spend made of a read followed by a write would
  // therefore have the other copy buying in between.
  int32_t getInt(std::string_view key) const override { return after(disk_.getInt(key)); }
  void setInt(std::string_view key, int32_t value) override {
    disk_.setInt(key, value);
    // Setters have no result to pass on; the 0 is a dummy that is thrown away.
    after(0);
  }
  std::string getString(std::string_view key) const override { return after(disk_.getString(key)); }
  void setString(std::string_view key, std::string_view value) override {
    disk_.setString(key, value);
    after(0);
  }
  int32_t addInt(std::string_view key, int32_t delta) override { return after(disk_.addInt(key, delta)); }
  int32_t raiseIntTo(std::string_view key, int32_t value) override { return after(disk_.raiseIntTo(key, value)); }
  bool spendInt(std::string_view key, int32_t price) override { return after(disk_.spendInt(key, price)); }
  void setIntIfAbsent(std::string_view key, int32_t value) override {
    disk_.setIntIfAbsent(key, value);
    after(0);
  }
  void setStringIfAbsent(std::string_view key, std::string_view value) override {
    disk_.setStringIfAbsent(key, value);
    after(0);
  }

 private:
  template <typename T>
  T after(T result) const {
    // The callback is emptied before it is called, so it runs once even if it were to come back
    // here. The result was computed earlier, so the caller sees the state from before the other
    // purchase. The member is mutable because const reads come through here as well.
    if (otherBuys_) std::exchange(otherBuys_, nullptr)();
    return result;
  }
  PreferenceStore& disk_;
  mutable std::function<void()> otherBuys_;
};

// The wallet member is the factory that picks coins or points, and key names the same balance for
// direct access to the disk.
struct SharedPurchase {
  const char* name;
  Wallet (*wallet)(PreferenceStore&);
  std::string_view key;
  int32_t price;
};
void PrintTo(const SharedPurchase& c, std::ostream* os) { *os << c.name; }
class WalletShared : public ::testing::TestWithParam<SharedPurchase> {};

TEST_P(WalletShared, TwoCopiesBuyingWithTheLastPointsGetOneThingBetweenThem) {
  const SharedPurchase& c = GetParam();
  MemoryPreferenceStore disk;
  // One and a half times the price: 750 for a price of 500 pays for one purchase and leaves 250,
  // too little for a second.
  disk.setInt(c.key, c.price + c.price / 2);
  bool otherGranted = false;
  // The other copy goes straight to the disk, so its own calls do not pass through the wrapper.
  SharedWithAnotherCopy store(disk, [&] { otherGranted = c.wallet(disk).spend(c.price); });
  const bool granted = c.wallet(store).spend(c.price);
  // The balance alone would not show a double purchase. If this copy read 750, the other bought
  // and left 250, and this copy then wrote 750 - 500, the disk would hold the expected 250
  // although both were granted.
  EXPECT_NE(granted, otherGranted) << "exactly one of the two copies buys";
  EXPECT_EQ(disk.getInt(c.key), c.price / 2) << "the balance pays for one purchase and never goes below 0";
}

INSTANTIATE_TEST_SUITE_P(Shops, WalletShared,
                         ::testing::Values(SharedPurchase{"TowerDesign", &Wallet::coins, keys::kCoins, 500},
                                           SharedPurchase{"PathSkin", &Wallet::points, keys::kPoints, 300},
                                           SharedPurchase{"DearestPathSkin", &Wallet::points, keys::kPoints, 1500}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Wallet, CoinsAndPointsAreSeparateBalances) {
  MemoryPreferenceStore store;
  Wallet::coins(store).add(30);
  Wallet::points(store).add(7);
  EXPECT_EQ(Wallet::coins(store).balance(), 30);
  EXPECT_EQ(Wallet::points(store).balance(), 7);
  // Spending the last of the points must leave the 30 coins untouched.
  EXPECT_TRUE(Wallet::points(store).spend(7));
  EXPECT_EQ(store.getInt(keys::kCoins), 30);
  EXPECT_EQ(store.getInt(keys::kPoints), 0);
}

}  // namespace
}  // namespace tg::testing
