// The computer's floor rule on the plain model: for every shape a floor can have, which of
// its standing blocks the computer may take.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tower/rules/computer_floor_rule.h"

namespace tg::testing {
namespace {

struct ShapeCase {
  const char* name;
  std::string standing;    // the places (1 left, 2 middle, 3 right) still standing
  std::set<int32_t> takes;  // those of them the computer may take
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
class ComputerFloorRule : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ComputerFloorRule, TakesOnlyWhatLeavesTheFloorStanding) {
  const ShapeCase& c = GetParam();
  FloorShape floor;
  for (char place : c.standing) floor.add(place - '0');
  for (char standing : c.standing) {
    const int32_t place = standing - '0';
    EXPECT_EQ(floor.computerMayTake(place), c.takes.count(place) == 1) << "place " << place;
  }
}

INSTANTIATE_TEST_SUITE_P(Floors, ComputerFloorRule,
                         ::testing::Values(ShapeCase{"Full", "123", {1, 2, 3}}, ShapeCase{"MiddleAndLeft", "12", {1}},
                                           ShapeCase{"MiddleAndRight", "23", {3}}, ShapeCase{"BothSidesNoMiddle", "13", {}},
                                           ShapeCase{"LeftOnly", "1", {}}, ShapeCase{"MiddleOnly", "2", {}},
                                           ShapeCase{"RightOnly", "3", {}}, ShapeCase{"Empty", "", {}}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tg::testing
