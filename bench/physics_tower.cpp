// Physics cost and stability of the tower game's tower (10, 18 and 26 floors), headless at
// the tower's time scale, on our layer and on Bullet stepped directly. Protocols:
//   rest      untouched for 600 game seconds; then again with every block woken every 10 s
//   pull      twenty blocks pushed out one after another as the computer opponent does,
//             each re-spawned on top, the tower left to sleep in between (several seeds)
//   drag      a block held at its height by the hand for 300 game seconds, moved back and
//             forth 1 unit per real second (within the tower, and out past its neighbours)
//   awake     every block kept awake for 300 game seconds
//   mustfall  a floor left with one side block; a block tipping over its base edge; a
//             sideways push that knocks the top floor off
// Usage: bench_physics_tower [floors...] [--only NAME] [--seeds N] [--direct|--layer]
// [--no-hold] [--no-freeze] [--verbose] and tuning overrides (see docs/PERFORMANCE.md).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/physics_tower_sims.h"

using namespace tg;
using namespace tg::bench;

namespace {

constexpr double kFrameGameSeconds = kFrameSeconds * kTimeScale;

struct Options {
  std::vector<int> floors{10, 18, 26};
  TowerOptions tower;
  std::string only;
  int seeds = 5;
  bool layer = true, direct = true;
  bool verbose = false;
  std::vector<float> reaches{0.5f, 1.3f};
  int firstSeed = 0;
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

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}
double largest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

float maxDrift(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  float m = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) m = std::max(m, glm::length(a[i] - b[i]));
  return m;
}

// The tower game's rules for pulling and re-spawning, played on a TowerSim.
class Rules {
 public:
  Rules(TowerSim& t, int floors) : t_(t), floorsReached_(floors) {
    orientation_ = floors % 2 == 0 ? 0 : 1;
    maxHeight_ = t.blockScale.y * float(floors - 1) - 1.5f * t.blockScale.y;
    for (int i = 0; i < t.count(); ++i) ids_.push_back(i);
    nextId_ = t.count();
  }
  int id(int i) const { return ids_[size_t(i)]; }
  int indexOf(int id) const {
    for (size_t i = 0; i < ids_.size(); ++i)
      if (ids_[i] == id) return int(i);
    return -1;
  }
  // The computer opponent's choice: below the height limit, and any block of a full floor,
  // or a side block of a floor that still has its middle block and one side.
  std::vector<int> allowed() const {
    std::vector<int> out;
    for (int i = 0; i < t_.count(); ++i) {
      if (!(t_.position(i).y < maxHeight_)) continue;
      int same = 0;
      bool middle = false;
      for (int j = 0; j < t_.count(); ++j)
        if (t_.info(j).floor == t_.info(i).floor) {
          ++same;
          middle = middle || t_.info(j).place == 2;
        }
      if (same == 3 || (same == 2 && t_.info(i).place != 2 && middle)) out.push_back(i);
    }
    return out;
  }
  // Pushes block i out along its own x axis at 5 units per game second until it touches
  // nothing, frees it, lets it fall for the fade-out and re-spawns a block on top.
  void pull(int i) {
    t_.setGravity(i, false);
    t_.freezeRotation(i, true);
    for (int guard = 0; guard < 2000 && t_.touchesAnything(i); ++guard) {
      t_.setPosition(i, t_.position(i) + t_.right(i) * float(kFrameGameSeconds * 5.0));
      t_.frame();
    }
    t_.freezeRotation(i, false);
    t_.setGravity(i, true);
    t_.disableCollider(i);
    t_.runGameSeconds(1.5);
    spawnOnTop();
    t_.remove(i);
    ids_.erase(ids_.begin() + i);
    t_.frame();
  }
  void spawnOnTop() {
    if (qtyInRow_ >= 3) {
      ++floorsReached_;
      orientation_ = 1 - orientation_;
      qtyInRow_ = 0;
    }
    const TowerPlacement p = towerBlockPlacement(t_.blockScale, floorsReached_, qtyInRow_, orientation_);
    t_.add(p.position, p.rotation, {floorsReached_, qtyInRow_ + 1});
    ids_.push_back(nextId_++);
    ++qtyInRow_;
    maxHeight_ = p.position.y - 1.5f * t_.blockScale.y;
  }

 private:
  TowerSim& t_;
  std::vector<int> ids_;
  int nextId_ = 0;
  int orientation_ = 0, floorsReached_ = 0, qtyInRow_ = 0;
  float maxHeight_ = 0;
};

