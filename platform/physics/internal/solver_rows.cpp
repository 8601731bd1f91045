#include "platform/physics/internal/solver_rows.h"

#include <algorithm>

namespace tg::physics_detail {

namespace {

#if defined(__SSE2__)
// Bullet's vectors are four floats; the fourth is not used and may hold anything. The
// library was built without its 16-byte alignment, so its arrays of solver bodies are not
// aligned: unaligned loads.
inline Lanes load(const btVector3& v) { return _mm_loadu_ps(&v.m_floats[0]); }
inline void store(btVector3& v, Lanes x) { _mm_storeu_ps(&v.m_floats[0], x); }
inline Lanes add(Lanes x, Lanes y) { return _mm_add_ps(x, y); }
inline Lanes mul(Lanes x, Lanes y) { return _mm_mul_ps(x, y); }
inline Lanes splat(float x) { return _mm_set1_ps(x); }
inline float sum3(Lanes v) {
  const Lanes y = _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
  const Lanes z = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2));
  return _mm_cvtss_f32(_mm_add_ss(_mm_add_ss(v, y), z));
}
#else
// The same sums one lane at a time, in the same order, so both forms round alike.
inline Lanes load(const btVector3& v) { return {{v.m_floats[0], v.m_floats[1], v.m_floats[2], v.m_floats[3]}}; }
inline void store(btVector3& v, Lanes x) {
  for (int i = 0; i < 4; ++i) v.m_floats[i] = x.v[i];
}
inline Lanes add(Lanes x, Lanes y) { return {{x.v[0] + y.v[0], x.v[1] + y.v[1], x.v[2] + y.v[2], x.v[3] + y.v[3]}}; }
inline Lanes mul(Lanes x, Lanes y) { return {{x.v[0] * y.v[0], x.v[1] * y.v[1], x.v[2] * y.v[2], x.v[3] * y.v[3]}}; }
inline Lanes splat(float x) { return {{x, x, x, x}}; }
inline float sum3(Lanes v) { return (v.v[0] + v.v[1]) + v.v[2]; }
#endif
inline Lanes zero() { return splat(0.0f); }

// The change of relative speed along the row that the bodies' velocity changes so far give.
inline float rowSpeed(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c) {
  const Lanes s = add(add(mul(load(c.m_contactNormal1), load(a.m_deltaLinearVelocity)),
                          mul(load(c.m_relpos1CrossNormal), load(a.m_deltaAngularVelocity))),
                      add(mul(load(c.m_contactNormal2), load(b.m_deltaLinearVelocity)),
                          mul(load(c.m_relpos2CrossNormal), load(b.m_deltaAngularVelocity))));
  return sum3(s);
}

inline void apply(btSolverBody& body, const btVector3& normal, const btVector3& angular, float impulse) {
  if (!body.m_originalBody) return;  // the ground and other fixed bodies
  const Lanes j = splat(impulse);
  const Lanes lin = mul(mul(mul(load(normal), load(body.m_invMass)), j), load(body.m_linearFactor));
  store(body.m_deltaLinearVelocity, add(load(body.m_deltaLinearVelocity), lin));
  const Lanes ang = mul(load(angular), mul(j, load(body.m_angularFactor)));
  store(body.m_deltaAngularVelocity, add(load(body.m_deltaAngularVelocity), ang));
}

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

namespace {

// One compact row: as solveRow, with each body's change of speed per unit impulse ready.
template <bool Upper>
inline float solveCompact(BodyDelta& a, BodyDelta& b, CompactRow& w) {
  const Lanes s = add(add(mul(w.normalA, a.linear), mul(w.turnA, a.angular)),
                      add(mul(w.normalB, b.linear), mul(w.turnB, b.angular)));
  const float before = w.impulse;
  float now = std::max(before + w.target - before * w.softness - sum3(s) * w.inverseMass, w.lower);
  if (Upper) now = std::min(now, w.upper);
  w.impulse = now;
  const Lanes j = splat(now - before);
  a.linear = add(a.linear, mul(w.pushA, j));
  a.angular = add(a.angular, mul(w.spinA, j));
  b.linear = add(b.linear, mul(w.pushB, j));
  b.angular = add(b.angular, mul(w.spinB, j));
  return now - before;
}

}  // namespace

