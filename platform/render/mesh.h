#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/core/math.h"

namespace tg {

// The shapes the renderer draws, all centred on the object's origin in local units:
// Box 1 x 1 x 1, Sphere of diameter 1, Plane 1 x 1 in x and z facing up (+y), and each of the
// box's six sides alone (BoxFacePosX: the square at x = +0.5 facing +x, and so on), the same
// square the box has there. An object whose six children each draw one side, at the object's
// own placement, looks like one box with a material on each side, at a box's cost.
enum class Mesh : uint8_t { Box, Sphere, Plane, BoxFacePosX, BoxFaceNegX, BoxFacePosY, BoxFaceNegY, BoxFacePosZ, BoxFaceNegZ };
inline constexpr size_t kMeshCount = 9;
inline constexpr std::array<Mesh, kMeshCount> kAllMeshes{Mesh::Box,         Mesh::Sphere,      Mesh::Plane,
                                                         Mesh::BoxFacePosX, Mesh::BoxFaceNegX, Mesh::BoxFacePosY,
                                                         Mesh::BoxFaceNegY, Mesh::BoxFacePosZ, Mesh::BoxFaceNegZ};

// The side of the box across `axis` (0 x, 1 y, 2 z) on its positive or negative end.
Mesh boxFace(int axis, bool positive);
// The box or one of its sides: its edges are bevelled as a box's.
bool isBoxPart(Mesh mesh);

struct LocalBounds {
  Vec3 min;
  Vec3 max;
};
LocalBounds meshBounds(Mesh mesh);

}  // namespace tg
