#pragma once
#include <cstdint>

#include "platform/core/math.h"

namespace tg {

// The shapes the renderer draws, all centred on the object's origin in local units:
// Box 1 x 1 x 1, Sphere of diameter 1, Plane 1 x 1 in x and z facing up (+y).
enum class Mesh : uint8_t { Box, Sphere, Plane };

struct LocalBounds {
  Vec3 min;
  Vec3 max;
};
LocalBounds meshBounds(Mesh mesh);

}  // namespace tg
