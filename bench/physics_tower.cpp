// Physics cost and stability of the tower game's tower (10, 18 and 26 floors), headless at
// the tower's time scale. Prints one table per protocol:
//   rest   untouched for 600 game seconds
//   awake  every block kept awake (as during a drag) for 30 game seconds
//   pull   twenty blocks pushed out one after another as the computer opponent does,
//          each re-spawned on top, the tower left to settle in between
// Usage: bench_physics_tower [floors...] [--only rest|awake|pull|settle] and tuning overrides
// (--iterations, --substeps, --fine-above, --tick, --gap, --friction, --damping, --sleep-after,
// --sleep-speed, --margin, --warm, --erp, --quiet, --slop); see docs/PERFORMANCE.md.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/frame_loop.h"
#include "core/input_source.h"
#include "core/scene.h"
#include "demo_tower.h"
#include "physics/box_collider.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"

using namespace tg;

namespace {

constexpr double kTimeScale = 3.5;
constexpr double kFrameSeconds = 1.0 / 60.0;

struct Options {
  std::vector<int> floors{10, 18, 26};
  PhysicsSettings physics;
  float gap = 0.02f;
  float friction = 0.8f;
  std::string only;
};

struct Block {
  GameObject* object;
  int floor;
  int place;  // 1..3
};

class TowerRun {
 public:
  TowerRun(const Options& o, int floors) : floors_(floors), scene_(SceneSettings{"bench", 1080, 1920}) {
    scene_.system<PhysicsWorld>().configure(o.physics);
    DemoTowerSettings ts;
    ts.floors = floors;
    ts.sideGapFraction = o.gap;
    ts.friction = o.friction;
    tower_ = buildDemoTower(scene_, ts);
    for (size_t i = 0; i < tower_.blocks.size(); ++i)
      blocks_.push_back({tower_.blocks[i], int(i / 3), int(i % 3) + 1});
    orientation_ = floors % 2 == 0 ? 0 : 1;  // the ground floor was 0; each floor flipped it
    floorsReached_ = floors;
    maxHeight_ = tower_.blockScale.y * float(floors - 1) - 1.5f * tower_.blockScale.y;
    scene_.finishBuild();
    scene_.setTimeScale(kTimeScale);
    FrameLoopSettings fl;
    fl.physicsTickSeconds = o.physics.tickSeconds;
    loop_ = std::make_unique<FrameLoop>(scene_, clock_, input_, fl);
    loop_->setUseOverlay(false);
    loop_->phaseObserver = [this](FramePhase p) {
      const auto now = std::chrono::steady_clock::now();
      if (p == FramePhase::Physics) physicsStart_ = now;
      if (p == FramePhase::Pointer) physicsSeconds_ += std::chrono::duration<double>(now - physicsStart_).count();
    };
  }

  void frame() {
    loop_->runFrame();
    realSeconds_ += kFrameSeconds;
  }
  double gameSeconds() const { return scene_.time().gameSeconds; }
  void runGameSeconds(double seconds) {
    const double end = gameSeconds() + seconds;
    while (gameSeconds() < end) frame();
  }
  void resetCost() {
    physicsSeconds_ = 0;
    realSeconds_ = 0;
  }
  double costPercent() const { return realSeconds_ > 0 ? 100.0 * physicsSeconds_ / realSeconds_ : 0; }

  std::vector<Vec3> positions() const {
    std::vector<Vec3> out;
    for (const Block& b : blocks_) out.push_back(b.object->transform().position());
    return out;
  }
  float summedSpeed() const {
    float s = 0;
    for (const Block& b : blocks_) s += glm::length(b.object->get<RigidBody>()->velocity());
    return s;
  }
  bool allAsleep() const { return scene_.findSystem<PhysicsWorld>()->stats().awakeBodies == 0; }
  void wakeAll() {
    for (const Block& b : blocks_) b.object->get<RigidBody>()->wakeUp();
  }
  // A block below the ground floor's height, or lying on the ground away from the footprint.
  bool standing() const {
    const float sy = tower_.blockScale.y;
    for (const Block& b : blocks_) {
      const Vec3 p = b.object->transform().position();
      if (b.floor > 0 && p.y < 0.5f * sy) return false;
      if (std::abs(p.x - 1) > 3 || std::abs(p.z - 1) > 3) return false;
    }
    return true;
  }

