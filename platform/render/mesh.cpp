/*
 * Finds open boxes by arithmetic on the Mesh enum's order, and gives each shape its bounds.
 */
#include "platform/render/mesh.h"

#include <cassert>

namespace tg {

Mesh boxOpenAt(int axis, bool positive) {
  assert(axis >= 0 && axis < 3);
  // Axis 1, negative end: 3 + 2 * 1 + 1 = 6, which is BoxOpenNegY.
  return Mesh(uint8_t(Mesh::BoxOpenPosX) + 2 * axis + (positive ? 0 : 1));
}

// Holds only while the open boxes stay last in the enum.
bool isBoxPart(Mesh mesh) { return mesh == Mesh::Box || mesh >= Mesh::BoxOpenPosX; }

LocalBounds meshBounds(Mesh mesh) {
  switch (mesh) {
    case Mesh::Plane: return {{-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}};
    case Mesh::Box:
    case Mesh::Sphere: break;
    case Mesh::BoxOpenPosX:
    case Mesh::BoxOpenNegX:
    case Mesh::BoxOpenPosY:
    case Mesh::BoxOpenNegY:
    case Mesh::BoxOpenPosZ:
    case Mesh::BoxOpenNegZ: break;  // the box's bounds: the sides left reach every corner
  }
  return {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
}

}  // namespace tg
