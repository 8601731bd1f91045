#include "autoplay.h"

namespace tg {

// Placeholder until the game's autoplayer lands.
int runTowerAutoplay(const AutoplayRequest&, std::FILE*) {
  std::fputs("teeterglide: autoplay of this game is not available yet\n", stderr);
  return 1;
}

}  // namespace tg
