#include <algorithm>

#include "path/path_levels.h"
#include "path/path_rules.h"
#include "platform/core/platform_services.h"
#include "services/preference_keys.h"
#include "platform/store/preference_store.h"

namespace tg {

namespace {
// Levels grow until this one; every later level has the largest grid.
constexpr int32_t kLastGrowingLevel = 60;

int32_t capped(int32_t level) { return std::clamp(level, 0, kLastGrowingLevel); }
}  // namespace

int32_t PathLevels::CurrentLevel() { return playableLevel(prefs().getInt(keys::kLevel)); }

// One column more every 10 levels, one row more every 8.
int32_t PathLevels::xSizeOf(int32_t level) { return InitialX() + capped(level) / 10; }
int32_t PathLevels::zSizeOf(int32_t level) { return InitialZ() + capped(level) / 8; }
int32_t PathLevels::GetXsize() { return xSizeOf(CurrentLevel()); }
int32_t PathLevels::GetZsize() { return zSizeOf(CurrentLevel()); }

Color PathLevels::GetSkinColor(int32_t skinIndex) {
  static constexpr Color kColours[] = {
      {0.2028302f, 0.5354475f, 1.0f},  {1.0f, 0.2121383f, 0.2039216f}, {0.0f, 0.6886792f, 0.04695979f},
      {1.0f, 0.8855017f, 0.0f},        {0.6193925f, 0.2877358f, 1.0f}, {1.0f, 0.5990566f, 0.8176889f},
      {0.4198113f, 0.6981238f, 1.0f},  {1.0f, 1.0f, 1.0f},             {1.0f, 0.8192954f, 0.6745283f},
      {0.7927723f, 1.0f, 0.2f},        {0.9811321f, 0.5f, 0.15f},
  };
  // Skins 11 to 14 repeat earlier colours under their special materials.
  static constexpr int32_t kSameAs[] = {7, 1, 10, 1};
  if (skinIndex >= 0 && skinIndex <= 10) return kColours[skinIndex];
  if (skinIndex >= 11 && skinIndex <= 14) return kColours[kSameAs[skinIndex - 11]];
  return kColours[0];
}

}  // namespace tg
