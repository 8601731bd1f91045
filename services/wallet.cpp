#include "services/wallet.h"

#include <cassert>

#include "platform/store/preference_store.h"
#include "services/preference_keys.h"

namespace tg {

Wallet Wallet::coins(PreferenceStore& store) { return Wallet(store, keys::kCoins); }

Wallet Wallet::points(PreferenceStore& store) { return Wallet(store, keys::kPoints); }

int32_t Wallet::balance() const { return store_->getInt(key_); }

int32_t Wallet::add(int32_t amount) {
  assert(amount >= 0);
  return change(amount);
}

bool Wallet::spend(int32_t price) {
  assert(price >= 0);
  // A balance below the price (a stored negative one too) buys nothing.
  return store_->spendInt(key_, price);
}

// One atomic update in the store, so another copy of the game or an ad thread changing the
// same balance between a read and a write cannot undo it.
int32_t Wallet::change(int32_t delta) { return store_->addInt(key_, delta); }

}  // namespace tg
