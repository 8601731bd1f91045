/*
 * Reads the command line in one pass from left to right into an AppOptions, and holds the usage
 * text. Each argument is compared with the known names in turn; an option with a value takes the
 * next argument through one of two small lambdas, which move the loop index on. The first problem
 * fills error and returns nullopt, so a caller gets either a complete set of options or none.
 * Whether options fit together, and whether the game exists, is checked in main.
 */
#include "app/app_options.h"

#include <charconv>
#include <cstring>

#include "platform/core/message_text.h"
#include "tower/rules/tower_layout.h"

namespace tg {

namespace {
// Succeeds only when the whole string is one number that fits T: for "12x" from_chars stops at the
// x, so p differs from end. Empty text, leading spaces, a plus sign and overflow fail too. After a
// false result out may still have been written, as with "12x", so callers must not use it.
template <class T>
bool parseNumber(const char* s, T& out) {
  const char* end = s + std::strlen(s);
  auto [p, ec] = std::from_chars(s, end, out);
  return ec == std::errc() && p == end;
}
}  // namespace

std::optional<AppOptions> parseAppOptions(int argc, char** argv, std::string& error) {
  AppOptions o;
  // The default o.game is already a name, so o.game alone cannot tell whether --game was given.
  bool gameGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        error = a + " needs " + what;
        return nullptr;
      }
      // Moves the loop past the value, so the next round starts at the next option. The value is
      // taken as it stands even with a leading dash, which is how --frames -5 reaches its range
      // check.
      return argv[++i];
    };
    // An empty value would quietly mean the default (or nothing at all): refused like any
    // other bad value.
    auto nonEmptyValue = [&](const char* what) -> const char* {
      const char* v = value(what);
      if (v && !*v) {
        error = a + " needs " + what + ", not an empty value";
        return nullptr;
      }
      return v;
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--say-first-frame") {
      o.sayFirstFrame = true;
    } else if (a == "--game") {
      const char* v = value("a game name");
      if (!v) return std::nullopt;
      // One run opens one game: a second would quietly replace the first.
      if (gameGiven) {
        error = "--game is given twice (" + quotedForMessage(o.game) + ", then " + quotedForMessage(v) + ")";
        return std::nullopt;
      }
      gameGiven = true;
      o.game = v;
    } else if (a == "--frames") {
      const char* v = value("a number");
      if (!v) return std::nullopt;
      // -1 is the mark for no --frames, so a negative count must not get through; 0 is a real
      // count.
      if (!parseNumber(v, o.frames) || o.frames < 0) {
        error = "--frames needs a number of 0 or more, not " + quotedForMessage(v);
        return std::nullopt;
      }
    } else if (a == "--seed") {
      const char* v = value("a number");
      if (!v) return std::nullopt;
      unsigned long long s = 0;
      // from_chars takes a minus sign only for signed types, so -1 is refused here rather than
      // wrapped round to a huge seed.
      if (!parseNumber(v, s)) {
        error = "--seed needs a whole number, not " + quotedForMessage(v);
        return std::nullopt;
      }
      o.seed = s;
    } else if (a == "--data-dir") {
      const char* v = nonEmptyValue("a directory");
      if (!v) return std::nullopt;
      o.dataDir = v;
    } else if (a == "--screenshot") {
      const char* v = nonEmptyValue("a file name");
      if (!v) return std::nullopt;
      o.screenshot = v;
    } else if (a == "--still") {
      const char* v = nonEmptyValue("a file name");
      if (!v) return std::nullopt;
      o.still = v;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--bomb-at") {
      const char* v = value("a number of seconds");
      if (!v) return std::nullopt;
      int n = 0;
      if (!parseNumber(v, n) || n < 1) {
        error = "--bomb-at needs a whole number of seconds, 1 or more, not " + quotedForMessage(v);
        return std::nullopt;
      }
      o.bombAt = n;
    } else if (a == "--matches" || a == "--levels" || a == "--floors") {
      const char* v = value("a number");
      if (!v) return std::nullopt;
      // Held in a local until it has passed the checks: three options share this branch, and the
      // field is picked only at the end, where emplace() gives floors its value.
      int n = 0;
      if (!parseNumber(v, n) || n < 1) {
        error = a + " needs a whole number of 1 or more, not " + quotedForMessage(v);
        return std::nullopt;
      }
      // A height the setup screen does not offer is refused rather than changed quietly.
      constexpr int kLow = TowerLayout::kMinFloors, kHigh = TowerLayout::kMaxFloors;
      if (a == "--floors" && (n < kLow || n > kHigh)) {
        error = "--floors needs a whole number from " + std::to_string(kLow) + " to " + std::to_string(kHigh) +
                ", not " + quotedForMessage(v);
        return std::nullopt;
      }
      (a == "--matches" ? o.matches : a == "--levels" ? o.levels : o.floors.emplace()) = n;
    } else if (a == "--mode") {
      const char* v = value("classic or boom");
      if (!v) return std::nullopt;
      o.mode = v;
      if (o.mode != "classic" && o.mode != "boom") {
        error = "--mode needs classic or boom, not " + quotedForMessage(o.mode);
        return std::nullopt;
      }
    } else if (a == "--set") {
      const char* v = value("NAME=VALUE");
      if (!v) return std::nullopt;
      const std::string kv = v;
      const auto eq = kv.find('=');
      // The first equals sign splits the pair: A=b=c gives name A and value b=c, and A= gives an
      // empty value. At position 0 the name would be empty, so =x is refused.
      if (eq == std::string::npos || eq == 0) {
        error = "--set needs NAME=VALUE, not " + quotedForMessage(kv);
        return std::nullopt;
      }
      o.settings.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
    } else {
      error = "unknown option " + quotedForMessage(a) + " (see --help)";
      return std::nullopt;
    }
  }
  // Done after the loop because --frames may follow --screenshot. Without this, frames would stay
  // -1, which means run until closed; a given count, even 0, is kept.
  if (!o.screenshot.empty() && o.frames < 0) o.frames = 1;
  return o;
}