// Rows of one contact pair follow each other in Bullet's order and all change the same two
// bodies, so each waits for the one before. Taken in turns from each pair instead, rows
// next to each other are mostly independent and the processor overlaps them. A settling
// stack converges less well in that order (it takes longer to come to rest), so it is the
// order only while a hand moves.
void ContactSolver::interleave(const btConstraintArray& pool, std::vector<int>& order, bool turns) {
  const int count = pool.size();
  order.clear();
  if (!turns) {
    for (int i = 0; i < count; ++i) order.push_back(i);
    return;
  }
  runs_.clear();  // each run's first row; the end of the last closes them
  for (int i = 0; i < count;) {
    int j = i + 1;
    while (j < count && pool[j].m_solverBodyIdA == pool[i].m_solverBodyIdA &&
           pool[j].m_solverBodyIdB == pool[i].m_solverBodyIdB)
      ++j;
    runs_.push_back(i);
    i = j;
  }
  runs_.push_back(count);
  const size_t runs = runs_.size() - 1;
  for (int k = 0;; ++k) {
    bool any = false;
    for (size_t r = 0; r < runs; ++r)
      if (runs_[r] + k < runs_[r + 1]) {
        order.push_back(runs_[r] + k);
        any = true;
      }
    if (!any) break;
  }
}

