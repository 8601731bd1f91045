/*
 * Builds indexed triangles for the built-in meshes. Boxes and the plane are put together from flat
 * quads, the sphere from a grid of rings and segments. Both ways end in addTriangle, which settles
 * the winding from a normal, so callers may give corners in either order but must add the vertices
 * first.
 */
#include "platform/render/mesh_geometry.h"

#include <cmath>

namespace tg {

namespace {

void addVertex(MeshGeometry& g, Vec3 p, Vec3 n, Vec2 uv) {
  g.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}});
}

// A triangle whose outward normal is `n`: in a left-handed world, counter-clockwise on screen
// means the ordinary cross product of its edges points inwards.
void addTriangle(MeshGeometry& g, uint32_t a, uint32_t b, uint32_t c, Vec3 n) {
  const auto pos = [&](uint32_t i) {
    const float* p = g.vertices[i].position;
    return Vec3(p[0], p[1], p[2]);
  };
  // Only the sign of the dot product counts, so `n` need not have unit length.
  const Vec3 cr = glm::cross(pos(b) - pos(a), pos(c) - pos(a));
  if (glm::dot(cr, n) > 0) std::swap(b, c);
  g.indices.insert(g.indices.end(), {a, b, c});
}

// `u` and `v` are half edges. Each quad gets four vertices of its own, so neighbouring faces keep
// separate flat normals; the picture's top row lies on the +v side.
void addQuad(MeshGeometry& g, Vec3 centre, Vec3 u, Vec3 v, Vec3 n) {
  const auto base = uint32_t(g.vertices.size());
  addVertex(g, centre - u - v, n, {0, 1});
  addVertex(g, centre + u - v, n, {1, 1});
  addVertex(g, centre + u + v, n, {1, 0});
  addVertex(g, centre - u + v, n, {0, 0});
  addTriangle(g, base, base + 1, base + 2, n);
  addTriangle(g, base, base + 2, base + 3, n);
}

void addBoxFace(MeshGeometry& g, int a, bool positive) {
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const Vec3 n = axes[a] * (positive ? 1.0f : -1.0f);
  // u runs along x wherever the face contains x (along z on the end faces), so a
  // picture's rows follow a long block's length on all four long faces.
  const int ua = a == 0 ? 2 : 0, va = 3 - a - ua;
  addQuad(g, n * 0.5f, axes[ua] * 0.5f, axes[va] * 0.5f, n);
}

MeshGeometry box() {
  MeshGeometry g;
  for (int a = 0; a < 3; ++a)
    for (bool positive : {true, false}) addBoxFace(g, a, positive);
  return g;
}

MeshGeometry openBox(Mesh open) {
  MeshGeometry g;
  // BoxOpenNegY gives n = 3: axis 3 / 2 = 1, and odd means the negative side is left out.
  const int n = int(open) - int(Mesh::BoxOpenPosX);
  for (int a = 0; a < 3; ++a)
    for (bool positive : {true, false})
      if (a != n / 2 || positive != (n % 2 == 0)) addBoxFace(g, a, positive);
  return g;
}

MeshGeometry sphere() {
  MeshGeometry g;
  constexpr int kRings = 16, kSegments = 24;
  constexpr float kPi = 3.14159265f;
  for (int r = 0; r <= kRings; ++r) {
    const float phi = kPi * float(r) / kRings;  // from the top
    // One vertex more than segments: the seam is doubled with u = 0 and u = 1, or the texture
    // would run backwards across the last segment.
    for (int s = 0; s <= kSegments; ++s) {
      const float theta = 2 * kPi * float(s) / kSegments;
      const Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      addVertex(g, n * 0.5f, n, {float(s) / kSegments, float(r) / kRings});
    }
  }
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      // A row holds 25 vertices: r = 1, s = 2 gives i0 = 27, i1 = 28, i2 = 52, i3 = 53.
      const auto i0 = uint32_t(r * (kSegments + 1) + s), i1 = i0 + 1;
      const auto i2 = uint32_t(i0 + kSegments + 1), i3 = i2 + 1;
      const auto centreNormal = [&](uint32_t a, uint32_t b, uint32_t c) {
        const auto& va = g.vertices[a].normal;
        const auto& vb = g.vertices[b].normal;
        const auto& vc = g.vertices[c].normal;
        return Vec3(va[0] + vb[0] + vc[0], va[1] + vb[1] + vc[1], va[2] + vb[2] + vc[2]);
      };
      // At a pole the whole row sits on one point, so one triangle of each cell there would have
      // no area and is skipped.
      if (r != 0) addTriangle(g, i0, i1, i2, centreNormal(i0, i1, i2));
      if (r != kRings - 1) addTriangle(g, i1, i3, i2, centreNormal(i1, i3, i2));
    }
  return g;
}

MeshGeometry plane() {
  MeshGeometry g;
  addQuad(g, {0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
  return g;
}

}  // namespace

MeshGeometry buildMeshGeometry(Mesh mesh) {
  switch (mesh) {
    case Mesh::Box: return box();
    case Mesh::Sphere: return sphere();
    case Mesh::Plane: return plane();
    case Mesh::BoxOpenPosX:
    case Mesh::BoxOpenNegX:
    case Mesh::BoxOpenPosY:
    case Mesh::BoxOpenNegY:
    case Mesh::BoxOpenPosZ:
    case Mesh::BoxOpenNegZ: return openBox(mesh);
  }
  return box();
}

}  // namespace tg
