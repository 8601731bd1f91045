// The hand on the tower game's tower, headless at the tower's time scale, on our layer and
// on Bullet stepped directly with the same kinematic, friction-carrying hand (see
// physics_tower_sims.h). Protocols:
//   cases     what a player does and the physics must show: a straight pull of a full
//             floor's middle block; a side block pressed into the middle, a pause, a push
//             (pauses of 0, 0.3, 3 and 30 real seconds); floor 15 without its side blocks,
//             its middle dragged out; a block pressed into its neighbour and held
//   drag      the cost of every kind of drag: back and forth along the block within 0.5
//             and 1.3 units, back and forth 5, 10 and 20 degrees off its axis, along while
//             pressed sideways into the middle block
//   pressed   the last of the cases alone (with --verbose: how far each floor went)
//   outcomes  36 careful and careless pulls (18 and 26 floors, three floors each, hand
//             speeds 0.7 / 1 / 1.5 units per real second, some with side blocks taken
//             first, some with a pause): does the tower stand or fall, in both worlds
// Usage: bench_physics_hand [floors...] [--only NAME] [--seeds N] [--direct|--layer]
// [--drag-seconds S] [--verbose] and the tuning overrides of bench_physics_tower.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/physics_tower_rules.h"

using namespace tg;
using namespace tg::bench;