// A row's result depends on the velocities of its two bodies only, so two rows with no moving
// body in common give the same results in either order: only each body's own rows have to
// keep their order. Rows next to each other that share a body wait for each other; so each row
// goes into the first round of eight rows after the last round with one of its bodies (a
// fixed body, which takes no impulse, does not count) that still has room, and the rounds
// are solved one after the other. Every body's rows keep their order, so the sweep gives
// what it gave, to the bit, and the rows of a round overlap in the processor.
void ContactSolver::spread(const btConstraintArray& pool, std::vector<int>& order) {
  constexpr int kRound = 8;
  const int count = int(order.size());
  const btSolverBody* bodies = m_tmpSolverBodyPool.size() ? &m_tmpSolverBodyPool[0] : nullptr;
  lastRound_.assign(size_t(m_tmpSolverBodyPool.size()), -1);
  roundFill_.clear();
  nextOpen_.clear();
  // The first round at or after k with room (k itself when it is a new one), the rounds that
  // are full skipped and their links shortened as they are passed.
  const auto open = [this](int k) {
    int r = k;
    while (r < int(roundFill_.size()) && nextOpen_[size_t(r)] != r) r = nextOpen_[size_t(r)];
    while (k != r) {
      const int n = nextOpen_[size_t(k)];
      nextOpen_[size_t(k)] = r;
      k = n;
    }
    return r;
  };
  spread_.resize(size_t(count));  // each row's round
  for (int i = 0; i < count; ++i) {
    const btSolverConstraint& c = pool[order[size_t(i)]];
    const int a = c.m_solverBodyIdA, b = c.m_solverBodyIdB;
    const bool movesA = bodies[a].m_originalBody != nullptr, movesB = bodies[b].m_originalBody != nullptr;
    int from = 0;
    if (movesA) from = std::max(from, lastRound_[size_t(a)] + 1);
    if (movesB) from = std::max(from, lastRound_[size_t(b)] + 1);
    const int k = open(from);
    if (k == int(roundFill_.size())) {
      roundFill_.push_back(0);
      nextOpen_.push_back(k);
    }
    if (++roundFill_[size_t(k)] == kRound) nextOpen_[size_t(k)] = k + 1;
    spread_[size_t(i)] = k;
    if (movesA) lastRound_[size_t(a)] = k;
    if (movesB) lastRound_[size_t(b)] = k;
  }
  // Rounds to places: each round starts after the rows of the rounds before it.
  int place = 0;
  for (int& f : roundFill_) {
    const int rows = f;
    f = place;
    place += rows;
  }
  placed_.resize(size_t(count));
  for (int i = 0; i < count; ++i) placed_[size_t(roundFill_[size_t(spread_[size_t(i)])]++)] = order[size_t(i)];
  order.swap(placed_);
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
  // Joints, rolling friction and a shuffled or interleaved order take Bullet's own way.
  ours_ = numConstraints == 0 && m_tmpSolverNonContactConstraintPool.size() == 0 &&
          m_tmpSolverContactRollingFrictionConstraintPool.size() == 0 &&
          !(info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS));
  if (!ours_) return r;
  // Kept from step to step: growing them is all they are ever resized for.
  const auto copy = [this](const btConstraintArray& pool, std::vector<CompactRow>& rows, int& count,
                          std::vector<int>& order) {
    interleave(pool, order, interleaveRows);
    if (spreadRows) spread(pool, order);
    count = pool.size();
    if (rows.size() < size_t(count)) rows.resize(size_t(count) + size_t(count) / 4);
    for (int i = 0; i < pool.size(); ++i) {
      const btSolverConstraint& c = pool[order[size_t(i)]];
      CompactRow& w = rows[size_t(i)];
      const btSolverBody& a = m_tmpSolverBodyPool[c.m_solverBodyIdA];
      const btSolverBody& b = m_tmpSolverBodyPool[c.m_solverBodyIdB];
      w.normalA = load(c.m_contactNormal1);
      w.turnA = load(c.m_relpos1CrossNormal);
      w.normalB = load(c.m_contactNormal2);
      w.turnB = load(c.m_relpos2CrossNormal);
      const Lanes none = zero();
      // As Bullet's own step applies an impulse (a fixed body takes none).
      w.pushA = a.m_originalBody ? mul(mul(w.normalA, load(a.m_invMass)), load(a.m_linearFactor)) : none;
      w.spinA = a.m_originalBody ? mul(load(c.m_angularComponentA), load(a.m_angularFactor)) : none;
      w.pushB = b.m_originalBody ? mul(mul(w.normalB, load(b.m_invMass)), load(b.m_linearFactor)) : none;
      w.spinB = b.m_originalBody ? mul(load(c.m_angularComponentB), load(b.m_angularFactor)) : none;
      w.inverseMass = c.m_jacDiagABInv;
      w.target = c.m_rhs;
      w.softness = c.m_cfm;
      w.lower = c.m_lowerLimit;
      w.upper = c.m_upperLimit;
      w.friction = c.m_friction;
      w.impulse = c.m_appliedImpulse;
      w.a = c.m_solverBodyIdA;
      w.b = c.m_solverBodyIdB;
      w.contact = c.m_frictionIndex;
    }
  };
  copy(m_tmpSolverContactConstraintPool, contacts_, contactCount_, contactOrder_);
  copy(m_tmpSolverContactFrictionConstraintPool, frictions_, frictionCount_, frictionOrder_);
  // The set-up's warm start has already changed the bodies' velocities.
  deltas_.resize(size_t(m_tmpSolverBodyPool.size()));
  for (int i = 0; i < m_tmpSolverBodyPool.size(); ++i) {
    deltas_[size_t(i)].linear = load(m_tmpSolverBodyPool[i].m_deltaLinearVelocity);
    deltas_[size_t(i)].angular = load(m_tmpSolverBodyPool[i].m_deltaAngularVelocity);
  }
  // A friction row names its contact row by Bullet's place for it.
  contactAt_.resize(size_t(contactCount_));
  for (int i = 0; i < contactCount_; ++i) contactAt_[size_t(contactOrder_[size_t(i)])] = i;
  for (int i = 0; i < frictionCount_; ++i)
    frictions_[size_t(i)].contact = contactAt_[size_t(frictions_[size_t(i)].contact)];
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
  if (!ours_)
    return btSequentialImpulseConstraintSolver::solveSingleIteration(
        iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
  if (iteration >= info.m_numIterations) return 0;
  BodyDelta* solverBodies = deltas_.data();
  float largest = 0;
  CompactRow* contacts = contacts_.data();
  for (int i = 0; i < contactCount_; ++i) {
    CompactRow& w = contacts[i];
    largest = std::max(largest, std::abs(solveCompact<false>(solverBodies[w.a], solverBodies[w.b], w)));
  }
  for (int i = 0; i < frictionCount_; ++i) {
    CompactRow& w = frictions_[size_t(i)];
    const float push = contacts[w.contact].impulse;
    if (!(push > 0)) continue;
    w.lower = -(w.friction * push);
    w.upper = w.friction * push;
    largest = std::max(largest, std::abs(solveCompact<true>(solverBodies[w.a], solverBodies[w.b], w)));
  }
  return largest * largest;
}

// The impulses go back to Bullet's rows, which carry them into the contact points for the
// next step's warm start.
btScalar ContactSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                                     const btContactSolverInfo& info) {
  if (ours_) {
    for (int i = 0; i < m_tmpSolverBodyPool.size(); ++i) {
      store(m_tmpSolverBodyPool[i].m_deltaLinearVelocity, deltas_[size_t(i)].linear);
      store(m_tmpSolverBodyPool[i].m_deltaAngularVelocity, deltas_[size_t(i)].angular);
    }
    for (int i = 0; i < contactCount_; ++i)
      m_tmpSolverContactConstraintPool[contactOrder_[size_t(i)]].m_appliedImpulse = contacts_[size_t(i)].impulse;
    for (int i = 0; i < frictionCount_; ++i) {
      btSolverConstraint& c = m_tmpSolverContactFrictionConstraintPool[frictionOrder_[size_t(i)]];
      c.m_appliedImpulse = frictions_[size_t(i)].impulse;
      c.m_lowerLimit = frictions_[size_t(i)].lower;
      c.m_upperLimit = frictions_[size_t(i)].upper;
    }
    ours_ = false;
  }
  return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies, info);
}

}  // namespace tg::physics_detail
