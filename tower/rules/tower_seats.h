#pragma once
// The seats of a tower match and the passing of the turn. Seats 1 .. players take turns on
// one device; seat 2 is the computer's unless a single player plays alone. A finished turn
// goes to the next seat, after the last back to seat 1, counts once, and pays the seat's
// coins unless it was the computer's (or passed without a pull).
#include <cstdint>
#include <string>

namespace tg {

// The turn after a finished one.
struct TurnPassed {
  int32_t player = 1;           // whose turn it is now
  int32_t turnsDone = 0;        // turns completed in the match, the finished one included
  int32_t coins = 0;            // paid for the finished turn
  bool computerStarts = false;  // the new turn is the computer's
};

class TowerSeats {
 public:
  static constexpr int32_t kMinPlayers = 1;  // the setup screen's range
  static constexpr int32_t kMaxPlayers = 6;
  static constexpr int32_t kComputerSeat = 2;

  // `players` and `playAlone` as the match set-up holds them.
  TowerSeats(int32_t players, bool playAlone) : players_(players), playAlone_(playAlone) {}

  // The players a match starts with: a single player who does not play alone plays the
  // computer, which takes seat 2.
  static int32_t playersInMatch(int32_t players, bool playAlone);

  int32_t count() const { return players_; }
  bool computerPlays(int32_t seat) const { return seat == kComputerSeat && !playAlone_; }
  // The seat after `seat`: the next one, or seat 1 after the last.
  int32_t after(int32_t seat) const { return seat + 1 > players_ ? 1 : seat + 1; }
  // The turn of `player` ends with `turnsDone` turns completed before it; `paid` says
  // whether it earns the turn's coins (a human's pull does, the computer's does not).
  TurnPassed finishTurn(int32_t player, int32_t turnsDone, bool paid) const;

  // How the screens name the seats: the computer's is "Computer"; a lone human seat is
  // "You", and with two or more human seats each is "Player n".
  int32_t humanSeats() const;
  std::string seatName(int32_t seat) const;
  // Every seat in turn order, named: "You · Computer", "Player 1 · Computer · Player 3".
  std::string lineUp() const;
  // Whose turn it is, for the game screen: "Your turn", "Computer's turn", "Player 3's turn".
  std::string turnText(int32_t seat) const;

 private:
  int32_t players_;
  bool playAlone_;
};

}  // namespace tg
