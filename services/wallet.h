#pragma once
// A player's balance in the preference store: the tower game's coins ("COINS") and the path
// game's points ("POINTS"). Every amount either game adds or spends goes through a Wallet,
// so a balance stays inside the 32-bit range however large it grows: a sum past the top
// stops there instead of wrapping round to a negative balance.
//
// Game thread only (the ad services never change a balance: they write the reward status,
// and the games pay from their own frames).
#include <cstdint>
#include <limits>
#include <string_view>

namespace tg {

class PreferenceStore;

// a + b, held inside the 32-bit range.
constexpr int32_t saturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = int64_t(a) + int64_t(b);
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(sum);
}

class Wallet {
 public:
  static Wallet coins(PreferenceStore& store);   // the tower game's "COINS"
  static Wallet points(PreferenceStore& store);  // the path game's "POINTS"

  int32_t balance() const;
  // Adds `amount` (not negative); the balance stops at the top of the range. Returns the
  // new balance.
  int32_t add(int32_t amount);
  // Takes `price` (not negative) when the balance covers it; otherwise changes nothing and
  // says so. The check and the subtraction are one update of the store, so two copies of the
  // game buying from one balance at once cannot both be granted it.
  bool spend(int32_t price);

 private:
  Wallet(PreferenceStore& store, std::string_view key) : store_(&store), key_(key) {}
  // The one place a balance is written: a saturating read-modify-write of the key.
  int32_t change(int32_t delta);

  PreferenceStore* store_;
  std::string_view key_;  // one of the key constants, which live for the whole program
};

}  // namespace tg
