#include "render/gl/gl_interface_pass.h"

#include <cmath>

#include "core/game_object.h"
#include "core/scene.h"
#include "ui/effective_color.h"
#include "ui/text_rasterizer.h"
#include "ui/ui_elements.h"
#include "ui/ui_system.h"

namespace tg::gl {

void drawScreenRect(Program& p, MeshBuffers& meshes, ScreenRect r, Color c, GLuint texture, Vec4 uv) {
  p.set("uRect", Vec4(r.min.x, r.min.y, r.max.x, r.max.y));
  p.set("uColor", c);
  p.set("uUvRect", uv);
  p.set("uUseTexture", texture ? 1 : 0);
  if (texture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
  }
  meshes.drawScreenQuad();
}

void drawInterface(Scene& scene, Program& p, MeshBuffers& meshes, TextureCache& textures) {
  const Vec2 screen = scene.screenSize();
  for (GameObject* o : scene.system<UiSystem>().drawOrder()) {
    const RectTransform* rt = o->get<RectTransform>();
    if (!rt) continue;
    const ScreenRect r = rt->screenRect(screen);
    if (const Image* img = o->get<Image>()) {
      const Color c = effectiveColor(*o);
      if (c.a > 0) drawScreenRect(p, meshes, r, c, img->picture() ? textures.texture(img->picture()) : 0);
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
