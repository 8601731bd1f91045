// The generator: one generation run (the walk, then the level built from it).
#include "path/controls.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "path/map_generator.h"
#include "path/path_walker.h"

namespace tg {

namespace {
constexpr Quat kIdentity{1, 0, 0, 0};
}

// Asks a temporary walker that is given the walk's current position and previous direction;
// PrevDir and cp themselves are not changed here.
Direction mapGenerator::ChooseDirection() {
  PathWalker walker(allPos, levelDraws());
  walker.PrevDir = PrevDir;
  walker.cp = cp;
  return walker.ChooseDirection();
}

void mapGenerator::MarkAsFilled(int32_t x, int32_t z) {
  allPos.markFilled(x, z);
  if (Simulation)
    if (GameObject* t = block.get()) scene().instantiate(*t, Vec3{float(x), 0, float(z)}, kIdentity);
}

// Only preview mode (Simulation) waits between steps; otherwise the walk runs through to
// buildLevel() without giving up control. PrevDir and cp are copied from the walker after each
// step, so ChooseDirection() starts from where the walk stands.
Sequence mapGenerator::CreateMap() {
  PathWalker walker(allPos, levelDraws());
  walker.breakPathChance = breakPathChance;
  walker.PrevDir = PrevDir;
  walker.begin(sizeX, sizeZ);
  PrevDir = walker.PrevDir;
  cp = walker.cp;
  GameObject* wallTemplate = block.get();
  // Shows the walls that exist before the first step; the loop below adds only the wall each step
  // reports.
  if (Simulation && wallTemplate) {
    for (const POS& p : allPos)
      if (p.filled) scene().instantiate(*wallTemplate, Vec3{float(p.x), 0, float(p.z)}, kIdentity);
    if (GameObject* b = player.get()) b->transform().setPosition({1, 0, 1});
  }
  for (;;) {
    const WalkStep s = walker.step();
    PrevDir = walker.PrevDir;
    cp = walker.cp;
    if (Simulation) {
      if (s.wallAdded && wallTemplate)
        scene().instantiate(*wallTemplate, Vec3{float(s.wall.x), 0, float(s.wall.z)}, kIdentity);
      if (s.moved)
        if (GameObject* b = player.get()) b->transform().setPosition({float(s.to.x), 0, float(s.to.z)});
      co_await waitSeconds(SimulationDelay);
    }
    // Tested after the preview code, so the last step's wall and move are shown too.
    if (s.finished) break;
  }
  ++generationRuns_;
  buildLevel();
  co_await waitFrame();
}

void mapGenerator::buildLevel() {
  // In preview mode the walls placed during the walk stay, and every wall cell gets its own
  // copy here as well.
  Scene& s = scene();
  GameObject* wall = block.get();
  GameObject* tile = colorFloor.get();
  GameObject* floor = emptyFloor.get();
  // PathDeadEndHint compares this count with the one it last saw and drops its verdict when they
  // differ; without the increment a hint could outlive the tiles it was judged on.
  ++tileLayouts_;
  for (const POS& p : allPos) {
    const float x = float(p.x), z = float(p.z);
    // An undecided cell, neither filled nor done, becomes a wall. The start cell (1, 1) is path
    // but gets no colour tile, as the ball already stands there.
    if ((p.filled || !p.done) && wall) s.instantiate(*wall, Vec3{x, 0, z}, kIdentity);
    if (p.done && !(p.x == 1 && p.z == 1) && tile) s.instantiate(*tile, Vec3{x, -0.5f, z}, kIdentity);
    // The floor goes under every cell, 0.01 lower than the colour tiles, so the two are not placed
    // at the same height.
    if (floor) s.instantiate(*floor, Vec3{x, -0.51f, z}, kIdentity);
  }
  startCameraFit();
  if (GameObject* b = player.get()) b->transform().setPosition({1, 0, 1});
  // Input is released last, once the level stands and the ball is back on its start cell.
  if (controls* c = controles.get()) {
    c->canMove = true;
    c->WaitingMap = false;
  }
}

}  // namespace tg
