#pragma once
// The path game's small rules of arithmetic: the playable level, level points and skin
// prices. Points are paid and spent through the shared wallet (services/wallet.h).
#include <cstdint>

#include "services/wallet.h"

namespace tg {

// Levels are 1 and up: a stored level below 1 (a store edited by hand) plays as level 1.
constexpr int32_t playableLevel(int32_t storedLevel) { return storedLevel < 1 ? 1 : storedLevel; }

// Half the path cells (start cell included), half the level, plus 30; never below 30 and
// never past the 32-bit range, whatever the store held.
constexpr int32_t levelPoints(int32_t pathCells, int32_t level) {
  return saturatingAdd(saturatingAdd(pathCells < 0 ? 0 : pathCells / 2, playableLevel(level) / 2), 30);
}

// One price a skin, by its number, whichever control buys it.
constexpr int32_t skinPrice(int32_t index) {
  if (index <= 5) return 300;
  if (index <= 8) return 600;
  if (index <= 11) return 1000;
  return 1500;
}

}  // namespace tg
