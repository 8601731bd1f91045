#include "platform/render/interface_draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/control_look.h"
#include "platform/ui/effective_color.h"
#include "platform/ui/text_rasterizer.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_system.h"

namespace tg {

float interfaceQuadGrowth(float cornerRadius, float edgeSoftness) {
  const bool shaped = cornerRadius > 0 || edgeSoftness > 1;
  return shaped ? std::max(1.0f, edgeSoftness) : 0.0f;
}

InterfaceQuad placedQuad(InterfaceQuad q) {
  // The quad is drawn grown by its smoothed edge; a pixel more for samples and rounding.
  const float grow = interfaceQuadGrowth(q.cornerRadius, q.edgeSoftness) + 1;
  q.bounds = PixelRect::around(q.rect.min - Vec2(grow), q.rect.max + Vec2(grow));
  return q;
}

namespace {

Color brighter(Color c, float k) { return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a}; }

ScreenRect scaledAbout(ScreenRect r, Vec2 centre, float k) {
  return {centre + (r.min - centre) * k, centre + (r.max - centre) * k};
}

}  // namespace

void buildInterfaceDrawList(Scene& scene, std::vector<InterfaceQuad>& out) {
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
          InterfaceQuad s;
          s.element = o->id();
          s.rect = ScreenRect{{r.min.x, r.min.y - depth}, {r.max.x, r.max.y - depth * 0.5f}};
          s.colour = Color{0, 0, 0, 0.32f * c.a};
          s.cornerRadius = radius + depth * 0.5f;
          s.edgeSoftness = depth * 1.3f + 1;
          out.push_back(placedQuad(s));
        }
        InterfaceQuad q;
        q.element = o->id();
        q.rect = r;
        q.colour = brighter(c, look.brightness);
        q.picture = img->picture();
        q.cornerRadius = radius;
        q.edgeSoftness = radius > 0 ? 1.0f : 0.0f;
        q.gloss = img->gloss();
        out.push_back(placedQuad(q));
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
      InterfaceQuad t;
      t.element = o->id();
      t.rect = ScreenRect{{std::round(x), std::round(y)}, {std::round(x) + size.x, std::round(y) + size.y}};
      t.colour = c;
      t.picture = std::move(text);
      out.push_back(placedQuad(t));
    }
  }
}

}  // namespace tg