// The defaults and the 10 to 26 range are typed in by hand, so change them together with
// AppOptions and TowerLayout.
std::string appUsage() {
  return "Usage: teeterglide [options]\n"
         "  --game NAME        open a game directly: tower, path or demo (default: the launcher);\n"
         "                     also adsdemo, demo-still, demo-push, conventions, path-completed and\n"
         "                     path-skins (fixed views for checks and pictures)\n"
         "  --headless         run without a window or sound device (tests, tools)\n"
         "  --frames N         stop after N frames\n"
         "  --screenshot FILE  write a PNG of frame N (with --frames N; default 1) and exit\n"
         "  --say-first-frame  print \"first frame shown\" once the window shows its first frame and\n"
         "                     \"settled frame shown\" once it shows the samples, if the first had none\n"
         "                     (for timing the start)\n"
         "  --still FILE       with --headless: write a PNG of the last frame's 3-D scene, drawn\n"
         "                     without a window (no interface, no shadows)\n"
         "  --seed N           seed the random draws, for repeatable runs\n"
         "  --data-dir DIR     keep the preferences in DIR (default $XDG_DATA_HOME/teeterglide)\n"
         "  --set NAME=VALUE   change a setting (also TEETERGLIDE_<NAME> in the environment)\n"
         "  --autoplay         with --headless: play without a person and print one line a match or level\n"
         "  --matches N        tower matches to autoplay (default 1)\n"
         "  --floors F         tower height for autoplayed matches (10 to 26)\n"
         "  --mode MODE        tower mode for autoplayed matches: classic (default) or boom\n"
         "  --bomb-at S        in autoplayed Boom matches, the bomb goes off S real seconds in\n"
         "                     (default: when the game draws it)\n"
         "  --levels N         path levels to autoplay (default 1)\n"
         "  --version          show the version\n"
         "  --help             show this text and the settings\n";
}

}  // namespace tg
