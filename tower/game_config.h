#pragma once
// The tower game's match set-up, chosen on the setup screen and read by the match, the
// blocks and the finish screen, with the three state enumerations of a match and the holder
// of the current record (`MatchSetup::Config`).
#include <cstdint>

namespace tg {

enum class gameMode : int32_t {
  Boom = 0,     // a bomb goes off at a random moment of the match
  Classic = 1,  // no bomb
};

enum class GameStatus : int32_t {
  Config = 0,    // before the first match of the run
  Playing = 1,
  Finished = 2,  // the last match has ended
};

enum class ControlStatus : int32_t {
  Waiting = 0,     // no gesture in progress
  Horizontal = 1,  // one finger slides sideways: the camera orbits
  Vertical = 2,    // one finger slides up or down: the camera height changes
  Zooming = 3,     // two fingers pinch: the field of view changes
  MovingBlock = 4, // a block is picked up and dragged
};

struct gameConfig {
  gameMode mode = gameMode::Boom;
  int32_t initFloors = 12;    // the setup screen keeps it within 10..26
  int32_t players = 1;        // within 1..6; a new match makes 1 into 2 unless playAlone
  int32_t design = 0;         // unused by the match: the setup screen keeps its own choice
  int32_t bombDuration = 120; // unused: the bomb time is drawn by the match controller
  int64_t startDate = 0;      // a date-time as a tick count; 0 is the zero date; unused
  bool playAlone = false;     // one player taking every turn instead of playing the computer
};

// The configuration of the current or next tower match. Game thread only; the setup screen
// replaces it by a fresh record (`MatchSetup::Config = gameConfig{}`) at every visit.
struct MatchSetup {
  MatchSetup() = delete;
  static inline gameConfig Config{};
};

}  // namespace tg
