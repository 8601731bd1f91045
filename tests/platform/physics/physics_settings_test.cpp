// The program's settings carry the physics tuning: their defaults are the tuned ones, and a
// value set on the command line reaches the world.
#include <gtest/gtest.h>

#include "platform/physics/physics_settings.h"
#include "platform/sys/settings.h"

namespace tg {
namespace {

// Checks how program settings become physics settings: physicsSettingsFrom converts a Settings
// object, first untouched, then after applySetting has put text values into it. The expected
// defaults come from a default-built PhysicsSettings instead of literals, so changing a compared
// default on one side only makes the first test fail.
TEST(PhysicsSettingsFromProgramSettings, DefaultsAreTheTunedOnes) {
  const PhysicsSettings tuned;
  const PhysicsSettings p = physicsSettingsFrom(Settings{});
  // EXPECT_EQ demands the exact value, while EXPECT_FLOAT_EQ below accepts a difference of up to
  // four units in the last place.
  EXPECT_EQ(p.tickSeconds, tuned.tickSeconds);
  EXPECT_EQ(p.subSteps, tuned.subSteps);
  EXPECT_EQ(p.handSubSteps, tuned.handSubSteps);
  EXPECT_EQ(p.solverIterations, tuned.solverIterations);
  EXPECT_FLOAT_EQ(p.subStepAboveSpeed, tuned.subStepAboveSpeed);
  EXPECT_FLOAT_EQ(p.collisionMarginUnits, tuned.collisionMarginUnits);
  EXPECT_FLOAT_EQ(p.touchingDistanceUnits, tuned.touchingDistanceUnits);
  EXPECT_FLOAT_EQ(p.keepTouchingDistanceUnits, tuned.keepTouchingDistanceUnits);
  EXPECT_FLOAT_EQ(p.defaultFriction, tuned.defaultFriction);
  EXPECT_FLOAT_EQ(p.linearDampingPerSecond, tuned.linearDampingPerSecond);
  EXPECT_FLOAT_EQ(p.angularDampingPerSecond, tuned.angularDampingPerSecond);
  EXPECT_FLOAT_EQ(p.sleepLinearSpeed, tuned.sleepLinearSpeed);
  EXPECT_FLOAT_EQ(p.sleepAngularSpeedRadians, tuned.sleepAngularSpeedRadians);
  EXPECT_FLOAT_EQ(p.sleepAfterSeconds, tuned.sleepAfterSeconds);
  EXPECT_FLOAT_EQ(p.handMaxSpeed, tuned.handMaxSpeed);
}

TEST(PhysicsSettingsFromProgramSettings, SetValuesArriveAndBadOnesAreRefused) {
  Settings s;
  std::string error;
  // ASSERT stops the test here if a good value is refused, and prints the reason from error.
  ASSERT_TRUE(applySetting(s, "solverIterations", "30", &error)) << error;
  ASSERT_TRUE(applySetting(s, "physicsSleepAfterSeconds", "1.5", &error)) << error;
  EXPECT_FALSE(applySetting(s, "physicsLinearDampingPerSecond", "2", &error));
  EXPECT_FALSE(applySetting(s, "physicsSubSteps", "0", &error));
  const PhysicsSettings p = physicsSettingsFrom(s);
  EXPECT_EQ(p.solverIterations, 30);
  EXPECT_FLOAT_EQ(p.sleepAfterSeconds, 1.5f);
  // The refused "2" must leave no trace, so the converted value is still the default.
  EXPECT_FLOAT_EQ(p.linearDampingPerSecond, PhysicsSettings{}.linearDampingPerSecond);
}

}  // namespace
}  // namespace tg
