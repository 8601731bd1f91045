#pragma once
// Headless play without a person, for soak tests and demos: each game plays whole matches or
// levels through the same operations a player's input reaches and prints one line each.
#include <cstdio>
#include <optional>
#include <string>

#include "platform/sys/settings.h"

namespace tg {

struct AutoplayRequest {
  int count = 1;                // matches (tower) or levels (path) to play
  std::optional<int> floors;    // tower height; the game's default without it
  std::string mode = "classic"; // tower: classic or boom
  std::optional<int> bombAtRealSeconds;  // tower, Boom: the bomb this long into each match
  const Settings* settings = nullptr;
  // Asked before each match or level: true ends the run there (a quit signal), as if the
  // count had been reached.
  bool (*stopped)() = nullptr;

  bool stopNow() const { return stopped && stopped(); }
};

// Each returns the process exit code; lines go to `out`. Random draws come from platform().
int runTowerAutoplay(const AutoplayRequest& request, std::FILE* out);
int runPathAutoplay(const AutoplayRequest& request, std::FILE* out);

}  // namespace tg