double costPercent(const TowerSim& t, double physicsFrom, double gameFrom) {
  const double real = (t.gameSeconds() - gameFrom) / kTimeScale;
  return real > 0 ? 100.0 * (t.physicsSeconds() - physicsFrom) / real : 0;
}

void rest(const Options& o) {
  std::printf("\nrest: untouched 600 game s | then 600 game s with every block woken every 10 s\n");
  std::printf("sim    floors | cost %% | drift   | top sink | woken: cost %% | drift   | top sink | stands\n");
  for (bool direct : sims(o))
    for (int floors : o.floors) {
      auto t = makeTower(o, direct, floors);
      const std::vector<Vec3> start = t->positions();
      t->runGameSeconds(600);
      const double cost = costPercent(*t, 0, 0);
      const float drift = maxDrift(start, t->positions());
      const float sink = start.back().y - t->position(t->count() - 1).y;
      const double p0 = t->physicsSeconds(), g0 = t->gameSeconds();
      for (int k = 0; k < 60; ++k) {
        for (int i = 0; i < t->count(); ++i) t->wake(i);
        t->runGameSeconds(10);
      }
      std::printf("%-6s %6d | %6.2f | %7.4f | %8.4f | %13.2f | %7.4f | %8.4f | %s\n", t->name(), floors, cost, drift,
                  sink, costPercent(*t, p0, g0), maxDrift(start, t->positions()),
                  start.back().y - t->position(t->count() - 1).y, t->standing() ? "yes" : "NO");
    }
}

void pull(const Options& o) {
  std::printf("\npull: 20 blocks pushed out at 5 units per game s, re-spawned on top (%d seeds)\n", o.seeds);
  std::printf("sim    floors | cost %% | worst drift in one pull: median / max | never-pulled drift: median / max"
              " | slowest sleep after re-spawn (s): median / max | runs all asleep within 2 s | stood\n");
  for (bool direct : sims(o))
    for (int floors : o.floors) {
      std::vector<double> worst, never, slowest, cost;
      int within = 0, stood = 0;
      for (int seed = 0; seed < o.seeds; ++seed) {
        auto t = makeTower(o, direct, floors);
        Rules rules(*t, floors);
        t->runGameSeconds(2);
        const std::vector<Vec3> start = t->positions();
        std::set<int> pulled;
        std::mt19937 rng(1000u * unsigned(seed + 1) + unsigned(floors));
        float worstPull = 0, slow = 0;
        const double p0 = t->physicsSeconds(), g0 = t->gameSeconds();
        bool ok = true;
        for (int n = 0; n < 20 && ok; ++n) {
          const std::vector<int> choice = rules.allowed();
          if (choice.empty()) break;
          const int pick = choice[std::uniform_int_distribution<size_t>(0, choice.size() - 1)(rng)];
          pulled.insert(rules.id(pick));
          std::map<int, Vec3> before;
          for (int i = 0; i < t->count(); ++i)
            if (i != pick) before[rules.id(i)] = t->position(i);
          rules.pull(pick);
          const double spawned = t->gameSeconds();
          while (t->gameSeconds() < spawned + 20 && !t->allAsleep()) t->frame();
          slow = std::max(slow, float(t->gameSeconds() - spawned));
          for (auto& [id, p] : before) {
            const int i = rules.indexOf(id);
            if (i >= 0) worstPull = std::max(worstPull, glm::length(t->position(i) - p));
          }
          ok = t->standing();
        }
        float neverDrift = 0;
        for (int id = 0; id < int(start.size()); ++id) {
          const int i = rules.indexOf(id);
          if (i >= 0 && !pulled.count(id)) neverDrift = std::max(neverDrift, glm::length(t->position(i) - start[size_t(id)]));
        }
        worst.push_back(worstPull);
        never.push_back(neverDrift);
        slowest.push_back(slow);
        cost.push_back(costPercent(*t, p0, g0));
        within += slow <= 2.0 ? 1 : 0;
        stood += ok ? 1 : 0;
      }
      std::printf("%-6s %6d | %6.2f | %15.4f / %.4f | %18.4f / %.4f | %28.2f / %.2f | %d of %d | %d of %d\n",
                  direct ? "bullet" : "layer", floors, median(cost), median(worst), largest(worst), median(never),
                  largest(never), median(slowest), largest(slowest), within, o.seeds, stood, o.seeds);
    }
}

