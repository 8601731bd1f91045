#pragma once
// The contact solver (docs/PERFORMANCE.md, "Physics"): Bullet's sequential impulse solver
// with its iterations done here. They are where a tower's step spends its time, and the
// Bullet build the program links was made without SIMD, so its own constraint rows are plain
// scalar code called through a pointer each. Here the rows are copied once a step into a
// compact form (each body's change of speed per unit of impulse worked out beforehand) and
// solved four lanes at a time (SSE2 where the processor has it) in a plain loop, the same
// arithmetic up to rounding; while a hand moves, the
// rows of one contact pair, which Bullet keeps together, are taken in turns with the other
// pairs' so that rows next to each other do not wait for each other. Then the rows are
// spread so that each is followed by rows of other bodies (see the .cpp): the same sweep in
// another order that gives the same results.
#include <btBulletDynamicsCommon.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <vector>

namespace tg::physics_detail {

// An equality row with lower and upper limits (friction), and a row bounded below only
// (a contact's push), on Bullet's own rows: the same results as its scalar rows, up to
// rounding. Bullet's splitting pass uses these.
btScalar solveRowWithLimits(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);
btScalar solveRowWithLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);

// Four floats, as Bullet's vectors: one SSE register, or plain floats where there is no SSE
// (a page's WebAssembly).
#if defined(__SSE2__)
using Lanes = __m128;
#else
struct alignas(16) Lanes {
  float v[4];
};
#endif

// A row of Bullet's as the iterations use it.
struct alignas(16) CompactRow {
  Lanes normalA, turnA, normalB, turnB;  // the row's direction for each body
  Lanes pushA, spinA, pushB, spinB;      // each body's change of speed per unit impulse
  float inverseMass, target, softness, lower, upper, friction, impulse;
  int a, b, contact;
};

// A solver body's change of velocity so far, as the iterations keep it: side by side for all
// bodies rather than inside Bullet's much larger solver bodies.
struct alignas(32) BodyDelta {
  Lanes linear, angular;
};

class ContactSolver : public btSequentialImpulseConstraintSolver {
 public:
  // The rows of each contact pair taken in turns with the other pairs' (see the .cpp).
  bool interleaveRows = false;
  // The rows spread apart (see the .cpp); off, in the order above. The same results either way.
  bool spreadRows = true;

 protected:
  btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
  btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                int numConstraints, const btContactSolverInfo& info,
                                btIDebugDraw* debugDrawer) override;
  btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                         const btContactSolverInfo& info) override;

 private:
  bool ours_ = false;  // this step's rows are in contacts_ and frictions_
  std::vector<CompactRow> contacts_, frictions_;
  int contactCount_ = 0, frictionCount_ = 0;
  std::vector<int> contactOrder_, frictionOrder_;  // Bullet's row for each of ours
  std::vector<BodyDelta> deltas_;  // per solver body, from the set-up's warm start to the finish
  std::vector<int> runs_, lastRound_, roundFill_, nextOpen_, spread_, placed_, contactAt_;  // scratch of the ordering
  // Both fill `order` with Bullet's rows of `pool` in the order they are to be solved in.
  void interleave(const btConstraintArray& pool, std::vector<int>& order, bool turns);
  void spread(const btConstraintArray& pool, std::vector<int>& order);
};

}  // namespace tg::physics_detail