  // The computer opponent's rule: below the height limit, and a full floor, or a side block
  // of a floor that still has its middle block and one side.
  std::vector<size_t> allowed() const {
    std::vector<size_t> out;
    for (size_t i = 0; i < blocks_.size(); ++i) {
      const Block& b = blocks_[i];
      if (!(b.object->transform().position().y < maxHeight_)) continue;
      int same = 0;
      bool middle = false;
      for (const Block& o : blocks_)
        if (o.floor == b.floor) {
          ++same;
          middle = middle || o.place == 2;
        }
      if (same == 3 || (same == 2 && b.place != 2 && middle)) out.push_back(i);
    }
    return out;
  }

  // Pushes block i out along its own x axis at 5 units per game second until it touches
  // nothing, frees it, lets it fall for the fade-out time and re-spawns it on top.
  // Returns false if no block was allowed.
  bool pull(size_t i) {
    GameObject* o = blocks_[i].object;
    auto* rb = o->get<RigidBody>();
    PhysicsWorld& world = *scene_.findSystem<PhysicsWorld>();
    rb->setUseGravity(false);
    rb->setFreezeRotation(true);
    for (int guard = 0; guard < 2000 && world.openContactsOf(*o) > 0; ++guard) {
      o->transform().setPosition(o->transform().position() + o->transform().right() * float(scene_.time().frameSeconds) * 5.0f);
      frame();
    }
    rb->setFreezeRotation(false);
    rb->setUseGravity(true);
    o->get<BoxCollider>()->setEnabled(false);
    blocks_.erase(blocks_.begin() + std::ptrdiff_t(i));
    runGameSeconds(1.5);  // the fade-out
    spawnOnTop();
    scene_.destroy(o);
    frame();
    return true;
  }

  void spawnOnTop() {
    if (qtyInRow_ >= 3) {
      ++floorsReached_;
      orientation_ = 1 - orientation_;
      qtyInRow_ = 0;
    }
    const TowerPlacement p = towerBlockPlacement(tower_.blockScale, floorsReached_, qtyInRow_, orientation_);
    GameObject& b = scene_.instantiate(*tower_.blockTemplate, p.position, p.rotation);
    blocks_.push_back({&b, floorsReached_, qtyInRow_ + 1});
    ++qtyInRow_;
    maxHeight_ = p.position.y - 1.5f * tower_.blockScale.y;
  }

  const std::vector<Block>& blocks() const { return blocks_; }
  Scene& scene() { return scene_; }

 private:
  int floors_;
  Scene scene_;
  ManualFrameClock clock_{kFrameSeconds};
  NoInput input_;
  std::unique_ptr<FrameLoop> loop_;
  DemoTower tower_;
  std::vector<Block> blocks_;
  int orientation_ = 0, floorsReached_ = 0, qtyInRow_ = 0;
  float maxHeight_ = 0;
  std::chrono::steady_clock::time_point physicsStart_;
  double physicsSeconds_ = 0, realSeconds_ = 0;
};

float maxDrift(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  float m = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) m = std::max(m, glm::length(a[i] - b[i]));
  return m;
}
float maxSideDrift(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  float m = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    Vec3 d = a[i] - b[i];
    d.y = 0;
    m = std::max(m, glm::length(d));
  }
  return m;
}

void rest(const Options& o) {
  std::printf("\nrest: untouched for 600 game seconds\n");
  std::printf("floors | cost %% core | max drift | sideways | summed speed < 0.05 after (game s) | stands\n");
  for (int floors : o.floors) {
    TowerRun run(o, floors);
    const std::vector<Vec3> start = run.positions();
    double calmAt = -1;
    while (run.gameSeconds() < 600) {
      run.frame();
      if (calmAt < 0 && run.summedSpeed() < 0.05f) calmAt = run.gameSeconds();
      if (calmAt >= 0 && run.summedSpeed() >= 0.05f) calmAt = -1;
    }
    std::printf("%6d | %11.2f | %9.4f | %8.4f | %34.2f | %s\n", floors, run.costPercent(),
                maxDrift(start, run.positions()), maxSideDrift(start, run.positions()), calmAt,
                run.standing() ? "yes" : "NO");
  }
}

// Where the settling moves the tower: drift per floor over the first game seconds.
void settle(const Options& o) {
  for (int floors : o.floors) {
    TowerRun run(o, floors);
    const std::vector<Vec3> start = run.positions();
    for (double t : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0}) {
      run.runGameSeconds(t - run.gameSeconds());
      const std::vector<Vec3> now = run.positions();
      std::printf("t=%.1f summed speed %.3f |", t, run.summedSpeed());
      for (int f = 0; f < floors; f += std::max(1, floors / 9)) {
        float side = 0, down = 0;
        for (int k = 0; k < 3; ++k) {
          Vec3 d = now[size_t(f * 3 + k)] - start[size_t(f * 3 + k)];
          down = std::min(down, d.y);
          d.y = 0;
          side = std::max(side, glm::length(d));
        }
        std::printf(" f%d %.4f/%.4f", f, side, down);
      }
      std::printf("\n");
    }
  }
}

