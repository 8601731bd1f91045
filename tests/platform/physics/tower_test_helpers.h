#pragma once
// The tower game's tower on the real physics, for the tower tests: its blocks with their
// floor and place, the computer opponent's push and the re-spawn on top, laid out and chosen
// by the game's own rules (tower/rules/).
#include <algorithm>
#include <map>
#include <vector>

#include "scenes/demo/demo_tower.h"
#include "tests/platform/physics/physics_test_scene.h"
#include "tower/rules/computer_floor_rule.h"
#include "tower/rules/tower_layout.h"

namespace tg::testing {

inline constexpr double kTowerTimeScale = 3.5;

struct TowerBlock {
  GameObject* object = nullptr;
  int floor = 0;
  int place = 0;  // 1..3, 2 the middle
};

class TowerFixture {
 public:
  explicit TowerFixture(int floors) {
    DemoTowerSettings s;
    s.floors = floors;
    tower_ = buildDemoTower(t_.scene(), s);
    const std::vector<BlockSpot> spots = TowerLayout::newTower(floors, s.firstOrientation);
    for (size_t i = 0; i < tower_.blocks.size(); ++i) blocks_.push_back({tower_.blocks[i], spots[i].floor, spots[i].place + 1});
    top_ = TowerTop{floors, 0, TowerLayout::orientationAfter(floors, s.firstOrientation)};
    maxHeight_ = layout().pullLimitAfter(floors - 1);
    t_.start();
  }

  PhysicsTestScene& test() { return t_; }
  std::vector<TowerBlock>& blocks() { return blocks_; }
  GameObject& block(int floor, int place) {
    for (TowerBlock& b : blocks_)
      if (b.floor == floor && b.place == place) return *b.object;
    ADD_FAILURE() << "no block " << place << " on floor " << floor;
    return *blocks_.front().object;
  }
  GameObject& top() { return *blocks_.back().object; }
  void gameSeconds(double s) { t_.seconds(s / kTowerTimeScale); }
  double gameTime() { return t_.scene().time().gameSeconds; }

  // Removes a block at once, as a finished pull does.
  void remove(GameObject& o) {
    std::erase_if(blocks_, [&](const TowerBlock& b) { return b.object == &o; });
    t_.scene().destroy(&o);
  }

  // The computer opponent's choice: below the pull limit, what its floor rule lets it take.
  std::vector<size_t> pullable() const {
    std::map<int, FloorShape> floors;
    for (const TowerBlock& b : blocks_) floors[b.floor].add(b.place);
    std::vector<size_t> out;
    for (size_t i = 0; i < blocks_.size(); ++i) {
      const TowerBlock& b = blocks_[i];
      if (TowerLayout::mayPull(b.object->transform().position().y, maxHeight_) && floors[b.floor].computerMayTake(b.place))
        out.push_back(i);
    }
    return out;
  }

  // The hand pushes the block out along its own x axis at 5 units per game second, as the
  // computer opponent does, until it touches nothing; lets it go and frees it, lets it fall
  // for the fade-out and puts a new block on top. False if it never came free.
  bool pull(GameObject& o) {
    auto* rb = o.get<RigidBody>();
    rb->setHeld(true);
    const bool freed = t_.until(
        [&] {
          if (t_.world().openContactsOf(o) == 0) return true;
          rb->setHoldTarget(rb->holdTarget() + o.transform().right() * float(t_.scene().time().frameSeconds) * 5.0f);
          return false;
        },
        5);
    rb->setHeld(false);
    o.get<BoxCollider>()->setEnabled(false);
    gameSeconds(1.5);
    spawnOnTop();
    remove(o);
    return freed;
  }

  // The hand carries `o` from where it is to `to` at `speed` units per real second (straight,
  // at its height), then holds it there.
  void carry(GameObject& o, Vec3 to, float speed) {
    auto* rb = o.get<RigidBody>();
    if (!rb->isHeld()) rb->setHeld(true);
    const Vec3 from = rb->holdTarget();
    const float length = glm::length(to - from);
    float moved = 0;
    t_.until(
        [&] {
          if (moved >= length) return true;
          moved = std::min(length, moved + speed / 60);
          rb->setHoldTarget(from + (to - from) * (length > 0 ? moved / length : 0.0f));
          return false;
        },
        length / speed + 1);
  }

  void spawnOnTop() {
    const BlockSpot spot = top_.placeNext();
    const TowerPlacement p = layout().placement(spot);
    GameObject& b = t_.scene().instantiate(*tower_.blockTemplate, p.position, p.rotation);
    blocks_.push_back({&b, spot.floor, spot.place + 1});
    maxHeight_ = layout().pullLimitAfter(spot.floor);
  }

 private:
  TowerLayout layout() const { return TowerLayout(tower_.blockScale); }

  PhysicsTestScene t_{kTowerTimeScale};
  DemoTower tower_;
  std::vector<TowerBlock> blocks_;
  TowerTop top_;
  float maxHeight_ = 0;
};

}  // namespace tg::testing
