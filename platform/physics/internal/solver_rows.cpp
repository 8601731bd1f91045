#include "platform/physics/internal/solver_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>

namespace tg::physics_detail {

namespace {

#if defined(__SSE2__)
// Bullet's vectors are four floats; the fourth is not used and may hold anything. The
// library was built without its 16-byte alignment, so its arrays of solver bodies are not
// aligned: unaligned loads.
inline __m128 load(const btVector3& v) { return _mm_loadu_ps(&v.m_floats[0]); }
inline void store(btVector3& v, __m128 x) { _mm_storeu_ps(&v.m_floats[0], x); }

inline float sum3(__m128 v) {
  const __m128 y = _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
  const __m128 z = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2));
  return _mm_cvtss_f32(_mm_add_ss(_mm_add_ss(v, y), z));
}

// The change of relative speed along the row that the bodies' velocity changes so far give.
inline float rowSpeed(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c) {
  const __m128 s = _mm_add_ps(
      _mm_add_ps(_mm_mul_ps(load(c.m_contactNormal1), load(a.m_deltaLinearVelocity)),
                 _mm_mul_ps(load(c.m_relpos1CrossNormal), load(a.m_deltaAngularVelocity))),
      _mm_add_ps(_mm_mul_ps(load(c.m_contactNormal2), load(b.m_deltaLinearVelocity)),
                 _mm_mul_ps(load(c.m_relpos2CrossNormal), load(b.m_deltaAngularVelocity))));
  return sum3(s);
}

inline void apply(btSolverBody& body, const btVector3& normal, const btVector3& angular, float impulse) {
  if (!body.m_originalBody) return;  // the ground and other fixed bodies
  const __m128 j = _mm_set1_ps(impulse);
  const __m128 lin = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(load(normal), load(body.m_invMass)), j), load(body.m_linearFactor));
  store(body.m_deltaLinearVelocity, _mm_add_ps(load(body.m_deltaLinearVelocity), lin));
  const __m128 ang = _mm_mul_ps(load(angular), _mm_mul_ps(j, load(body.m_angularFactor)));
  store(body.m_deltaAngularVelocity, _mm_add_ps(load(body.m_deltaAngularVelocity), ang));
}

#else
// Without SSE (a page's WebAssembly): the same sums, one lane at a time.
// The change of relative speed along the row that the bodies' velocity changes so far give.
inline float rowSpeed(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c) {
  return c.m_contactNormal1.dot(a.m_deltaLinearVelocity) + c.m_relpos1CrossNormal.dot(a.m_deltaAngularVelocity) +
         c.m_contactNormal2.dot(b.m_deltaLinearVelocity) + c.m_relpos2CrossNormal.dot(b.m_deltaAngularVelocity);
}

inline void apply(btSolverBody& body, const btVector3& normal, const btVector3& angular, float impulse) {
  if (!body.m_originalBody) return;  // the ground and other fixed bodies
  body.m_deltaLinearVelocity += normal * body.m_invMass * impulse * body.m_linearFactor;
  body.m_deltaAngularVelocity += angular * (body.m_angularFactor * impulse);
}

#endif

// One row: the impulse that brings its relative speed to its target, kept within
// [lower, upper], is added to the row and applied to both bodies. Returns the change.
template <bool Upper>
inline float solveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  const float before = c.m_appliedImpulse;
  const float wanted = before + c.m_rhs - before * c.m_cfm - rowSpeed(a, b, c) * c.m_jacDiagABInv;
  float now = std::max(wanted, float(c.m_lowerLimit));
  if (Upper) now = std::min(now, float(c.m_upperLimit));
  c.m_appliedImpulse = now;
  const float delta = now - before;
  apply(a, c.m_contactNormal1, c.m_angularComponentA, delta);
  apply(b, c.m_contactNormal2, c.m_angularComponentB, delta);
  return delta;
}

}  // namespace

btScalar solveRowWithLimits(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  return solveRow<true>(a, b, c) / c.m_jacDiagABInv;
}

btScalar solveRowWithLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  return solveRow<false>(a, b, c) / c.m_jacDiagABInv;
}

btScalar ContactSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                    btPersistentManifold** manifolds, int numManifolds,
                                                    btTypedConstraint** constraints, int numConstraints,
                                                    const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
  const btScalar r = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
      bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
  // Bullet picks its rows again whenever the solver mode changes; the splitting pass and
  // joints (none here) still go through these.
  m_resolveSingleConstraintRowGeneric = &solveRowWithLimits;
  m_resolveSingleConstraintRowLowerLimit = &solveRowWithLowerLimit;
  return r;
}

// Bullet's iteration for contacts only: every contact row, then every friction row with
// its limits from its contact's push. The value returned only has to be 0 when nothing
// changed (Bullet stops early on a residual at or below its threshold, 0 here), so it is
// the largest squared change of impulse rather than Bullet's scaled residual.
btScalar ContactSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                             btPersistentManifold** manifolds, int numManifolds,
                                             btTypedConstraint** constraints, int numConstraints,
                                             const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
  // Joints, rolling friction and a shuffled or interleaved order take Bullet's own way.
  if (numConstraints > 0 || m_tmpSolverNonContactConstraintPool.size() > 0 ||
      m_tmpSolverContactRollingFrictionConstraintPool.size() > 0 || (info.m_solverMode & SOLVER_RANDMIZE_ORDER) ||
      (info.m_solverMode & SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS))
    return btSequentialImpulseConstraintSolver::solveSingleIteration(
        iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
  if (iteration >= info.m_numIterations) return 0;
  btSolverBody* solverBodies = &m_tmpSolverBodyPool[0];
  float largest = 0;
  const int contacts = m_tmpSolverContactConstraintPool.size();
  for (int i = 0; i < contacts; ++i) {
    const btSolverConstraint& c = m_tmpSolverContactConstraintPool[i];
    largest = std::max(largest, std::abs(solveRow<false>(solverBodies[c.m_solverBodyIdA], solverBodies[c.m_solverBodyIdB], c)));
  }
  const int frictions = m_tmpSolverContactFrictionConstraintPool.size();
  for (int i = 0; i < frictions; ++i) {
    btSolverConstraint& c = m_tmpSolverContactFrictionConstraintPool[i];
    const btScalar push = m_tmpSolverContactConstraintPool[c.m_frictionIndex].m_appliedImpulse;
    if (!(push > 0)) continue;
    c.m_lowerLimit = -(c.m_friction * push);
    c.m_upperLimit = c.m_friction * push;
    largest = std::max(largest, std::abs(solveRow<true>(solverBodies[c.m_solverBodyIdA], solverBodies[c.m_solverBodyIdB], c)));
  }
  return largest * largest;
}

}  // namespace tg::physics_detail
