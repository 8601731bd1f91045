// The points of a completed level on the plain rules: half the path cells, half the level,
// plus 30. A level the store holds below 1 (edited by hand) plays and pays as level 1, and no
// level pays past the 32-bit range or below 30.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "path/path_rules.h"

namespace tg {
namespace {

struct PointsCase {
  const char* name;
  int32_t pathCells, storedLevel, points;
};
void PrintTo(const PointsCase& c, std::ostream* os) { *os << c.name; }

class LevelPoints : public ::testing::TestWithParam<PointsCase> {};

TEST_P(LevelPoints, FollowTheLevelInsideItsRange) {
  EXPECT_EQ(levelPoints(GetParam().pathCells, GetParam().storedLevel), GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelPoints,
    ::testing::Values(PointsCase{"FirstLevel", 30, 1, 45}, PointsCase{"TenthLevel", 41, 10, 55},
                      PointsCase{"LevelZero", 30, 0, 45}, PointsCase{"NegativeLevel", 30, -1000000000, 45},
                      PointsCase{"LowestLevel", 30, INT32_MIN, 45},
                      PointsCase{"ABillion", 30, 1000000000, 15 + 500000000 + 30},
                      PointsCase{"LargestLevel", 30, INT32_MAX, 15 + INT32_MAX / 2 + 30},
                      PointsCase{"NoMorePointsThanTheRange", INT32_MAX, INT32_MAX, INT32_MAX},
                      PointsCase{"NoCellsAtAll", 0, 1, 30}),
    [](const ::testing::TestParamInfo<PointsCase>& i) { return std::string(i.param.name); });

TEST(PlayableLevel, IsOneAndUp) {
  EXPECT_EQ(playableLevel(-1000000000), 1);
  EXPECT_EQ(playableLevel(0), 1);
  EXPECT_EQ(playableLevel(1), 1);
  EXPECT_EQ(playableLevel(23), 23);
  EXPECT_EQ(playableLevel(INT32_MAX), INT32_MAX);
}

}  // namespace
}  // namespace tg
