// The contact solver's spreading of its rows (platform/physics/internal/solver_rows.h) is a
// change of order that must not change a result: a small crossed stack, knocked by a block
// sliding into it, stepped once with the rows spread and once in their plain order, reads the
// same to the bit after every step, at rest and in the order used while a hand moves.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/physics/internal/solver_rows.h"

namespace tg::physics_detail {
namespace {

struct Placement {
  btVector3 position, linear, angular;
  btQuaternion rotation;
};

class StackWorld {
 public:
  StackWorld(bool spread, bool interleave) {
    solver_.spreadRows = spread;
    solver_.interleaveRows = interleave;
    world_.getSolverInfo().m_numIterations = 16;
    world_.getSolverInfo().m_solverMode =
        SOLVER_USE_WARMSTARTING | SOLVER_SIMD | SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
    world_.setGravity({0, -9.81f, 0});
    add(ground_, {20, 0.5f, 20}, {0, -0.5f, 0}, 0);
    // Three floors of three 3 x 0.5 x 1 blocks, crossed, and a block sliding into the lowest.
    for (int floor = 0; floor < 3; ++floor)
      for (int i = 0; i < 3; ++i) {
        const float across = (float(i) - 1) * 1.02f, y = 0.25f + 0.5f * float(floor);
        add(block_, {1.5f, 0.25f, 0.5f}, floor % 2 ? btVector3(across, y, 0) : btVector3(0, y, across), 1);
      }
    btRigidBody& knock = add(block_, {0.5f, 0.25f, 0.5f}, {2.5f, 0.25f, 0}, 1);
    knock.setLinearVelocity({-3, 0, 0});
  }
  ~StackWorld() {
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
  }
  void step() { world_.stepSimulation(0.005f, 0, 0.005f); }
  std::vector<Placement> placements() const {
    std::vector<Placement> out;
    for (const auto& b : bodies_)
      out.push_back({b->getWorldTransform().getOrigin(), b->getLinearVelocity(), b->getAngularVelocity(),
                     b->getWorldTransform().getRotation()});
    return out;
  }

 private:
  btRigidBody& add(std::vector<std::unique_ptr<btBoxShape>>& shapes, btVector3 half, btVector3 at, float mass) {
    shapes.push_back(std::make_unique<btBoxShape>(half));
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shapes.back()->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes.back().get(), inertia);
    info.m_startWorldTransform.setOrigin(at);
    info.m_friction = 0.8f;
    bodies_.push_back(std::make_unique<btRigidBody>(info));
    bodies_.back()->setActivationState(DISABLE_DEACTIVATION);
    world_.addRigidBody(bodies_.back().get());
    return *bodies_.back();
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  ContactSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::vector<std::unique_ptr<btBoxShape>> ground_, block_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

void expectSame(const btVector3& a, const btVector3& b, const char* what, int step, size_t body) {
  for (int i = 0; i < 3; ++i) ASSERT_EQ(a[i], b[i]) << what << " of body " << body << " after step " << step;
}

class SpreadRows : public ::testing::TestWithParam<bool> {};

TEST_P(SpreadRows, GiveTheSameStepsAsThePlainOrder) {
  StackWorld spread(true, GetParam()), plain(false, GetParam());
  float moved = 0;
  for (int step = 1; step <= 400; ++step) {
    spread.step();
    plain.step();
    const std::vector<Placement> a = spread.placements(), b = plain.placements();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      expectSame(a[i].position, b[i].position, "position", step, i);
      expectSame(a[i].linear, b[i].linear, "velocity", step, i);
      expectSame(a[i].angular, b[i].angular, "spin", step, i);
      ASSERT_EQ(a[i].rotation, b[i].rotation) << "rotation of body " << i << " after step " << step;
    }
    moved = std::max(moved, float((a[2].position - btVector3(0, 0.25f, 0)).length()));
  }
  // The knock reached the stack, so its rows did work.
  EXPECT_GT(moved, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Orders, SpreadRows, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "HandOrder" : "RestOrder"; });

}  // namespace
}  // namespace tg::physics_detail
