// A box open on one side must be the box less exactly that side: the other five with the
// box's own corners, normals, texture coordinates and winding (so a slab drawn open shows
// the same pixels as the whole one wherever it is seen), the box's bounds (culling and
// redraw rectangles), and bevelled as a box.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/mesh_geometry.h"

namespace tg {
namespace {

struct OpenSide {
  const char* name;
  int axis;
  bool positive;
  Mesh mesh;
};

void PrintTo(const OpenSide& s, std::ostream* os) { *os << s.name; }

class OpenBox : public ::testing::TestWithParam<OpenSide> {};

// The box's sides by their outward normal, each its four vertices and six indices (relative).
struct Side {
  const MeshVertex* vertices = nullptr;
  std::vector<uint32_t> corners;  // the side's triangles, as offsets into its four vertices
};

int sideOf(const MeshVertex& v) {
  for (int axis = 0; axis < 3; ++axis)
    if (std::abs(v.normal[axis]) > 0.5f) return axis * 2 + (v.normal[axis] > 0 ? 0 : 1);
  return -1;
}

std::array<Side, 6> sidesOf(const MeshGeometry& g) {
  std::array<Side, 6> sides{};
  for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
    const uint32_t first = g.indices[i] / 4 * 4;
    Side& s = sides[size_t(sideOf(g.vertices[first]))];
    s.vertices = &g.vertices[first];
    for (size_t k = 0; k < 3; ++k) s.corners.push_back(g.indices[i + k] - first);
  }
  return sides;
}

bool sameVertex(const MeshVertex& a, const MeshVertex& b) {
  for (int k = 0; k < 3; ++k)
    if (a.position[k] != b.position[k] || a.normal[k] != b.normal[k]) return false;
  return a.uv[0] == b.uv[0] && a.uv[1] == b.uv[1];
}

TEST_P(OpenBox, IsTheBoxWithoutThatSide) {
  const OpenSide& p = GetParam();
  EXPECT_EQ(boxOpenAt(p.axis, p.positive), p.mesh);
  EXPECT_TRUE(isBoxPart(p.mesh));
  const LocalBounds b = meshBounds(p.mesh), box = meshBounds(Mesh::Box);
  EXPECT_EQ(b.min, box.min);
  EXPECT_EQ(b.max, box.max);

  const MeshGeometry whole = buildMeshGeometry(Mesh::Box);
  const MeshGeometry open = buildMeshGeometry(p.mesh);
  ASSERT_EQ(open.vertices.size(), 20u);
  ASSERT_EQ(open.indices.size(), 30u);
  const std::array<Side, 6> boxSides = sidesOf(whole), openSides = sidesOf(open);
  const int missing = p.axis * 2 + (p.positive ? 0 : 1);
  for (int side = 0; side < 6; ++side) {
    if (side == missing) {
      EXPECT_EQ(openSides[size_t(side)].vertices, nullptr) << "side " << side << " should be left out";
      continue;
    }
    ASSERT_NE(openSides[size_t(side)].vertices, nullptr) << "side " << side << " is missing";
    EXPECT_EQ(openSides[size_t(side)].corners, boxSides[size_t(side)].corners) << "side " << side << " is wound otherwise";
    for (int v = 0; v < 4; ++v)
      EXPECT_TRUE(sameVertex(openSides[size_t(side)].vertices[v], boxSides[size_t(side)].vertices[v]))
          << "side " << side << " vertex " << v << " differs from the box's";
  }
}

INSTANTIATE_TEST_SUITE_P(EachSide, OpenBox,
                         ::testing::Values(OpenSide{"PlusX", 0, true, Mesh::BoxOpenPosX},
                                           OpenSide{"MinusX", 0, false, Mesh::BoxOpenNegX},
                                           OpenSide{"PlusY", 1, true, Mesh::BoxOpenPosY},
                                           OpenSide{"MinusY", 1, false, Mesh::BoxOpenNegY},
                                           OpenSide{"PlusZ", 2, true, Mesh::BoxOpenPosZ},
                                           OpenSide{"MinusZ", 2, false, Mesh::BoxOpenNegZ}),
                         [](const ::testing::TestParamInfo<OpenSide>& i) { return std::string(i.param.name); });

TEST(WholeMeshes, AreNotOpenAndOnlyBoxesAreBevelled) {
  EXPECT_TRUE(isBoxPart(Mesh::Box));
  EXPECT_FALSE(isBoxPart(Mesh::Sphere));
  EXPECT_FALSE(isBoxPart(Mesh::Plane));
  EXPECT_EQ(buildMeshGeometry(Mesh::Box).indices.size(), 36u);
}

}  // namespace
}  // namespace tg
