/*
 * Answers who plays next and how seats are named, from the player count and the play-alone flag.
 * It holds no turn state: finishTurn takes the caller's numbers and returns the next ones.
 */
#include "tower/rules/tower_seats.h"

#include "services/wallet.h"
#include "tower/rules/tower_coins.h"

namespace tg {

int32_t TowerSeats::playersInMatch(int32_t players, bool playAlone) {
  return players == 1 && !playAlone ? 2 : players;
}

TurnPassed TowerSeats::finishTurn(int32_t player, int32_t turnsDone, bool paid) const {
  TurnPassed next;
  next.player = after(player);
  next.turnsDone = saturatingAdd(turnsDone, 1);
  next.coins = paid ? kCoinsPerTurn : 0;
  // Judged by the new seat: with 3 players and a computer, ending seat 1's turn gives true, ending
  // seat 3's gives false.
  next.computerStarts = computerPlays(next.player);
  return next;
}

int32_t TowerSeats::humanSeats() const {
  int32_t humans = 0;
  for (int32_t seat = 1; seat <= players_; ++seat)
    if (!computerPlays(seat)) ++humans;
  return humans;
}

std::string TowerSeats::seatName(int32_t seat) const {
  if (computerPlays(seat)) return "Computer";
  if (humanSeats() == 1) return "You";
  return "Player " + std::to_string(seat);
}

std::string TowerSeats::lineUp() const {
  std::string names;
  for (int32_t seat = 1; seat <= players_; ++seat) {
    if (seat > 1) names += " \u00b7 ";
    names += seatName(seat);
  }
  return names;
}

std::string TowerSeats::turnText(int32_t seat) const {
  const std::string name = seatName(seat);
  // Compares the name, not the seat, so the wording follows seatName's rule for a lone human.
  return name == "You" ? "Your turn" : name + "'s turn";
}

}  // namespace tg