namespace {

struct Options {
  std::vector<int> floors{10, 18, 26};
  TowerOptions tower;
  std::string only;
  int seeds = 3;
  bool layer = true, direct = true;
  bool verbose = false;
  double dragGameSeconds = 60;
  int dragKind = -1;  // all
};

std::unique_ptr<TowerSim> makeTower(const Options& o, bool direct, int floors) {
  if (direct) return std::make_unique<DirectTower>(o.tower, floors);
  return std::make_unique<LayerTower>(o.tower, floors);
}

std::vector<bool> sims(const Options& o) {
  std::vector<bool> out;
  if (o.layer) out.push_back(false);
  if (o.direct) out.push_back(true);
  return out;
}

const char* simName(bool direct) { return direct ? "bullet" : "layer"; }

Vec3 flat(Vec3 v) {
  v.y = 0;
  return glm::normalize(v);
}

int indexOf(const TowerSim& t, int floor, int place) {
  for (int i = 0; i < t.count(); ++i)
    if (t.info(i).floor == floor && t.info(i).place == place) return i;
  return -1;
}

// The finger's point as an offset from where the block was picked up, after `t` real
// seconds, given the block's length and sideways directions (flat).
using Finger = std::function<Vec3(double t, Vec3 axis, Vec3 side)>;

// Back and forth along `dir` within `reach` of the start, 1 unit per real second.
Vec3 backAndForth(double t, Vec3 dir, float reach) {
  const double period = 4 * reach;
  const double phase = std::fmod(t, period);
  const double offset = phase < reach ? phase : phase < 3 * reach ? 2 * reach - phase : phase - 4 * reach;
  return dir * float(offset);
}

// Distance from a point along `dir` at `speed`, standing still `pause` real seconds at `pauseAt`.
double travelled(double t, double speed, double pauseAt, double pause) {
  const double d = t * speed;
  if (pause <= 0 || d < pauseAt) return d;
  const double tp = pauseAt / speed;
  return t < tp + pause ? pauseAt : (t - pause) * speed;
}

// Blocks, other than `except`, more than half a block's height below where they were.
int blocksOff(const TowerSim& t, const std::vector<Vec3>& before, const std::vector<int>& ids, const std::vector<int>& idsNow) {
  int off = 0;
  for (size_t k = 0; k < idsNow.size(); ++k)
    for (size_t j = 0; j < ids.size(); ++j)
      if (ids[j] == idsNow[k] && t.position(int(k)).y < before[j].y - 0.5f * t.blockScale.y) ++off;
  return off;
}

// Identities of the blocks, so that they can be followed while others are removed.
struct Tracked {
  std::vector<int> ids;
  int next = 0;
  explicit Tracked(const TowerSim& t) {
    for (int i = 0; i < t.count(); ++i) ids.push_back(next++);
  }
  void remove(TowerSim& t, int i) {
    t.remove(i);
    ids.erase(ids.begin() + i);
  }
  int find(int id) const {
    for (size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == id) return int(i);
    return -1;
  }
};

struct HoldResult {
  bool freed = false;
  float othersMoved = 0;  // the largest movement of any other block while held
  double cost = 0;        // % of a core while held
  double realSeconds = 0;
};

// Picks block `i` up and moves it with the finger until `done` holds (checked each frame,
// given the real seconds since pick-up) or `maxRealSeconds` passed. `release` lets it go at
// the end; a block that touches nothing then is freed as the game frees it (collider off).
HoldResult carry(TowerSim& t, int i, const Finger& finger, const std::function<bool(double)>& done,
                 double maxRealSeconds, bool release = true) {
  HoldResult r;
  const std::vector<Vec3> before = t.positions();
  const Vec3 origin = t.position(i);
  const Vec3 axis = flat(t.right(i)), side = flat(t.sideways(i));
  t.hold(i, true);
  const double p0 = t.physicsSeconds(), g0 = t.gameSeconds();
  double real = 0;
  while (real < maxRealSeconds && !done(real)) {
    real += kFrameSeconds;
    Vec3 p = origin + finger(real, axis, side);
    p.y = origin.y;
    t.holdTarget(i, p);
    t.frame();
    for (int k = 0; k < t.count(); ++k)
      if (k != i) r.othersMoved = std::max(r.othersMoved, glm::length(t.position(k) - before[size_t(k)]));
  }
  r.realSeconds = real;
  r.cost = costPercent(t, p0, g0);
  if (release) {
    t.hold(i, false);
    r.freed = !t.touchesAnything(i);
    if (r.freed) t.disableCollider(i);
  }
  return r;
}

// A block pulled along its length at `speed` units per real second until it is free
// (having moved at least half a unit) or 4 units out.
HoldResult pullOut(TowerSim& t, int i, double speed, float angleDegrees = 0, double pauseAt = 0, double pause = 0) {
  const float a = glm::radians(angleDegrees);
  double moved = 0;
  return carry(
      t, i,
      [&](double real, Vec3 axis, Vec3 side) {
        moved = travelled(real, speed, pauseAt, pause);
        return (axis * std::cos(a) + side * std::sin(a)) * float(moved);
      },
      [&](double) { return moved > 0.5 && !t.touchesAnything(i); }, 4 / speed + pause + 1);
}

// --- cases ---------------------------------------------------------------------------------

void straightPull(const Options& o) {
  std::printf("\nstraight pull of floor 5's middle block, 26 floors, 1 unit per real s: largest movement of any "
              "other block while held\n");
  for (bool direct : sims(o)) {
    auto t = makeTower(o, direct, 26);
    t->runGameSeconds(2);
    const int i = indexOf(*t, 5, 2);
    const HoldResult r = pullOut(*t, i, 1.0);
    t->runGameSeconds(1.5);
    t->remove(i);
    t->runGameSeconds(3);
    std::printf("%-6s moved %.4f, freed %s after %.2f real s, cost %.1f %%, stands %s\n", simName(direct),
                r.othersMoved, r.freed ? "yes" : "NO", r.realSeconds, r.cost, t->standing() ? "yes" : "NO");

  }
}

void pressPausePush(const Options& o) {
  std::printf("\nfloor 5's first side block pressed 0.05 into the middle block, still for a pause, pushed 0.45 further "
              "(1 unit per real s), 26 floors: how far the middle block moves\n");
  for (bool direct : sims(o))
    for (double pause : {0.0, 0.3, 3.0, 30.0}) {
      auto t = makeTower(o, direct, 26);
      t->runGameSeconds(2);
      const int held = indexOf(*t, 5, 1), middle = indexOf(*t, 5, 2);
      const Vec3 towards = flat(t->position(middle) - t->position(held));
      const Vec3 middleFrom = t->position(middle);
      const float gap = t->blockScale.z * o.tower.gap;
      const double pressAt = gap + 0.05, to = gap + 0.5;
      double d = 0;
      const HoldResult r = carry(
          *t, held,
          [&](double real, Vec3, Vec3) {
            d = travelled(real, 1.0, pressAt, pause);
            return towards * float(std::min(d, to));
          },
          [&](double real) { return d >= to && real > to + pause + 1; }, 60, false);
      const float moved = glm::length(t->position(middle) - middleFrom);
      t->hold(held, false);
      std::printf("%-6s pause %5.1f real s: middle block moved %.3f (finger %.2f past touching), cost %.1f %%\n",
                  simName(direct), pause, moved, 0.5, r.cost);
    }
}

void doomedTower(const Options& o) {
  std::printf("\nfloor 15 without its side blocks, its middle dragged out at 1 unit per real s, 26 floors: blocks off "
              "after 10 game s\n");
  for (bool direct : sims(o)) {
    auto t = makeTower(o, direct, 26);
    Tracked ids(*t);
    t->runGameSeconds(2);
    ids.remove(*t, indexOf(*t, 15, 3));
    ids.remove(*t, indexOf(*t, 15, 1));
    t->runGameSeconds(3);
    const bool stoodOnItsMiddle = t->standing();
    const std::vector<Vec3> before = t->positions();
    const std::vector<int> idsBefore = ids.ids;
    const int middle = indexOf(*t, 15, 2);
    const HoldResult r = pullOut(*t, middle, 1.0);
    t->runGameSeconds(10);
    ids.remove(*t, middle);
    std::printf("%-6s stood on the middle alone: %s; freed %s; blocks off %d\n", simName(direct),
                stoodOnItsMiddle ? "yes" : "NO", r.freed ? "yes" : "NO", blocksOff(*t, before, idsBefore, ids.ids));
  }
}

void pressedHeld(const Options& o) {
  std::printf("\nfloor 5's first side block pressed 0.1 into the middle block and held 60 game s, 26 floors: the "
              "largest movement of a block of another floor; creep over 60 game s after the release\n");
  for (bool direct : sims(o)) {
    auto t = makeTower(o, direct, 26);
    t->runGameSeconds(2);
    const int held = indexOf(*t, 5, 1), middle = indexOf(*t, 5, 2);
    const Vec3 towards = flat(t->position(middle) - t->position(held));
    const float depth = t->blockScale.z * o.tower.gap + 0.1f;
    const std::vector<Vec3> before = t->positions();
    float beyond = 0;
    int worst = -1;
    const double g0 = t->gameSeconds();
    carry(
        *t, held, [&](double real, Vec3, Vec3) { return towards * float(std::min(real, double(depth))); },
        [&](double) {
          for (int k = 0; k < t->count(); ++k) {
            if (t->info(k).floor == 5) continue;
            const float m = glm::length(t->position(k) - before[size_t(k)]);
            if (m > beyond) {
              beyond = m;
              worst = k;
            }
          }
          return t->gameSeconds() >= g0 + 60;
        },
        1e9, false);
    // Where each floor ended the hold, along the push: whether the floors above were shoved
    // with the pressed floor (they move as far as it) or only sway.
    if (o.verbose)
      for (int f : {4, 5, 6, 7, 15, 25}) {
        float along = 0;
        int n = 0;
        for (int k = 0; k < t->count(); ++k)
          if (t->info(k).floor == f) {
            along += glm::dot(t->position(k) - before[size_t(k)], towards);
            ++n;
          }
        std::printf("  floor %2d moved %.3f along the push at the end of the hold (mean of its blocks)\n", f,
                    n ? along / float(n) : 0.0f);
      }
    t->hold(held, false);
    t->runGameSeconds(5);
    const std::vector<Vec3> released = t->positions();
    t->runGameSeconds(60);
    std::printf("%-6s beyond the pressed floor: %.4f (floor %d place %d); creep after the release %.4f\n",
                simName(direct), beyond, worst >= 0 ? t->info(worst).floor : -1, worst >= 0 ? t->info(worst).place : -1,
                maxDrift(released, t->positions()));
  }
}

void cases(const Options& o) {
  straightPull(o);
  pressPausePush(o);
  doomedTower(o);
  pressedHeld(o);
}

// --- the cost of dragging --------------------------------------------------------------------

struct DragKind {
  std::string name;
  bool sideBlock;  // a side block of a full floor, pressed towards the middle
  Finger finger;
};

std::vector<DragKind> dragKinds(float gap) {
  std::vector<DragKind> out;
  out.push_back({"along, reach 0.5", false, [](double t, Vec3 a, Vec3) { return backAndForth(t, a, 0.5f); }});
  out.push_back({"along, reach 1.3", false, [](double t, Vec3 a, Vec3) { return backAndForth(t, a, 1.3f); }});
  for (int deg : {5, 10, 20}) {
    const float a = glm::radians(float(deg));
    out.push_back({std::to_string(deg) + " degrees off, reach 0.5", false, [a](double t, Vec3 ax, Vec3 s) {
                     return backAndForth(t, ax * std::cos(a) + s * std::sin(a), 0.5f);
                   }});
  }
  const float press = gap + 0.1f;
  out.push_back({"pressed 0.1 in, along, reach 0.5", true, [press](double t, Vec3 a, Vec3 s) {
                   return s * std::min(float(t), press) + (t > press ? backAndForth(t - press, a, 0.5f) : Vec3(0));
                 }});
  return out;
}

void drag(const Options& o) {
  std::printf("\ndrag: a block held for %.0f game s, the finger at 1 unit per real s (%d seeds)\n", o.dragGameSeconds,
              o.seeds);
  std::printf("sim    floors | kind                              | cost %%: median / max | others moved: median / max"
              " | stood\n");
  const std::vector<DragKind> kinds = dragKinds(o.tower.gap);
  for (bool direct : sims(o))
    for (int floors : o.floors)
      for (const DragKind& kind : kinds) {
        if (o.dragKind >= 0 && &kind - kinds.data() != o.dragKind) continue;
        std::vector<double> cost, moved;
        int stood = 0;
        for (int seed = 0; seed < o.seeds; ++seed) {
          auto t = makeTower(o, direct, floors);
          Rules rules(*t, floors);
          t->runGameSeconds(2);
          std::mt19937 rng(77u * unsigned(seed + 1) + unsigned(floors));
          std::vector<int> choice = rules.allowed();
          if (kind.sideBlock) std::erase_if(choice, [&](int i) { return t->info(i).place == 2; });
          const int pick = choice[std::uniform_int_distribution<size_t>(0, choice.size() - 1)(rng)];
          Finger finger = kind.finger;
          if (kind.sideBlock) {
            // Towards the middle block of its floor.
            const Vec3 towards = flat(t->position(indexOf(*t, t->info(pick).floor, 2)) - t->position(pick));
            const float sign = glm::dot(towards, flat(t->sideways(pick))) > 0 ? 1.0f : -1.0f;
            finger = [&kind, sign](double s, Vec3 a, Vec3 side) { return kind.finger(s, a, side * sign); };
          }
          const double g0 = t->gameSeconds();
          const HoldResult r =
              carry(*t, pick, finger, [&](double) { return t->gameSeconds() >= g0 + o.dragGameSeconds; }, 1e9, false);
          t->hold(pick, false);
          t->runGameSeconds(5);
          cost.push_back(r.cost);
          moved.push_back(r.othersMoved);
          stood += t->standing() ? 1 : 0;
          if (o.verbose)
            std::printf("  seed %d: floor %d place %d, cost %.1f, others moved %.3f\n", seed, t->info(pick).floor,
                        t->info(pick).place, r.cost, r.othersMoved);
        }
        std::printf("%-6s %6d | %-33s | %13.1f / %.1f | %19.3f / %.3f | %d of %d\n", simName(direct), floors, kind.name.c_str(),
                    median(cost), largest(cost), median(moved), largest(moved), stood, o.seeds);
        std::fflush(stdout);
      }
}

// --- outcomes --------------------------------------------------------------------------------

enum class Prep { None, OneSideGone, BothSidesGone };

struct Pull {
  int floors, floor, place;
  Prep prep;
  double speed;
  float angle;
  double pause;
};

std::vector<Pull> pulls() {
  std::vector<Pull> out;
  for (int floors : {18, 26})
    for (int floor : floors == 18 ? std::vector<int>{5, 10, 15} : std::vector<int>{5, 12, 19}) {
      out.push_back({floors, floor, 2, Prep::None, 1.0, 0, 0});               // careful: a full floor's middle
      out.push_back({floors, floor, 1, Prep::None, 0.7, 0, 1});               // careful, with a pause
      out.push_back({floors, floor, 2, Prep::OneSideGone, 1.5, 10, 0});       // careless: the middle of two
      out.push_back({floors, floor, 1, Prep::OneSideGone, 1.0, 0, 1});        // the side beside the middle
      out.push_back({floors, floor, 2, Prep::BothSidesGone, 0.7, 0, 0});      // the middle alone
      out.push_back({floors, floor, 3, Prep::None, 1.5, 10, 0});              // careless, askew
    }
  return out;
}

const char* prepName(Prep p) {
  return p == Prep::None ? "full floor" : p == Prep::OneSideGone ? "a side gone" : "both sides gone";
}

struct Outcome {
  bool falls = false;
  int off = 0;
  bool freed = false;
};

Outcome runPull(const Options& o, bool direct, const Pull& p) {
  auto t = makeTower(o, direct, p.floors);
  Tracked ids(*t);
  t->runGameSeconds(2);
  // The side taken first is the one not pulled (place 3, or 1 when 3 is pulled).
  if (p.prep == Prep::OneSideGone) ids.remove(*t, indexOf(*t, p.floor, p.place == 3 ? 1 : 3));
  if (p.prep == Prep::BothSidesGone) {
    ids.remove(*t, indexOf(*t, p.floor, 3));
    ids.remove(*t, indexOf(*t, p.floor, 1));
  }
  t->runGameSeconds(3);
  const std::vector<Vec3> before = t->positions();
  const std::vector<int> idsBefore = ids.ids;
  const int i = indexOf(*t, p.floor, p.place);
  const HoldResult r = pullOut(*t, i, p.speed, p.angle, 0.8, p.pause);
  t->runGameSeconds(10);
  ids.remove(*t, i);
  Outcome out;
  out.freed = r.freed;
  out.off = blocksOff(*t, before, idsBefore, ids.ids);
  out.falls = out.off >= 1 || !t->standing();
  return out;
}

void outcomes(const Options& o) {
  std::printf("\noutcomes: pulls at 1 unit = 1 unit per real s, then 10 game s; falls = a block off the tower\n");
  std::printf("floors floor place | before           | speed | angle | pause | layer           | bullet          | same\n");
  int same = 0, n = 0, refFallsOursStands = 0;
  for (const Pull& p : pulls()) {
    const Outcome ours = runPull(o, false, p), ref = runPull(o, true, p);
    const bool agree = ours.falls == ref.falls;
    same += agree ? 1 : 0;
    refFallsOursStands += ref.falls && !ours.falls ? 1 : 0;
    ++n;
    std::printf("%6d %5d %5d | %-16s | %5.1f | %5.0f | %5.1f | %-5s %2d off %-3s | %-5s %2d off %-3s | %s\n", p.floors,
                p.floor, p.place, prepName(p.prep), p.speed, double(p.angle), p.pause, ours.falls ? "falls" : "stands",
                ours.off, ours.freed ? "" : "(held)", ref.falls ? "falls" : "stands", ref.off, ref.freed ? "" : "(held)",
                agree ? "yes" : "NO");
    std::fflush(stdout);
  }
  std::printf("same outcome in %d of %d; the reference falls where ours stands in %d\n", same, n, refFallsOursStands);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::vector<int> floors;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() { return i + 1 < argc ? argv[++i] : "0"; };
    if (parseTuning(a, next, o.tower)) continue;
    if (a == "--seeds") o.seeds = std::max(1, std::atoi(next()));
    else if (a == "--direct") o.layer = false;
    else if (a == "--layer") o.direct = false;
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--fixed-height-hand") o.tower.fixedHeightHand = true;
    else if (a == "--direct-substeps") o.tower.directSubSteps = std::atoi(next());
    else if (a == "--direct-iterations") o.tower.directIterations = std::atoi(next());
    else if (a == "--bullet-defaults") o.tower.bulletDefaults = true;
    else if (a == "--drag-seconds") o.dragGameSeconds = std::atof(next());
    else if (a == "--kind") o.dragKind = std::atoi(next());
    else if (a == "--only") o.only = next();
    else floors.push_back(std::atoi(a.c_str()));
  }
  if (!floors.empty()) o.floors = floors;
  const PhysicsSettings& p = o.tower.physics;
  std::printf("layer: tick %.4f s, sub-steps %d, iterations %d; hand at most %.1f units per game s; gap %.3f, friction "
              "%.2f, time scale %.1f\n",
              p.tickSeconds, p.subSteps, p.solverIterations, double(p.handMaxSpeed), o.tower.gap, o.tower.friction,
              kTimeScale);
  auto run = [&](const char* name, void (*f)(const Options&)) {
    if (o.only.empty() || o.only == name) {
      f(o);
      std::fflush(stdout);
    }
  };
  run("cases", cases);
  run("pressed", pressedHeld);
  run("drag", drag);
  run("outcomes", outcomes);
  return 0;
}
