#pragma once
// The contact solver (docs/PERFORMANCE.md, "Physics"): Bullet's sequential impulse solver
// with its iterations done here. They are where a tower's step spends its time, and the
// Bullet build the program links was made without SIMD, so its own constraint rows are plain
// scalar code called through a pointer each. Here each row is solved in SSE2 in a plain
// loop, with the same arithmetic on the same structures, in the same order.
#include <btBulletDynamicsCommon.h>

namespace tg::physics_detail {

// An equality row with lower and upper limits (friction), and a row bounded below only
// (a contact's push): the same results as Bullet's scalar rows, up to rounding.
btScalar solveRowWithLimits(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);
btScalar solveRowWithLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);

class ContactSolver : public btSequentialImpulseConstraintSolver {
 protected:
  btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
  btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                int numConstraints, const btContactSolverInfo& info,
                                btIDebugDraw* debugDrawer) override;
};

}  // namespace tg::physics_detail
