#include "platform/render/gl/gl_interface_pass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/control_look.h"
#include "platform/ui/effective_color.h"
#include "platform/ui/text_rasterizer.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_system.h"

namespace tg::gl {

void drawScreenRect(Program& p, MeshBuffers& meshes, ScreenRect r, Color c, GLuint texture, Vec4 uv,
                    ScreenShape shape) {
  const bool shaped = shape.cornerRadius > 0 || shape.edgeSoftness > 1;
  p.set("uRect", Vec4(r.min.x, r.min.y, r.max.x, r.max.y));
  p.set("uColor", c);
  p.set("uUvRect", uv);
  p.set("uUseTexture", texture ? 1 : 0);
  p.set("uRadius", shape.cornerRadius);
  p.set("uSoftness", shape.edgeSoftness);
  p.set("uGloss", shape.gloss);
  // A shaped rectangle is drawn a little larger, so its smoothed edge is not cut off.
  p.set("uGrow", shaped ? std::max(1.0f, shape.edgeSoftness) : 0.0f);
  if (texture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
  }
  meshes.drawScreenQuad();
}

namespace {

Color brighter(Color c, float k) { return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a}; }

ScreenRect scaledAbout(ScreenRect r, Vec2 centre, float k) {
  return {centre + (r.min - centre) * k, centre + (r.max - centre) * k};
}

}  // namespace

void drawInterface(Scene& scene, Program& p, MeshBuffers& meshes, TextureCache& textures) {
  const Vec2 screen = scene.screenSize();
  const float k = RectTransform::scaleFactor(screen);
  const UiSystem& ui = scene.system<UiSystem>();
  const ControlStates states = controlStates(ui, screen);
  for (const UiSystem::Placed& e : ui.placedElements()) {
    const GameObject* o = e.object;
    const ControlLook look = controlLook(*o, states);
    const ScreenRect r = look.scale != 1 ? scaledAbout(e.rect, look.centre, look.scale) : e.rect;
    if (const Image* img = o->get<Image>()) {
      const Color c = effectiveColor(*o);
      if (c.a > 0) {
        const float radius = cornerRadiusOf(*o) * k * look.scale;
        if (img->shadowDepth() > 0) {
          // A soft shadow under the element; a held button sinks towards it.
          const float depth = std::max(1.0f, img->shadowDepth() * k * (look.pressed ? 0.35f : 1.0f));
          const ScreenRect s{{r.min.x, r.min.y - depth}, {r.max.x, r.max.y - depth * 0.5f}};
          drawScreenRect(p, meshes, s, Color{0, 0, 0, 0.32f * c.a}, 0, {0, 0, 1, 1},
                         ScreenShape{radius + depth * 0.5f, depth * 1.3f + 1, 0});
        }
        drawScreenRect(p, meshes, r, brighter(c, look.brightness),
                       img->picture() ? textures.texture(img->picture()) : 0, {0, 0, 1, 1},
                       ScreenShape{radius, radius > 0 ? 1.0f : 0.0f, img->gloss()});
      }
    }
    if (const Label* label = o->get<Label>()) {
      const Color c = effectiveColor(*o);
      if (c.a <= 0 || label->text().empty()) continue;
      Picture text = rasterizeLabel(*label, screen);
      if (!text) continue;
      // The text keeps its pixel size: aligned in the rectangle, centred vertically.
      const Vec2 size{float(text->width), float(text->height)};
      float x = r.min.x;
      if (label->alignment() == TextAlign::Center) x = (r.min.x + r.max.x - size.x) * 0.5f;
      if (label->alignment() == TextAlign::Right) x = r.max.x - size.x;
      const float y = (r.min.y + r.max.y - size.y) * 0.5f;
      const ScreenRect tr{{std::round(x), std::round(y)}, {std::round(x) + size.x, std::round(y) + size.y}};
      drawScreenRect(p, meshes, tr, c, textures.texture(text));
    }
  }
}

}  // namespace tg::gl
