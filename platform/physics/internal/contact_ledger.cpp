/*
 * Turns the touching pairs of successive updates into begin and end calls on the behaviours of
 * both objects. The map of open pairs is the only state: a pair enters it when first seen touching
 * and leaves it when it drops out of both lists or when one of its serials is closed. Each change
 * edits the map completely before the first handler runs, so handlers see the new state and cannot
 * disturb the iteration.
 */
#include "platform/physics/internal/contact_ledger.h"

#include <algorithm>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace tg::physics_detail {

namespace {

// Behaviours are collected first: a handler may add components to its object.
template <class F>
void toBehaviours(GameObject* o, F&& fn) {
  if (!o) return;
  for (Behaviour* b : o->getAll<Behaviour>()) fn(*b);
}

}  // namespace

// Objects leave only at the end of the frame, so both stay valid through a report.
void ContactLedger::reportBegin(const Pair& p) {
  GameObject* a = p.a.get();
  GameObject* b = p.b.get();
  if (!a || !b) return;
  toBehaviours(a, [&](Behaviour& h) { h.onContactBegin(*b); });
  toBehaviours(b, [&](Behaviour& h) { h.onContactBegin(*a); });
}

void ContactLedger::reportEnd(const Pair& p) {
  GameObject* a = p.a.get();
  GameObject* b = p.b.get();
  if (!a || !b) return;
  toBehaviours(a, [&](Behaviour& h) { h.onContactEnd(*b); });
  toBehaviours(b, [&](Behaviour& h) { h.onContactEnd(*a); });
}

void ContactLedger::update(const std::vector<uint64_t>& touching, const std::vector<uint64_t>& kept,
                           Resolve resolve, void* context) {
  std::vector<Pair> ended;
  for (auto it = open_.begin(); it != open_.end();) {
    // A pair only in `kept` stays open but is never opened by it. Unsorted lists would break these
    // searches.
    if (!std::binary_search(kept.begin(), kept.end(), it->first) &&
        !std::binary_search(touching.begin(), touching.end(), it->first)) {
      ended.push_back(it->second);
      it = open_.erase(it);
    } else {
      ++it;
    }
  }
  std::vector<Pair> begun;
  for (uint64_t key : touching) {
    if (open_.count(key)) continue;
    Pair p;
    // Key 0x0000000300000007 gives serials 3 and 7.
    p.serialA = uint32_t(key >> 32);
    p.serialB = uint32_t(key & 0xffffffffu);
    p.a = resolve(context, p.serialA);
    p.b = resolve(context, p.serialB);
    // Left unopened, so it is tried again at the next update that still lists it.
    if (!p.a.get() || !p.b.get()) continue;
    open_.emplace(key, p);
    begun.push_back(p);
  }
  for (const Pair& p : ended) reportEnd(p);
  for (const Pair& p : begun) reportBegin(p);
}

// Pairs are erased here, so a later update has no second end to report for them.
void ContactLedger::closeAllOf(uint32_t serial) {
  std::vector<Pair> ended;
  for (auto it = open_.begin(); it != open_.end();) {
    if (it->second.serialA == serial || it->second.serialB == serial) {
      ended.push_back(it->second);
      it = open_.erase(it);
    } else {
      ++it;
    }
  }
  for (const Pair& p : ended) reportEnd(p);
}

// A serial may be in either half of a key, so the whole map is scanned.
int ContactLedger::openCountOf(uint32_t serial) const {
  int n = 0;
  for (const auto& [key, p] : open_)
    if (p.serialA == serial || p.serialB == serial) ++n;
  return n;
}

}  // namespace tg::physics_detail
