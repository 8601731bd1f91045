#pragma once
// Vertex data of the built-in meshes: positions, normals and texture coordinates, wound so
// that faces seen from outside are counter-clockwise on screen (the world is left-handed).
#include <cstdint>
#include <vector>

#include "platform/render/mesh.h"

namespace tg {

struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
};

struct MeshGeometry {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles
};

MeshGeometry buildMeshGeometry(Mesh mesh);

}  // namespace tg
