#pragma once
// The tower game's coin values and what a finished match pays. Coins are paid into the
// player's balance through the wallet (services/wallet.h): a pulled block's turn during
// play, the floors built one by one on the finish screen, the rewarded bonuses after it.
#include <cstdint>
#include <string>

namespace tg {

inline constexpr int32_t kCoinsPerTurn = 2;    // a human seat's pull, paid as it is freed
inline constexpr int32_t kCoinsPerFloor = 8;   // every floor built in the match
inline constexpr int32_t kRewardCoins = 75;    // the fixed bonus for a watched video
inline constexpr int32_t kDesignPrice = 500;   // every block design

// The finish screen's reckoning of a match.
struct MatchCoins {
  int32_t floorsBuilt = 0;  // floors above those the tower was built with
  int32_t turns = 0;        // every completed turn, the computer's included
  int32_t turnCoins = 0;    // kCoinsPerTurn a turn, as the result line shows them
  int32_t floorCoins = 0;   // kCoinsPerFloor a floor, counted in on the finish screen
  // The match's coins, which a doubling adds once more.
  int32_t onHold() const;
  // A match that earned nothing has nothing to double.
  bool doublingOffered() const { return onHold() > 0; }
  // The finish screen's result lines: "You moved 7 blocks = 14", "You built 1 floor = 8".
  std::string blocksLine() const;
  std::string floorsLine() const;
};

// A match that ended with `floorsReached` (the floor receiving re-spawned blocks) on a tower
// built with `initFloors`, after `turns` turns.
MatchCoins matchCoins(int32_t floorsReached, int32_t initFloors, int32_t turns);

}  // namespace tg
