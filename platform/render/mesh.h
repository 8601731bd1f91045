#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/core/math.h"

namespace tg {

// The shapes the renderer draws, all centred on the object's origin in local units:
// Box 1 x 1 x 1, Sphere of diameter 1, Plane 1 x 1 in x and z facing up (+y), and the box
// without one of its sides (BoxOpenNegX: without the side at x = -0.5, and so on): a thin slab
// on the side of an object, drawn without the side that faces into the object, which no one
// sees from outside but which would be shaded wherever it is drawn before what hides it.
enum class Mesh : uint8_t { Box, Sphere, Plane, BoxOpenPosX, BoxOpenNegX, BoxOpenPosY, BoxOpenNegY, BoxOpenPosZ, BoxOpenNegZ };
inline constexpr size_t kMeshCount = 9;
inline constexpr std::array<Mesh, kMeshCount> kAllMeshes{Mesh::Box,         Mesh::Sphere,      Mesh::Plane,
                                                         Mesh::BoxOpenPosX, Mesh::BoxOpenNegX, Mesh::BoxOpenPosY,
                                                         Mesh::BoxOpenNegY, Mesh::BoxOpenPosZ, Mesh::BoxOpenNegZ};

// The box without its side across `axis` (0 x, 1 y, 2 z) on the positive or negative end.
Mesh boxOpenAt(int axis, bool positive);
// The box, whole or open: its edges are bevelled as a box's.
bool isBoxPart(Mesh mesh);

struct LocalBounds {
  Vec3 min;
  Vec3 max;
};
LocalBounds meshBounds(Mesh mesh);

}  // namespace tg
