#include "platform/render/mesh.h"

namespace tg {

LocalBounds meshBounds(Mesh mesh) {
  switch (mesh) {
    case Mesh::Plane: return {{-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}};
    case Mesh::Box:
    case Mesh::Sphere: break;
  }
  return {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
}

}  // namespace tg
