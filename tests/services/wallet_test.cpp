// The wallet every coin and point change goes through: sums stop at the top of the 32-bit
// range, spending needs the whole price, and the tower's coins and the path's points are
// separate balances of the store.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/store/memory_preference_store.h"
#include "services/preference_keys.h"
#include "services/wallet.h"

namespace tg::testing {
namespace {

constexpr int32_t kTop = std::numeric_limits<int32_t>::max();

struct AddCase {
  const char* name;
  int32_t balance;
  int32_t amount;
  int32_t after;
};
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }
class WalletAdd : public ::testing::TestWithParam<AddCase> {};

TEST_P(WalletAdd, StopsAtTheTopInsteadOfWrapping) {
  const AddCase& c = GetParam();
  MemoryPreferenceStore store;
  store.setInt(keys::kCoins, c.balance);
  store.setInt(keys::kPoints, c.balance);
  Wallet coins = Wallet::coins(store);
  EXPECT_EQ(coins.add(c.amount), c.after);
  EXPECT_EQ(store.getInt(keys::kCoins), c.after);
  EXPECT_EQ(Wallet::points(store).add(c.amount), c.after) << "points keep to the same range";
}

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
  store.setInt(keys::kCoins, 500);
  EXPECT_TRUE(Wallet::coins(store).spend(500));
  EXPECT_EQ(store.getInt(keys::kCoins), 0);
  store.setInt(keys::kCoins, -20);  // a balance an older build wrapped round
  EXPECT_FALSE(Wallet::coins(store).spend(1)) << "a negative balance buys nothing";
  EXPECT_EQ(store.getInt(keys::kCoins), -20);
}

TEST(Wallet, CoinsAndPointsAreSeparateBalances) {
  MemoryPreferenceStore store;
  Wallet::coins(store).add(30);
  Wallet::points(store).add(7);
  EXPECT_EQ(Wallet::coins(store).balance(), 30);
  EXPECT_EQ(Wallet::points(store).balance(), 7);
  EXPECT_TRUE(Wallet::points(store).spend(7));
  EXPECT_EQ(store.getInt(keys::kCoins), 30);
  EXPECT_EQ(store.getInt(keys::kPoints), 0);
}

}  // namespace
}  // namespace tg::testing