// A block held by the hand: every frame its position is set to the finger's point at its
// height and its velocity zeroed. The finger moves along the block's length at 1 unit per
// real second, back and forth within `reach` of where the block was picked up.
void drag(const Options& o) {
  const int seeds = std::min(o.seeds, 3);
  std::printf("\ndrag: a block held for 300 game s, moved 1 unit per real s (%d seeds)\n", seeds);
  std::printf("sim    floors | reach | cost %%: median / max | drift of the others: median / max | after release"
              " | stood\n");
  for (bool direct : sims(o))
    for (float reach : o.reaches)
      for (int floors : o.floors) {
        std::vector<double> cost, drift, after;
        int stood = 0;
        for (int seed = o.firstSeed; seed < o.firstSeed + seeds; ++seed) {
          auto t = makeTower(o, direct, floors);
          Rules rules(*t, floors);
          t->runGameSeconds(2);
          std::mt19937 rng(77u * unsigned(seed + 1) + unsigned(floors));
          const std::vector<int> choice = rules.allowed();
          const int pick = choice[std::uniform_int_distribution<size_t>(0, choice.size() - 1)(rng)];
          std::vector<Vec3> before = t->positions();
          const Vec3 origin = t->position(pick);
          Vec3 axis = t->right(pick);
          axis.y = 0;
          axis = glm::normalize(axis);
          t->hold(pick, true);
          t->setVelocity(pick, {0, 0, 0});
          const double p0 = t->physicsSeconds(), g0 = t->gameSeconds();
          double moved = 0;
          float worst = 0;
          int framesAwake = 0, wakes = 0, frames = 0;
          bool wasAwake = false;
          auto othersDrift = [&] {
            float m = 0;
            for (int i = 0; i < t->count(); ++i)
              if (i != pick) m = std::max(m, glm::length(t->position(i) - before[size_t(i)]));
            return m;
          };
          while (t->gameSeconds() < g0 + 300) {
            moved += kFrameSeconds;  // one unit per real second
            const double period = 4 * reach;
            const double phase = std::fmod(moved, period);
            const double offset = phase < reach ? phase : phase < 3 * reach ? 2 * reach - phase : phase - 4 * reach;
            Vec3 p = origin + axis * float(offset);
            p.y = origin.y;
            t->setPosition(pick, p);
            t->setVelocity(pick, {0, 0, 0});
            t->frame();
            const bool awakeNow = t->awakeCount() > 1;
            ++frames;
            framesAwake += awakeNow ? 1 : 0;
            wakes += awakeNow && !wasAwake ? 1 : 0;
            wasAwake = awakeNow;
            if (t->gameSeconds() - g0 > 5) worst = std::max(worst, othersDrift());
          }
          cost.push_back(costPercent(*t, p0, g0));
          drift.push_back(std::max(worst, othersDrift()));
          if (o.verbose) {
            int far = 0;
            for (int i = 0; i < t->count(); ++i)
              if (i != pick && glm::length(t->position(i) - before[size_t(i)]) > 0.02f) ++far;
            std::printf("  seed %d: floor %d place %d, cost %.2f, drift %.4f, %d blocks moved > 0.02; the others awake"
                        " in %.0f %% of frames, woken %d times\n",
                        seed, t->info(pick).floor, t->info(pick).place, cost.back(), drift.back(), far,
                        100.0 * framesAwake / std::max(frames, 1), wakes);
          }
          t->hold(pick, false);
          t->runGameSeconds(5);
          after.push_back(othersDrift());
          stood += t->standing() ? 1 : 0;
        }
        std::printf("%-6s %6d | %5.1f | %13.2f / %.2f | %19.4f / %.4f | %13.4f | %d of %d\n",
                    direct ? "bullet" : "layer", floors, reach, median(cost), largest(cost), median(drift),
                    largest(drift), largest(after), stood, seeds);
      }
}

void awake(const Options& o) {
  std::printf("\nawake: settled, then every block kept awake for 300 game s\n");
  std::printf("sim    floors | cost %% | drift after 30 s | after 135 s | after 300 s | stands\n");
  for (bool direct : sims(o))
    for (int floors : o.floors) {
      auto t = makeTower(o, direct, floors);
      t->runGameSeconds(5);
      const std::vector<Vec3> start = t->positions();
      const double p0 = t->physicsSeconds(), g0 = t->gameSeconds();
      float d[3] = {0, 0, 0};
      const double at[3] = {30, 135, 300};
      for (int k = 0; k < 3; ++k) {
        while (t->gameSeconds() < g0 + at[k]) {
          for (int i = 0; i < t->count(); ++i) t->wake(i);
          t->frame();
        }
        d[k] = maxDrift(start, t->positions());
      }
      std::printf("%-6s %6d | %6.2f | %16.4f | %11.4f | %11.4f | %s\n", t->name(), floors, costPercent(*t, p0, g0),
                  d[0], d[1], d[2], t->standing() ? "yes" : "NO");
    }
}

