#include "platform/render/mesh.h"

#include <cassert>

namespace tg {

Mesh boxFace(int axis, bool positive) {
  assert(axis >= 0 && axis < 3);
  return Mesh(uint8_t(Mesh::BoxFacePosX) + 2 * axis + (positive ? 0 : 1));
}

bool isBoxPart(Mesh mesh) { return mesh == Mesh::Box || mesh >= Mesh::BoxFacePosX; }

LocalBounds meshBounds(Mesh mesh) {
  switch (mesh) {
    case Mesh::Plane: return {{-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}};
    case Mesh::Box:
    case Mesh::Sphere: break;
    case Mesh::BoxFacePosX:
    case Mesh::BoxFaceNegX:
    case Mesh::BoxFacePosY:
    case Mesh::BoxFaceNegY:
    case Mesh::BoxFacePosZ:
    case Mesh::BoxFaceNegZ: {
      const int n = int(mesh) - int(Mesh::BoxFacePosX);
      const int axis = n / 2;
      LocalBounds b{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
      b.min[axis] = b.max[axis] = n % 2 == 0 ? 0.5f : -0.5f;
      return b;
    }
  }
  return {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
}

}  // namespace tg
