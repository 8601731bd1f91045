#pragma once
// What the physics benchmarks share: the tower game's rules for pulling and re-spawning,
// played on a TowerSim, and small statistics.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/physics_tower_sims.h"

namespace tg::bench {

inline constexpr double kFrameGameSeconds = kFrameSeconds * kTimeScale;

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}
inline double largest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

inline float maxDrift(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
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
  // The hand pushes block i out along its own x axis at 5 units per game second until it
  // touches nothing, lets it go and frees it, lets it fall for the fade-out and re-spawns a
  // block on top.
  void pull(int i) {
    t_.hold(i, true);
    const Vec3 along = t_.right(i);
    Vec3 target = t_.position(i);
    for (int guard = 0; guard < 2000 && t_.touchesAnything(i); ++guard) {
      target += along * float(kFrameGameSeconds * 5.0);
      t_.holdTarget(i, target);
      t_.frame();
    }
    t_.hold(i, false);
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

inline double costPercent(const TowerSim& t, double physicsFrom, double gameFrom) {
  const double real = (t.gameSeconds() - gameFrom) / kTimeScale;
  return real > 0 ? 100.0 * (t.physicsSeconds() - physicsFrom) / real : 0;
}

// The tuning overrides both physics benchmarks take (docs/PERFORMANCE.md); true when `a`
// was one of them, `next` giving its value.
template <class Next>
bool parseTuning(const std::string& a, Next next, TowerOptions& t) {
  PhysicsSettings& p = t.physics;
  if (a == "--iterations") p.solverIterations = std::atoi(next());
  else if (a == "--substeps") p.subSteps = std::atoi(next());
  else if (a == "--hand-substeps") p.handSubSteps = std::atoi(next());
  else if (a == "--hand-iterations") p.handIterations = std::atoi(next());
  else if (a == "--gap") t.gap = float(std::atof(next()));
  else if (a == "--friction") t.friction = float(std::atof(next()));
  else if (a == "--tick") p.tickSeconds = std::atof(next());
  else if (a == "--sleep-after") p.sleepAfterSeconds = float(std::atof(next()));
  else if (a == "--sleep-speed") p.sleepLinearSpeed = float(std::atof(next()));
  else if (a == "--margin") p.collisionMarginUnits = float(std::atof(next()));
  else if (a == "--damping") p.linearDampingPerSecond = p.angularDampingPerSecond = float(std::atof(next()));
  else if (a == "--calm-damping") p.calmDampingPerSecond = float(std::atof(next()));
  else if (a == "--calm-below") p.calmBelowSpeed = float(std::atof(next()));
  else if (a == "--angular-damping") p.angularDampingPerSecond = float(std::atof(next()));
  else if (a == "--warm") p.warmStartingFactor = float(std::atof(next()));
  else if (a == "--erp") p.contactErp = float(std::atof(next()));
  else if (a == "--quiet") p.quietCorrectionDepthUnits = float(std::atof(next()));
  else if (a == "--slop") p.allowedOverlapUnits = float(std::atof(next()));
  else if (a == "--fine-above") p.subStepAboveSpeed = float(std::atof(next()));
  else if (a == "--no-anchors") p.frictionAnchors = false;
  else if (a == "--hand-friction") p.handFrictionShare = float(std::atof(next()));
  else if (a == "--friction-erp") p.frictionErp = float(std::atof(next()));
  else if (a == "--hand-speed") p.handMaxSpeed = float(std::atof(next()));
  else if (a == "--hand-stiffness") p.handStiffness = float(std::atof(next()));
  else return false;
  return true;
}

}  // namespace tg::bench
