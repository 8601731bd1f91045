// The level size table: "LVL" to grid width and depth.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "services/core.h"
#include "services/preference_keys.h"
#include "tests/support/test_platform.h"
#include "path/path_levels.h"

namespace tg {
namespace {

struct SizeCase {
  const char* name;
  std::optional<int32_t> level;  // none: the key is absent
  int32_t width, depth;
};

// Makes GoogleTest print the case name instead of the bytes of the struct.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class LevelSize : public ::testing::TestWithParam<SizeCase> {};

// Each case gets its own platform, so the absent key really is absent. The sizes come straight
// from the store; no scene is needed.
TEST_P(LevelSize, GridFollowsTheStoredLevel) {
  ScopedTestPlatform platform;
  if (GetParam().level) platform.store().setInt(keys::kLevel, *GetParam().level);
  EXPECT_EQ(PathLevels::GetXsize(), GetParam().width);
  EXPECT_EQ(PathLevels::GetZsize(), GetParam().depth);
}

// The rows fit a width of 10 + level / 10 up to 16 and a depth of 8 + level / 8 up to 15, in whole
// numbers: level 25 gives 10 + 2 = 12 and 8 + 3 = 11. Cases sit on both sides of a step, such as 7
// and 8 or 59 and 60. A negative level gets the first size.
INSTANTIATE_TEST_SUITE_P(Levels, LevelSize,
                         ::testing::Values(SizeCase{"Absent", std::nullopt, 10, 8}, SizeCase{"Level1", 1, 10, 8},
                                           SizeCase{"Level7", 7, 10, 8}, SizeCase{"Level8", 8, 10, 9},
                                           SizeCase{"Level10", 10, 11, 9}, SizeCase{"Level25", 25, 12, 11},
                                           SizeCase{"Level56", 56, 15, 15}, SizeCase{"Level59", 59, 15, 15},
                                           SizeCase{"Level60", 60, 16, 15}, SizeCase{"Level1000", 1000, 16, 15},
                                           SizeCase{"LargestLevel", INT32_MAX, 16, 15},
                                           SizeCase{"NegativeHandEdit", -25, 10, 8}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(LevelSize, FirstLevelsAreTenByEight) {
  EXPECT_EQ(PathLevels::InitialX(), 10);
  EXPECT_EQ(PathLevels::InitialZ(), 8);
}

// Skins 11 to 14 borrow the colour of another skin, while numbers outside the known range, such as
// 15 and -1, get the colour of skin 0.
TEST(SkinColour, KnownSkinsAndFallback) {
  EXPECT_EQ(PathLevels::GetSkinColor(3), (Color{1, 0.8855017f, 0}));
  EXPECT_EQ(PathLevels::GetSkinColor(11), PathLevels::GetSkinColor(7));
  EXPECT_EQ(PathLevels::GetSkinColor(12), PathLevels::GetSkinColor(1));
  EXPECT_EQ(PathLevels::GetSkinColor(13), PathLevels::GetSkinColor(10));
  EXPECT_EQ(PathLevels::GetSkinColor(14), PathLevels::GetSkinColor(1));
  EXPECT_EQ(PathLevels::GetSkinColor(15), PathLevels::GetSkinColor(0));
  EXPECT_EQ(PathLevels::GetSkinColor(-1), PathLevels::GetSkinColor(0));
  EXPECT_EQ(PathLevels::GetSkinColor(0).a, 1.0f);
}

}  // namespace
}  // namespace tg