void awake(const Options& o) {
  std::printf("\nawake: settled, then every block kept awake (as during a drag) for 30 game seconds\n");
  std::printf("floors | cost %% core | drift after 5 s | drift after 30 s | stands\n");
  for (int floors : o.floors) {
    TowerRun run(o, floors);
    for (double end = 20; run.gameSeconds() < end && !run.allAsleep();) run.frame();
    const std::vector<Vec3> start = run.positions();
    const double from = run.gameSeconds();
    run.resetCost();
    float drift5 = 0;
    while (run.gameSeconds() < from + 30) {
      run.wakeAll();
      run.frame();
      if (drift5 == 0 && run.gameSeconds() >= from + 5) drift5 = maxDrift(start, run.positions());
    }
    std::printf("%6d | %11.2f | %15.4f | %16.4f | %s\n", floors, run.costPercent(), drift5,
                maxDrift(start, run.positions()), run.standing() ? "yes" : "NO");
  }
}

void pull(const Options& o) {
  std::printf("\npull: twenty blocks pushed out at 5 units per game second, re-spawned on top\n");
  std::printf("floors | cost %% core (pulling) | worst drift of another block | stands after each pull\n");
  for (int floors : o.floors) {
    TowerRun run(o, floors);
    run.runGameSeconds(2);
    std::mt19937 rng(1234u + unsigned(floors));
    float worst = 0;
    bool stood = true;
    run.resetCost();
    for (int n = 0; n < 20 && stood; ++n) {
      const std::vector<size_t> ok = run.allowed();
      if (ok.empty()) break;
      const size_t pick = ok[std::uniform_int_distribution<size_t>(0, ok.size() - 1)(rng)];
      std::vector<GameObject*> others;
      std::vector<Vec3> before;
      for (size_t i = 0; i < run.blocks().size(); ++i)
        if (i != pick) {
          others.push_back(run.blocks()[i].object);
          before.push_back(run.blocks()[i].object->transform().position());
        }
      run.pull(pick);
      // Settle: until everything sleeps, at most 20 game seconds.
      for (double end = run.gameSeconds() + 20; run.gameSeconds() < end && !run.allAsleep();) run.frame();
      for (size_t i = 0; i < others.size(); ++i)
        worst = std::max(worst, glm::length(others[i]->transform().position() - before[i]));
      stood = run.standing();
    }
    std::printf("%6d | %21.2f | %28.4f | %s\n", floors, run.costPercent(), worst, stood ? "yes" : "NO");
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::vector<int> floors;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() { return i + 1 < argc ? argv[++i] : "0"; };
    if (a == "--iterations") o.physics.solverIterations = std::atoi(next());
    else if (a == "--substeps") o.physics.subSteps = std::atoi(next());
    else if (a == "--gap") o.gap = float(std::atof(next()));
    else if (a == "--friction") o.friction = float(std::atof(next()));
    else if (a == "--tick") o.physics.tickSeconds = std::atof(next());
    else if (a == "--sleep-after") o.physics.sleepAfterSeconds = float(std::atof(next()));
    else if (a == "--sleep-speed") o.physics.sleepLinearSpeed = float(std::atof(next()));
    else if (a == "--margin") o.physics.collisionMarginUnits = float(std::atof(next()));
    else if (a == "--damping") o.physics.linearDampingPerSecond = o.physics.angularDampingPerSecond = float(std::atof(next()));
    else if (a == "--warm") o.physics.warmStartingFactor = float(std::atof(next()));
    else if (a == "--erp") o.physics.contactErp = float(std::atof(next()));
    else if (a == "--quiet") o.physics.quietCorrectionDepthUnits = float(std::atof(next()));
    else if (a == "--slop") o.physics.allowedOverlapUnits = float(std::atof(next()));
    else if (a == "--fine-above") o.physics.subStepAboveSpeed = float(std::atof(next()));
    else if (a == "--only") o.only = next();
    else floors.push_back(std::atoi(a.c_str()));
  }
  if (!floors.empty()) o.floors = floors;
  std::printf("tick %.4f s, sub-steps %d, iterations %d, gap %.3f, friction %.2f, time scale %.1f\n",
              o.physics.tickSeconds, o.physics.subSteps, o.physics.solverIterations, o.gap, o.friction, kTimeScale);
  if (o.only == "settle") settle(o);
  if (o.only.empty() || o.only == "rest") rest(o);
  if (o.only.empty() || o.only == "awake") awake(o);
  if (o.only.empty() || o.only == "pull") pull(o);
  return 0;
}
