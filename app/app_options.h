#pragma once
#include <optional>
#include <string>
#include <vector>

namespace tg {

// What the command line asked for.
struct AppOptions {
  std::string game = "launcher";  // --game tower|path|demo; the launcher without it
  bool headless = false;          // --headless: no window, no sound device
  int frames = -1;                // --frames N: stop after N frames (-1: run until closed)
  std::optional<unsigned long long> seed;  // --seed N: repeatable random draws
  std::string dataDir;            // --data-dir DIR: where the preference store lives
  std::string screenshot;         // --screenshot FILE: write a PNG of the last frame (with --frames)
  bool sayFirstFrame = false;     // --say-first-frame: a line on standard output once frame 1 is shown, and
                                  // one once a frame with the samples is (when the first had one sample)
  std::vector<std::pair<std::string, std::string>> settings;  // --set NAME=VALUE
  bool help = false;
  bool version = false;           // --version: print the version and exit
  std::string still;              // --still FILE: with --headless, a PNG of the last frame's 3-D scene
  // --autoplay: headless only; plays whole tower matches or path levels without a person.
  bool autoplay = false;
  int matches = 1;                // --matches N: tower matches to play (with --autoplay)
  int levels = 1;                 // --levels N: path levels to play (with --autoplay)
  std::optional<int> floors;      // --floors F: tower height for autoplayed matches
  std::string mode = "classic";   // --mode classic|boom: tower mode for autoplayed matches
  std::optional<int> bombAt;      // --bomb-at S: in autoplayed Boom matches, the bomb S real seconds in
};

// Parses argv; on a bad option returns nullopt and fills `error`.
std::optional<AppOptions> parseAppOptions(int argc, char** argv, std::string& error);
std::string appUsage();

}  // namespace tg