// --- must fall ---------------------------------------------------------------------------

// Floor 5 left with its first side block only: game seconds until the top has come down 2
// units (negative: it stood for 20 s).
double floorLeftWithOneSide(const Options& o, bool direct, int floors) {
  auto t = makeTower(o, direct, floors);
  t->runGameSeconds(2);
  const float top = t->position(t->count() - 1).y;
  t->remove(5 * 3 + 2);
  t->remove(5 * 3 + 1);
  const double from = t->gameSeconds();
  while (t->gameSeconds() < from + 20) {
    t->frame();
    if (t->position(t->count() - 1).y < top - 2) return t->gameSeconds() - from;
  }
  return -1;
}

// All three blocks of the top floor given `speed` along the line they stand in: how many of
// them end below the top floor (off the tower) after 5 game seconds.
int topFloorKnockedOff(const Options& o, bool direct, int floors, float speed) {
  auto t = makeTower(o, direct, floors);
  t->runGameSeconds(2);
  const int first = t->count() - 3;
  const Vec3 along = glm::normalize(t->position(first + 2) - t->position(first));
  const float topY = t->position(first).y;
  for (int i = first; i < first + 3; ++i) t->setVelocity(i, along * speed);
  t->runGameSeconds(5);
  int off = 0;
  for (int i = first; i < first + 3; ++i) off += t->position(i).y < topY - 0.5f * t->blockScale.y ? 1 : 0;
  return off;
}

float knockOffSpeed(const Options& o, bool direct, int floors) {
  float lo = 0, hi = 12;
  for (int k = 0; k < 9; ++k) {
    const float mid = 0.5f * (lo + hi);
    (topFloorKnockedOff(o, direct, floors, mid) == 3 ? hi : lo) = mid;
  }
  return hi;
}

// A block stood on its end and leaning 12 degrees (past its balance at 9.5), falling over
// its base edge: the speed of its centre when it leans 30, 45 and 60 degrees, against the
// speed a rigid body turning about that edge would have for the height its centre lost.
struct Tip {
  float measured[3], estimate[3];
};

