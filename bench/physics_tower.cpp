// Physics cost and stability of the tower game's tower (10, 18 and 26 floors), headless at
// the tower's time scale, on our layer and on Bullet stepped directly. Protocols:
//   rest      untouched for 600 game seconds; then again with every block woken every 10 s
//   pull      twenty blocks pushed out by the hand one after another as the computer
//             opponent does, each re-spawned on top, the tower left to sleep in between
//             (several seeds)
//   awake     every block kept awake for 300 game seconds
//   mustfall  a floor left with one side block; a block tipping over its base edge; a
//             sideways push that knocks the top floor off
// Usage: bench_physics_tower [floors...] [--only NAME] [--seeds N] [--direct|--layer] and
// tuning overrides (bench/physics_tower_rules.h, docs/PERFORMANCE.md).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <set>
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
  int seeds = 5;
  bool layer = true, direct = true;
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

void rest(const Options& o) {
  std::printf("\nrest: untouched 600 game s | then 600 game s with every block woken every 10 s\n");
  std::printf("sim    floors | asleep after building, game s | cost %% | drift   | top sink | woken: cost %% | drift   | top sink | stands\n");
  for (bool direct : sims(o))
    for (int floors : o.floors) {
      auto t = makeTower(o, direct, floors);
      const std::vector<Vec3> start = t->positions();
      while (!t->allAsleep() && t->gameSeconds() < 600) t->frame();
      const double asleep = t->gameSeconds();
      t->runGameSeconds(600 - asleep);
      const double cost = costPercent(*t, 0, 0);
      const float drift = maxDrift(start, t->positions());
      const float sink = start.back().y - t->position(t->count() - 1).y;
      const double p0 = t->physicsSeconds(), g0 = t->gameSeconds();
      for (int k = 0; k < 60; ++k) {
        for (int i = 0; i < t->count(); ++i) t->wake(i);
        t->runGameSeconds(10);
      }
      std::printf("%-6s %6d | %29.2f | %6.2f | %7.4f | %8.4f | %13.2f | %7.4f | %8.4f | %s\n", t->name(), floors, asleep, cost, drift,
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
    if (parseTuning(a, next, o.tower)) continue;
    if (a == "--seeds") o.seeds = std::max(1, std::atoi(next()));
    else if (a == "--direct") o.layer = false;
    else if (a == "--layer") o.direct = false;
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
  run("awake", awake);
  run("mustfall", mustFall);
  return 0;
}
