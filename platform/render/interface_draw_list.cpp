#include "platform/render/interface_draw_list.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/control_look.h"
#include "platform/ui/effective_color.h"
#include "platform/ui/text_rasterizer.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_system.h"

namespace tg {

namespace {

// Rounded or soft-edged: the screen program shapes its alpha (otherwise a plain rectangle).
bool shaped(float cornerRadius, float edgeSoftness) { return cornerRadius > 0 || edgeSoftness > 1; }

// How far the driver's rounding may move a quad's edge against pixel centres, in pixels.
constexpr float kRoom = 0.01f;

}  // namespace

float interfaceQuadGrowth(float cornerRadius, float edgeSoftness) {
  return shaped(cornerRadius, edgeSoftness) ? std::max(1.0f, edgeSoftness) : 0.0f;
}

PixelRect pixelsDrawnBy(const InterfaceQuad& q) {
  if (shaped(q.cornerRadius, q.edgeSoftness)) return q.bounds;
  // A plain quad is drawn one sample a pixel: it reaches the pixels whose centres it covers,
  // give or take the driver's rounding.
  const PixelRect centres{int(std::ceil(q.rect.min.x - 0.5f - kRoom)), int(std::ceil(q.rect.min.y - 0.5f - kRoom)),
                          int(std::floor(q.rect.max.x - 0.5f + kRoom)) + 1, int(std::floor(q.rect.max.y - 0.5f + kRoom)) + 1};
  return centres.clipped(q.bounds);
}

InterfaceQuad placedQuad(InterfaceQuad q) {
  // The quad is drawn grown by its smoothed edge; a pixel more for samples and rounding.
  const float grow = interfaceQuadGrowth(q.cornerRadius, q.edgeSoftness) + 1;
  q.bounds = PixelRect::around(q.rect.min - Vec2(grow), q.rect.max + Vec2(grow));
  return q;
}

namespace {

// Whether every texel of `picture` that a pixel of `pixels` can sample is opaque.
bool opaqueWhereSampled(const InterfaceQuad& q, const PixelRect& pixels) {
  const ImageData& p = *q.picture;
  if (p.maker || p.width <= 0 || p.height <= 0 || p.rgba.size() < size_t(p.width) * size_t(p.height) * 4) return false;
  const Vec2 size = q.rect.max - q.rect.min;
  if (size.x <= 0 || size.y <= 0) return false;
  // Texture coordinates of the pixels' outer edges (rows of the picture from the top, pixel
  // rows from the bottom), one texel more each way for filtering. Where that reaches an edge
  // of the picture, the whole of that side, which wrapped addressing would read.
  auto texels = [](float a, float b, int n) {
    const float lo = std::min(a, b) * float(n), hi = std::max(a, b) * float(n);
    int t0 = int(std::floor(lo)) - 1, t1 = int(std::ceil(hi)) + 1;
    if (t0 < 0 || t1 > n) t0 = 0, t1 = n;
    return std::pair{t0, t1};
  };
  auto u = [&](float x) { return q.uv.x + (q.uv.z - q.uv.x) * std::clamp((x - q.rect.min.x) / size.x, 0.0f, 1.0f); };
  auto v = [&](float y) { return q.uv.w + (q.uv.y - q.uv.w) * std::clamp((y - q.rect.min.y) / size.y, 0.0f, 1.0f); };
  const auto [x0, x1] = texels(u(float(pixels.x0)), u(float(pixels.x1)), p.width);
  const auto [y0, y1] = texels(v(float(pixels.y0)), v(float(pixels.y1)), p.height);
  for (int y = y0; y < y1; ++y) {
    const uint8_t* a = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x0)) * 4 + 3];
    for (int x = x0; x < x1; ++x, a += 4)
      if (*a != 255) return false;
  }
  return true;
}

}  // namespace

bool hidesWhatIsBeneath(const InterfaceQuad& q, const PixelRect& pixels) {
  if (pixels.empty() || !(q.colour.a >= 1)) return false;
  // Inside a shaped quad by its corner radius and a soft edge more, the shape is solid.
  float inset = 0;
  if (shaped(q.cornerRadius, q.edgeSoftness)) {
    const Vec2 half = (q.rect.max - q.rect.min) * 0.5f;
    inset = std::min(q.cornerRadius, std::min(half.x, half.y)) + std::max(q.edgeSoftness, 1.0f);
  }
  // Every pixel centre of `pixels` within the solid part, with room for the driver's rounding.
  if (!(q.rect.min.x + inset + kRoom <= float(pixels.x0) + 0.5f && q.rect.min.y + inset + kRoom <= float(pixels.y0) + 0.5f &&
        q.rect.max.x - inset - kRoom >= float(pixels.x1) - 0.5f && q.rect.max.y - inset - kRoom >= float(pixels.y1) - 0.5f))
    return false;
  return !q.picture || opaqueWhereSampled(q, pixels);
}

QuadPosition firstQuadToDraw(std::span<const std::vector<InterfaceQuad>* const> lists, const PixelRect& pixels) {
  for (size_t l = lists.size(); l-- > 0;)
    for (size_t i = lists[l]->size(); i-- > 0;) {
      const InterfaceQuad& q = (*lists[l])[i];
      if (q.bounds.contains(pixels) && hidesWhatIsBeneath(q, pixels)) return {l, i};
    }
  return {lists.size(), 0};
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