Tip tipOverBaseEdge(const Options& o, bool direct) {
  const float lean0 = glm::radians(12.0f);
  const float h = 3, a = 0.5f;
  const float r = 0.5f * std::sqrt(h * h + a * a);
  const float inertiaPerMass = (h * h + a * a) / 3;  // about the base edge
  const Quat rot = quatFromEulerDegrees({0, 0, 90 + 12.0f});
  const Vec3 centre{0, 0.5f * h * std::cos(lean0) + 0.5f * a * std::sin(lean0) + 0.001f, 0};
  Tip out{};
  // Both worlds: ground top at y = 0.
  std::function<Vec3()> pos, vel;
  std::function<void()> frame;
  std::unique_ptr<Scene> scene;
  std::unique_ptr<FrameLoop> loop;
  ManualFrameClock clock(kFrameSeconds);
  NoInput input;
  GameObject* block = nullptr;
  std::unique_ptr<DirectTower> directWorld;
  if (direct) {
    directWorld = std::make_unique<DirectTower>(o.tower, 0);
    const int i = directWorld->add(centre, rot, {1, 1});
    pos = [&, i] { return directWorld->position(i); };
    vel = [&, i] { return directWorld->velocity(i); };
    frame = [&] { directWorld->frame(); };
  } else {
    scene = std::make_unique<Scene>(SceneSettings{"tip", 1080, 1920});
    scene->system<PhysicsWorld>().configure(o.tower.physics);
    GameObject& g = scene->create("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.transform().setLocalScale({40, 1, 40});
    BoxColliderSettings gs;
    gs.collider.friction = o.tower.friction;
    g.add<BoxCollider>(gs);
    GameObject& b = scene->create("Block");
    b.transform().setPosition(centre);
    b.transform().setRotation(rot);
    b.transform().setLocalScale({h, a, 1});
    BoxColliderSettings bs;
    bs.size = {1, 1, 1 - o.tower.gap};
    bs.collider.friction = o.tower.friction;
    b.add<BoxCollider>(bs);
    b.add<RigidBody>();
    block = &b;
    scene->finishBuild();
    scene->setTimeScale(kTimeScale);
    loop = std::make_unique<FrameLoop>(*scene, clock, input);
    loop->setUseOverlay(false);
    pos = [&] { return block->transform().position(); };
    vel = [&] { return block->get<RigidBody>()->velocity(); };
    frame = [&] { loop->runFrame(); };
  }
  const float y0 = pos().y;
  const float marks[3] = {30, 45, 60};
  int k = 0;
  for (int n = 0; n < 6000 && k < 3; ++n) {
    frame();
    // Lean from the height of the centre above the pivot: y = r cos(lean + offset).
    const float offset = std::atan2(0.5f * a, 0.5f * h);
    const float y = pos().y;
    const float lean = glm::degrees(std::acos(std::clamp(y / r, -1.0f, 1.0f)) - offset);
    while (k < 3 && lean >= marks[k]) {
      out.measured[k] = glm::length(vel());
      out.estimate[k] = r * std::sqrt(2 * 9.81f * std::max(y0 - y, 0.0f) / inertiaPerMass);
      ++k;
    }
  }
  return out;
}

void mustFall(const Options& o) {
  std::printf("\nmust fall\n");
  for (bool direct : sims(o)) {
    const char* n = direct ? "bullet" : "layer";
    for (int floors : {18, 26})
      std::printf("%-6s floor 5 left with one side block, %d floors: top down 2 units after %.2f game s\n", n, floors,
                  floorLeftWithOneSide(o, direct, floors));
    const Tip tip = tipOverBaseEdge(o, direct);
    for (int k = 0; k < 3; ++k)
      std::printf("%-6s tip over the base edge at %d degrees: centre speed %.3f, rigid estimate %.3f (%+.1f %%)\n", n,
                  30 + 15 * k, tip.measured[k], tip.estimate[k], 100 * (tip.measured[k] / tip.estimate[k] - 1));
    for (int floors : {10, 18})
      std::printf("%-6s top floor pushed sideways, %d floors: all three knocked off from %.3f units per s\n", n, floors,
                  knockOffSpeed(o, direct, floors));
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::vector<int> floors;
  PhysicsSettings& p = o.tower.physics;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() { return i + 1 < argc ? argv[++i] : "0"; };
    if (a == "--iterations") p.solverIterations = std::atoi(next());
    else if (a == "--substeps") p.subSteps = std::atoi(next());
    else if (a == "--gap") o.tower.gap = float(std::atof(next()));
    else if (a == "--friction") o.tower.friction = float(std::atof(next()));
    else if (a == "--tick") p.tickSeconds = std::atof(next());
    else if (a == "--sleep-after") p.sleepAfterSeconds = float(std::atof(next()));
    else if (a == "--sleep-speed") p.sleepLinearSpeed = float(std::atof(next()));
    else if (a == "--margin") p.collisionMarginUnits = float(std::atof(next()));
    else if (a == "--damping") p.linearDampingPerSecond = p.angularDampingPerSecond = float(std::atof(next()));
    else if (a == "--warm") p.warmStartingFactor = float(std::atof(next()));
    else if (a == "--erp") p.contactErp = float(std::atof(next()));
    else if (a == "--quiet") p.quietCorrectionDepthUnits = float(std::atof(next()));
    else if (a == "--slop") p.allowedOverlapUnits = float(std::atof(next()));
    else if (a == "--fine-above") p.subStepAboveSpeed = float(std::atof(next()));
    else if (a == "--seeds") o.seeds = std::max(1, std::atoi(next()));
    else if (a == "--direct") o.layer = false;
    else if (a == "--layer") o.direct = false;
    else if (a == "--no-hold") o.tower.useHold = false;
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--reach") o.reaches = {float(std::atof(next()))};
    else if (a == "--first-seed") o.firstSeed = std::max(0, std::atoi(next()));
    else if (a == "--only") o.only = next();
    else floors.push_back(std::atoi(a.c_str()));
  }
  if (!floors.empty()) o.floors = floors;
  std::printf("layer: tick %.4f s, sub-steps %d, iterations %d, fine above %.2f; gap %.3f, friction %.2f, time scale %.1f\n",
              p.tickSeconds, p.subSteps, p.solverIterations, p.subStepAboveSpeed, o.tower.gap, o.tower.friction,
              kTimeScale);
  auto run = [&](const char* name, void (*f)(const Options&)) {
    if (o.only.empty() || o.only == name) {
      f(o);
      std::fflush(stdout);
    }
  };
  run("rest", rest);
  run("pull", pull);
  run("drag", drag);
  run("awake", awake);
  run("mustfall", mustFall);
  return 0;
}
