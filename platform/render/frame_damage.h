#pragma once
// Which pixels of the kept picture a new frame must redraw, found by comparing what the last
// drawn frame was made of with what this one is made of:
// - the 3-D picture: every mesh that appeared, went, moved or changed its look covers the
//   pixels of its bounds before and after; trails and particles theirs; a caster that moved
//   also the texels of the shadow map under it before and after and every pixel whose
//   shadow may be read from them; a change to the camera, the light's fit, the fog or the
//   background redraws the whole picture.
// - the interface: each element the scene names as changed covers the pixels its quads and
//   its children's covered before and cover now; an element without drawn children whose
//   only change is a picture swapped for another of the same size (a clip's next frame)
//   covers only the pixels that show the texels in which the two differ.
// Everything else keeps its pixels, so a frame redrawn in these rectangles equals the same
// frame drawn whole.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/image_data.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/render/interface_draw_list.h"
#include "platform/render/mesh.h"
#include "platform/render/pixel_rect.h"
#include "platform/render/render_frame.h"

namespace tg {

class BackgroundImage;
class Material;

// Everything of one item its pixels depend on.
struct ItemLook {
  const void* key = nullptr;  // its renderer
  Mat4 world{1};
  Mesh mesh = Mesh::Box;
  const Material* material = nullptr;
  Color colour;
  const ImageData* texture = nullptr;
  uint64_t textureVersion = 0;
  bool transparent = false;
  float bevel = 0;
  bool operator==(const ItemLook&) const = default;
};

struct WorldRecord {
  bool valid = false;
  Vec2 screen{0, 0};
  bool hasCamera = false;
  Color background;
  Mat4 viewProjection{1};
  Vec3 cameraPosition{0, 0, 0};
  FrameLight light;
  FrameFog fog;
  const BackgroundImage* backgroundImage = nullptr;
  Color backgroundColour;
  const ImageData* backgroundPicture = nullptr;
  uint64_t backgroundVersion = 0;
  bool shadows = false;
  Mat4 lightViewProjection{1};
  std::vector<ItemLook> opaque, transparent, casters;  // casters: world and mesh
  // The pixels each item can cover, and the shadow map texels each caster's can.
  std::vector<PixelRect> opaqueRects, transparentRects, casterTexels;
  std::vector<EffectVertex> effects;
  PixelRect effectsRect;
};

// `shadows`: whether this frame draws a shadow map (the renderer's settings allow it), of
// `shadowMapSize` texels square.
WorldRecord recordWorld(const RenderFrame& frame, bool shadows, int shadowMapSize);

struct WorldDamage {
  DamageRegion pixels;
  bool wholeShadowMap = false;
  std::vector<PixelRect> shadowMapTexels;  // of a map `shadowMapSize` square
};
WorldDamage compareWorld(const WorldRecord& before, const WorldRecord& now, int shadowMapSize);

// The pixels a box `bounds` placed by `world` covers through `viewProjection` on `screen`;
// the whole screen when part of it lies behind the camera.
PixelRect screenBoundsOf(const Mat4& viewProjection, Vec2 screen, const Mat4& world, const LocalBounds& bounds);

struct InterfaceRecord {
  bool valid = false;
  const Scene* scene = nullptr;
  Vec2 screen{0, 0};
  struct Covered {
    PixelRect pixels;           // what the element and its children drew
    bool byChildren = false;    // some of it drawn by its children
  };
  // Per element (by id).
  std::unordered_map<uint64_t, Covered> covered;
  std::vector<uint64_t> pictureVersions;  // of each quad's picture as drawn (0: none)
};
InterfaceRecord recordInterface(const Scene& scene, const std::vector<InterfaceQuad>& quads);
// `quadsBefore` and `quadsNow`: the draw lists the two records were made from.
void compareInterface(const InterfaceRecord& before, const std::vector<InterfaceQuad>& quadsBefore,
                      const InterfaceRecord& now, const std::vector<InterfaceQuad>& quadsNow,
                      const Scene::TouchedElements& touched, DamageRegion& out);

}  // namespace tg
