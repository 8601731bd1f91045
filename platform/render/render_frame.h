#pragma once
// What one frame draws, built from a scene the same way with or without a window: the main
// camera's matrices, the visible meshes (opaque ones, then transparent ones back to front),
// trail and particle triangles, the light and the background. Building it also decides, for
// every mesh renderer, whether it was drawn.
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"
#include "platform/render/shadow_box.h"

namespace tg {

class Scene;
class Material;
class MeshRenderer;
class BackgroundImage;

struct DrawItem {
  Mat4 world;
  const Material* material;
  Mesh mesh;
  float viewDepth;  // of the object's origin, for back-to-front order
  bool castShadows;
  const MeshRenderer* renderer = nullptr;  // whose item it is, to compare two frames
};

struct EffectVertex {
  Vec3 position;
  Color color;
  // Where the vertex lies on its sprite, -1..1 from the centre: particles are round and soft
  // (their squares' corners are at length sqrt 2, outside the disc), trails soft at their sides.
  Vec2 corner{0, 0};
};

struct FrameLight {
  Vec3 direction{0.3f, -1, 0.4f};  // where the light travels, unit length
  Color color{1, 1, 1, 1};
  float intensity = 1;
  Color ambient{0.4f, 0.4f, 0.4f, 1};
  bool castShadows = false;
  float shadowStrength = 0.75f;
  Color groundAmbient{0.34f, 0.31f, 0.27f, 1};  // the ambient light from below (bounced off the ground)
};

// Distance fog: the scene fades into the background (its gradient picture where there is
// one, else the camera's background colour) between two distances from the camera.
struct FrameFog {
  bool enabled = false;
  float startUnits = 0;
  float endUnits = 0;
};

struct WorldBounds {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};
  bool empty = true;
  void add(const WorldBounds& b);
};

struct RenderFrame {
  Vec2 screen{0, 0};
  bool hasCamera = false;
  Color background{0, 0, 0, 1};
  Mat4 view{1};            // world -> view: x right, y up, z forward
  Mat4 projection{1};      // view -> OpenGL clip space (z flipped into its right-handed frame)
  Mat4 viewProjection{1};
  Vec3 cameraPosition{0, 0, 0};
  FrameLight light;
  FrameFog fog;
  const BackgroundImage* backgroundImage = nullptr;
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> transparent;  // back to front
  std::vector<EffectVertex> effects;  // trails and particles, triangles, blended
  std::vector<DrawItem> shadowCasterItems;  // opaque casters, in view or not
  WorldBounds shadowCasters;                // their bounds
  // The shadow map's box around the casters (shadow_fit.h) and world -> its clip space,
  // when the light casts shadows and something casts them. The window's renderer may draw
  // with a box it kept instead (keepShadowBox).
  bool hasShadowCasters = false;
  ShadowBox shadowBox;
  Mat4 lightViewProjection{1};

  void clear();
};

// The clip-space matrix of a camera looking along +z with y up on a screen of `screen`.
Mat4 perspectiveForView(float fieldOfViewDegrees, Vec2 screen, float nearClip, float farClip);

// Whether a box of `bounds` placed by `world` may be seen through `viewProjection` (a
// conservative test of its eight corners against the six clip planes).
bool boundsInView(const Mat4& viewProjection, const Mat4& world, const LocalBounds& bounds);
WorldBounds worldBounds(const Mat4& world, const LocalBounds& bounds);

// Fills `frame` from `scene` and records on every mesh renderer whether it was drawn.
void buildRenderFrame(Scene& scene, RenderFrame& frame);

}  // namespace tg
