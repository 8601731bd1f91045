#include "platform/render/frame_damage.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/core/game_object.h"
#include "platform/render/background_image.h"
#include "platform/render/material.h"
#include "platform/render/picture_change.h"

namespace tg {

namespace {

// Overlapping rectangles become one, until none overlap (a join may reach a third).
void joinOverlapping(std::vector<PixelRect>& v) {
  for (bool joined = true; joined;) {
    joined = false;
    std::vector<PixelRect> out;
    out.reserve(v.size());
    for (const PixelRect& r : v) {
      auto o = std::find_if(out.begin(), out.end(), [&](const PixelRect& x) { return x.intersects(r); });
      if (o == out.end()) {
        out.push_back(r);
      } else {
        *o = o->united(r);
        joined = true;
      }
    }
    v.swap(out);
  }
}

// Joins the pairs whose union wastes the fewest pixels until at most `most` are left.
void mergeDownTo(std::vector<PixelRect>& v, size_t most) {
  joinOverlapping(v);
  while (v.size() > std::max<size_t>(most, 1)) {
    size_t bi = 0, bj = 1;
    int64_t least = -1;
    for (size_t i = 0; i < v.size(); ++i)
      for (size_t j = i + 1; j < v.size(); ++j) {
        const int64_t waste = v[i].united(v[j]).area() - v[i].area() - v[j].area();
        if (least < 0 || waste < least) least = waste, bi = i, bj = j;
      }
    v[bi] = v[bi].united(v[bj]);
    v.erase(v.begin() + std::ptrdiff_t(bj));
    joinOverlapping(v);
  }
}

constexpr size_t kMostKeptRects = 64;  // beyond this, what was added is joined as it comes

}  // namespace

void DamageRegion::add(const PixelRect& r) {
  if (whole_ || r.empty()) return;
  rects_.push_back(r);
  if (rects_.size() > kMostKeptRects) mergeDownTo(rects_, kMostKeptRects / 4);
}

std::vector<PixelRect> DamageRegion::rects(const PixelRect& screen, size_t most) const {
  if (whole_) return {screen};
  std::vector<PixelRect> v;
  for (const PixelRect& r : rects_)
    if (const PixelRect c = r.clipped(screen); !c.empty()) v.push_back(c);
  mergeDownTo(v, most);
  int64_t covered = 0;
  for (const PixelRect& r : v) covered += r.area();
  // Most of the screen anyway: one rectangle costs fewer passes.
  if (covered * 10 > screen.area() * 6) return {screen};
  return v;
}

namespace {

constexpr int kPixelMargin = 2;  // rounding of the projection, samples near a pixel's edge
// The shadow lookup reads up to this many texels around its point: the soft taps' disc of
// 1.8 texels and the 2 x 2 filtered comparison, with room to spare.
constexpr int kShadowReadTexels = 4;

PixelRect screenRectOf(Vec2 screen) { return {0, 0, int(screen.x), int(screen.y)}; }

ItemLook lookOf(const DrawItem& d) {
  ItemLook l;
  l.key = d.renderer;
  l.world = d.world;
  l.mesh = d.mesh;
  l.material = d.material;
  if (const Material* m = d.material) {
    l.colour = m->color();
    l.texture = m->texture().get();
    l.textureVersion = m->texture() ? m->texture()->version : 0;
    l.transparent = m->transparent();
    l.bevel = m->edgeBevelUnits();
  }
  return l;
}

bool sameLight(const FrameLight& a, const FrameLight& b) {
  return a.direction == b.direction && a.color == b.color && a.intensity == b.intensity && a.ambient == b.ambient &&
         a.castShadows == b.castShadows && a.shadowStrength == b.shadowStrength && a.groundAmbient == b.groundAmbient;
}

bool sameView(const WorldRecord& a, const WorldRecord& b) {
  return a.screen == b.screen && a.hasCamera == b.hasCamera && a.background == b.background &&
         a.viewProjection == b.viewProjection && a.cameraPosition == b.cameraPosition && sameLight(a.light, b.light) &&
         a.fog.enabled == b.fog.enabled && a.fog.startUnits == b.fog.startUnits && a.fog.endUnits == b.fog.endUnits &&
         a.backgroundImage == b.backgroundImage && a.backgroundColour == b.backgroundColour &&
         a.backgroundPicture == b.backgroundPicture && a.backgroundVersion == b.backgroundVersion &&
         a.shadows == b.shadows && (!a.shadows || a.lightViewProjection == b.lightViewProjection);
}

// Items matched by their renderer: the pixels of every one that appeared, went or changed,
// and of all of them when their order changed.
void compareItems(const std::vector<ItemLook>& before, const std::vector<PixelRect>& beforeRects,
                  const std::vector<ItemLook>& now, const std::vector<PixelRect>& nowRects, DamageRegion& out) {
  // Mostly the same items in the same order: compared in step, without a lookup.
  bool inStep = before.size() == now.size();
  for (size_t i = 0; inStep && i < now.size(); ++i) inStep = before[i].key == now[i].key;
  if (inStep) {
    for (size_t i = 0; i < now.size(); ++i)
      if (!(before[i] == now[i])) {
        out.add(beforeRects[i]);
        out.add(nowRects[i]);
      }
    return;
  }
  std::unordered_map<const void*, size_t> at;
  at.reserve(before.size());
  for (size_t i = 0; i < before.size(); ++i) at.emplace(before[i].key, i);
  std::vector<bool> matched(before.size(), false);
  size_t lastMatched = 0;
  bool reordered = false;
  for (size_t i = 0; i < now.size(); ++i) {
    auto it = at.find(now[i].key);
    if (it == at.end() || matched[it->second]) {
      out.add(nowRects[i]);
      continue;
    }
    const size_t j = it->second;
    matched[j] = true;
    if (j < lastMatched) reordered = true;
    lastMatched = j;
    if (!(before[j] == now[i])) {
      out.add(beforeRects[j]);
      out.add(nowRects[i]);
    }
  }
  for (size_t j = 0; j < before.size(); ++j)
    if (!matched[j]) out.add(beforeRects[j]);
  if (reordered) {
    // A new order changes which of two overlapping items shows (blended back to front, or
    // at equal depths).
    for (const PixelRect& r : beforeRects) out.add(r);
    for (const PixelRect& r : nowRects) out.add(r);
  }
}

// The pixels of effect triangles; the whole screen when one reaches behind the camera.
PixelRect effectBounds(const std::vector<EffectVertex>& vertices, const Mat4& viewProjection, Vec2 screen) {
  if (vertices.empty()) return {};
  Vec2 lo(1e30f), hi(-1e30f);
  for (const EffectVertex& v : vertices) {
    const Vec4 c = viewProjection * Vec4(v.position, 1);
    if (c.w <= 1e-5f) return screenRectOf(screen);
    const Vec2 p = (Vec2(c) / c.w * 0.5f + 0.5f) * screen;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return PixelRect::around(lo, hi).grown(kPixelMargin).clipped(screenRectOf(screen));
}

// The shadow map texels a caster covers (its bounds seen from the light).
PixelRect texelsOf(const ItemLook& caster, const Mat4& lightViewProjection, int size) {
  const WorldBounds b = worldBounds(caster.world, meshBounds(caster.mesh));
  Vec2 lo(1e30f), hi(-1e30f);
  for (int c = 0; c < 8; ++c) {
    const Vec3 p{(c & 1) ? b.max.x : b.min.x, (c & 2) ? b.max.y : b.min.y, (c & 4) ? b.max.z : b.min.z};
    const Vec4 l = lightViewProjection * Vec4(p, 1);
    const Vec2 t = (Vec2(l) / l.w * 0.5f + 0.5f) * float(size);
    lo = glm::min(lo, t);
    hi = glm::max(hi, t);
  }
  return PixelRect::around(lo, hi).grown(1).clipped({0, 0, size, size});
}

// The light's box over the texels `read` as the camera sees it: every point whose shadow
// lookup reads them lies in it (the whole screen when part of it is behind the camera).
PixelRect columnOver(const PixelRect& read, const WorldRecord& w, const Mat4& fromLight, int size) {
  Vec2 lo(1e30f), hi(-1e30f);
  for (int c = 0; c < 8; ++c) {
    const Vec2 ndc = Vec2((c & 1) ? read.x1 : read.x0, (c & 2) ? read.y1 : read.y0) / float(size) * 2.0f - 1.0f;
    const Vec4 world = fromLight * Vec4(ndc, (c & 4) ? 1.0f : -1.0f, 1);
    const Vec4 clip = w.viewProjection * Vec4(Vec3(world) / world.w, 1);
    if (clip.w <= 1e-5f) return screenRectOf(w.screen);
    const Vec2 p = (Vec2(clip) / clip.w * 0.5f + 0.5f) * w.screen;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return PixelRect::around(lo, hi).grown(kPixelMargin).clipped(screenRectOf(w.screen));
}

// Where the column over `read` meets a plane mesh: the four edges of the column cut the
// plane in a parallelogram, seen through the camera. Empty when the plane's part of the
// column lies outside the light's depth range; `column` when it cannot be worked out.
PixelRect planeUnder(const PixelRect& read, const ItemLook& plane, const WorldRecord& w, const Mat4& fromLight, int size,
                     const PixelRect& column) {
  const Vec3 origin = Vec3(plane.world[3]);
  const Vec3 normal = glm::normalize(glm::inverseTranspose(glm::mat3(plane.world)) * Vec3(0, 1, 0));
  Vec2 lo(1e30f), hi(-1e30f);
  int outsideNear = 0, outsideFar = 0;
  for (int c = 0; c < 4; ++c) {
    const Vec2 ndc = Vec2((c & 1) ? read.x1 : read.x0, (c & 2) ? read.y1 : read.y0) / float(size) * 2.0f - 1.0f;
    const Vec4 a4 = fromLight * Vec4(ndc, -1, 1), b4 = fromLight * Vec4(ndc, 1, 1);
    const Vec3 a = Vec3(a4) / a4.w, b = Vec3(b4) / b4.w;
    const float along = glm::dot(b - a, normal);
    if (std::abs(along) < 1e-6f) return column;  // the light runs along the plane
    const float t = glm::dot(origin - a, normal) / along;
    outsideNear += t < 0;
    outsideFar += t > 1;
    if (t < 0 || t > 1) continue;
    const Vec4 clip = w.viewProjection * Vec4(a + (b - a) * t, 1);
    if (clip.w <= 1e-5f) return column;
    const Vec2 p = (Vec2(clip) / clip.w * 0.5f + 0.5f) * w.screen;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  if (outsideNear == 4 || outsideFar == 4) return {};
  if (outsideNear + outsideFar > 0) return column;  // cut by the ends of the light's box
  return PixelRect::around(lo, hi).grown(kPixelMargin).clipped(column);
}

// What the shadow lookups of one frame's lit items are worked out from, once a frame: the
// light's clip space back to the world and on to the screen, and of each lit item (opaque
// ones, then transparent ones) its box seen from the light and the texels that box covers.
struct LitItems {
  Mat4 fromLight{1};
  Mat4 lightToScreenClip{1};
  std::vector<Vec3> lightLo, lightHi;
  std::vector<PixelRect> texels;
};

LitItems litItemsOf(const WorldRecord& w, int size) {
  LitItems lit;
  lit.fromLight = glm::inverse(w.lightViewProjection);
  lit.lightToScreenClip = w.viewProjection * lit.fromLight;
  const size_t n = w.opaque.size() + w.transparent.size();
  lit.lightLo.reserve(n);
  lit.lightHi.reserve(n);
  lit.texels.reserve(n);
  auto add = [&](const ItemLook& item) {
    const WorldBounds b = worldBounds(item.world, meshBounds(item.mesh));
    Vec3 lo(1e30f), hi(-1e30f);
    for (int c = 0; c < 8; ++c) {
      const Vec3 p{(c & 1) ? b.max.x : b.min.x, (c & 2) ? b.max.y : b.min.y, (c & 4) ? b.max.z : b.min.z};
      const Vec4 l = w.lightViewProjection * Vec4(p, 1);
      lo = glm::min(lo, Vec3(l) / l.w);
      hi = glm::max(hi, Vec3(l) / l.w);
    }
    lit.lightLo.push_back(lo);
    lit.lightHi.push_back(hi);
    const Vec2 t0 = (Vec2(lo) * 0.5f + 0.5f) * float(size), t1 = (Vec2(hi) * 0.5f + 0.5f) * float(size);
    lit.texels.push_back(PixelRect::around(t0, t1).grown(1).clipped({0, 0, size, size}));
  };
  for (const ItemLook& i : w.opaque) add(i);
  for (const ItemLook& i : w.transparent) add(i);
  return lit;
}

// Of lit item `i`, the part under the texels `read`: its box seen from the light, cut to them
// across the light and kept to its own depth along it, as the camera sees that.
PixelRect partUnder(const PixelRect& read, size_t i, const LitItems& lit, const WorldRecord& w, int size,
                    const PixelRect& column) {
  const Vec2 readLo = Vec2(read.x0, read.y0) / float(size) * 2.0f - 1.0f;
  const Vec2 readHi = Vec2(read.x1, read.y1) / float(size) * 2.0f - 1.0f;
  const Vec3 lo(glm::max(Vec2(lit.lightLo[i]), readLo), lit.lightLo[i].z);
  const Vec3 hi(glm::min(Vec2(lit.lightHi[i]), readHi), lit.lightHi[i].z);
  if (lo.x > hi.x || lo.y > hi.y) return {};
  Vec2 slo(1e30f), shi(-1e30f);
  for (int c = 0; c < 8; ++c) {
    const Vec4 clip = lit.lightToScreenClip * Vec4((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z, 1);
    if (clip.w <= 1e-5f) return column;
    const Vec2 p = (Vec2(clip) / clip.w * 0.5f + 0.5f) * w.screen;
    slo = glm::min(slo, p);
    shi = glm::max(shi, p);
  }
  return PixelRect::around(slo, shi).grown(kPixelMargin).clipped(column);
}

// Every pixel whose shadow lookup may read the texels `t`: of each lit item the light's
// column over them reaches, the part under them (of a plane, where the column meets it), as
// one rectangle.
PixelRect pixelsReading(const PixelRect& t, const WorldRecord& w, int size, const LitItems& lit) {
  const PixelRect read = t.grown(kShadowReadTexels);
  const PixelRect column = columnOver(read, w, lit.fromLight, size);
  PixelRect reading;
  if (column.empty()) return reading;
  auto receiver = [&](const ItemLook& item, const PixelRect& rect, size_t i) {
    if (!rect.intersects(column) || !lit.texels[i].intersects(read)) return;
    const PixelRect part = item.mesh == Mesh::Plane ? planeUnder(read, item, w, lit.fromLight, size, column)
                                                    : partUnder(read, i, lit, w, size, column);
    reading = reading.united(part.clipped(rect));
  };
  for (size_t i = 0; i < w.opaque.size(); ++i) receiver(w.opaque[i], w.opaqueRects[i], i);
  for (size_t i = 0; i < w.transparent.size(); ++i)
    receiver(w.transparent[i], w.transparentRects[i], w.opaque.size() + i);
  return reading;
}

// Texel rectangles of the casters that changed are joined into this many at most before the
// pixels reading them are worked out: the six faces of a moved block, before and after, are
// mostly the same texels, and every rectangle costs a pass over every lit item.
constexpr size_t kMostChangedTexelRects = 8;

}  // namespace

PixelRect screenBoundsOf(const Mat4& viewProjection, Vec2 screen, const Mat4& world, const LocalBounds& b) {
  const Mat4 m = viewProjection * world;
  Vec2 lo(1e30f), hi(-1e30f);
  for (int c = 0; c < 8; ++c) {
    const Vec4 local{(c & 1) ? b.max.x : b.min.x, (c & 2) ? b.max.y : b.min.y, (c & 4) ? b.max.z : b.min.z, 1};
    const Vec4 p = m * local;
    if (p.w <= 1e-5f) return screenRectOf(screen);
    const Vec2 s = (Vec2(p) / p.w * 0.5f + 0.5f) * screen;
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  return PixelRect::around(lo, hi).grown(kPixelMargin).clipped(screenRectOf(screen));
}

WorldRecord recordWorld(const RenderFrame& f, bool shadows, int shadowMapSize) {
  WorldRecord w;
  w.valid = true;
  w.screen = f.screen;
  w.hasCamera = f.hasCamera;
  w.background = f.background;
  w.viewProjection = f.viewProjection;
  w.cameraPosition = f.cameraPosition;
  w.light = f.light;
  w.fog = f.fog;
  if (const BackgroundImage* b = f.backgroundImage) {
    w.backgroundImage = b;
    w.backgroundColour = b->color();
    w.backgroundPicture = b->picture().get();
    w.backgroundVersion = b->picture() ? b->picture()->version : 0;
  }
  w.shadows = shadows && f.hasShadowCasters;
  w.lightViewProjection = w.shadows ? f.lightViewProjection : Mat4(1);
  for (const DrawItem& d : f.opaque) {
    w.opaque.push_back(lookOf(d));
    w.opaqueRects.push_back(screenBoundsOf(f.viewProjection, f.screen, d.world, meshBounds(d.mesh)));
  }
  for (const DrawItem& d : f.transparent) {
    w.transparent.push_back(lookOf(d));
    w.transparentRects.push_back(screenBoundsOf(f.viewProjection, f.screen, d.world, meshBounds(d.mesh)));
  }
  if (w.shadows)
    for (const DrawItem& d : f.shadowCasterItems) {
      ItemLook l;
      l.key = d.renderer;
      l.world = d.world;
      l.mesh = d.mesh;
      w.casters.push_back(l);
      w.casterTexels.push_back(texelsOf(l, w.lightViewProjection, shadowMapSize));
    }
  w.effects = f.effects;
  w.effectsRect = effectBounds(f.effects, f.viewProjection, f.screen);
  return w;
}

WorldDamage compareWorld(const WorldRecord& before, const WorldRecord& now, int shadowMapSize) {
  WorldDamage d;
  if (!before.valid || !sameView(before, now)) {
    d.pixels.addWhole();
    d.wholeShadowMap = true;
    return d;
  }
  compareItems(before.opaque, before.opaqueRects, now.opaque, now.opaqueRects, d.pixels);
  compareItems(before.transparent, before.transparentRects, now.transparent, now.transparentRects, d.pixels);
  const bool sameEffects =
      before.effects.size() == now.effects.size() &&
      std::equal(before.effects.begin(), before.effects.end(), now.effects.begin(), [](const EffectVertex& a, const EffectVertex& b) {
        return a.position == b.position && a.color == b.color && a.corner == b.corner;
      });
  if (!sameEffects) {
    d.pixels.add(effectBounds(before.effects, before.viewProjection, before.screen));
    d.pixels.add(effectBounds(now.effects, now.viewProjection, now.screen));
  }
  if (!now.shadows) return d;
  // Casters that appeared, went or moved: their texels before and after, and the pixels
  // reading them.
  std::unordered_map<const void*, size_t> at;
  for (size_t i = 0; i < before.casters.size(); ++i) at.emplace(before.casters[i].key, i);
  std::vector<bool> matched(before.casters.size(), false);
  DamageRegion texels;
  auto changed = [&](const ItemLook& caster) { texels.add(texelsOf(caster, now.lightViewProjection, shadowMapSize)); };
  for (const ItemLook& c : now.casters) {
    auto it = at.find(c.key);
    if (it == at.end() || matched[it->second]) {
      changed(c);
      continue;
    }
    matched[it->second] = true;
    const ItemLook& b = before.casters[it->second];
    if (b.world != c.world || b.mesh != c.mesh) {
      changed(b);
      changed(c);
    }
  }
  for (size_t j = 0; j < before.casters.size(); ++j)
    if (!matched[j]) changed(before.casters[j]);
  if (texels.empty()) return d;
  d.shadowMapTexels = texels.rects({0, 0, shadowMapSize, shadowMapSize}, kMostChangedTexelRects);
  const LitItems lit = litItemsOf(now, shadowMapSize);
  for (const PixelRect& t : d.shadowMapTexels) d.pixels.add(pixelsReading(t, now, shadowMapSize, lit));
  return d;
}

namespace {
uint64_t keyOf(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }
}  // namespace

InterfaceRecord recordInterface(const Scene& scene, const std::vector<InterfaceQuad>& quads) {
  InterfaceRecord r;
  r.valid = true;
  r.scene = &scene;
  r.screen = scene.screenSize();
  r.pictureVersions.reserve(quads.size());
  const ObjectTable& table = ObjectTable::instance();
  ObjectId last{};
  std::vector<uint64_t> chain;  // the element and the objects above it, of the last quad
  for (const InterfaceQuad& q : quads) {
    r.pictureVersions.push_back(q.picture ? q.picture->version : 0);
    if (q.bounds.empty()) continue;
    if (!(q.element == last)) {
      last = q.element;
      chain.clear();
      for (const GameObject* o = table.get(q.element); o; o = o->transform().parent()) chain.push_back(keyOf(o->id()));
    }
    for (size_t i = 0; i < chain.size(); ++i) {
      InterfaceRecord::Covered& c = r.covered[chain[i]];
      c.pixels = c.pixels.united(q.bounds);
      c.byChildren = c.byChildren || i > 0;
    }
  }
  return r;
}

namespace {

bool sameButPicture(const InterfaceQuad& a, const InterfaceQuad& b) {
  return a.rect.min == b.rect.min && a.rect.max == b.rect.max && a.colour == b.colour && a.uv == b.uv &&
         a.cornerRadius == b.cornerRadius && a.edgeSoftness == b.edgeSoftness && a.gloss == b.gloss &&
         a.bounds == b.bounds && bool(a.picture) == bool(b.picture);
}

// Adds what changed of an element whose quads differ at most in their pictures, each swapped
// for another of the same size and addressing; false (nothing added) for any other change.
bool addChangedPictures(ObjectId element, const InterfaceRecord& before, const std::vector<InterfaceQuad>& quadsBefore,
                        const std::vector<InterfaceQuad>& quadsNow, DamageRegion& out) {
  auto own = [&](const std::vector<InterfaceQuad>& quads, size_t from) {
    while (from < quads.size() && !(quads[from].element == element)) ++from;
    return from;
  };
  DamageRegion found;
  size_t i = own(quadsBefore, 0), j = own(quadsNow, 0);
  for (; i < quadsBefore.size() && j < quadsNow.size(); i = own(quadsBefore, i + 1), j = own(quadsNow, j + 1)) {
    const InterfaceQuad& a = quadsBefore[i];
    const InterfaceQuad& b = quadsNow[j];
    if (!sameButPicture(a, b)) return false;
    if (a.picture == b.picture && (!a.picture || a.picture->version == before.pictureVersions[i])) continue;
    // The old picture must still hold what was drawn from it.
    if (a.picture == b.picture || a.picture->version != before.pictureVersions[i]) return false;
    const ImageData& pa = *a.picture;
    const ImageData& pb = b.picture->made();
    if (pa.width != pb.width || pa.height != pb.height || pa.clampAndFilter != pb.clampAndFilter ||
        pa.rgba.size() != pb.rgba.size() || pa.rgba.size() < size_t(pa.width) * size_t(pa.height) * 4)
      return false;
    found.add(pixelsShowingTexels(b, differingTexels(pa, pb), pa.width, pa.height));
  }
  if (i < quadsBefore.size() || j < quadsNow.size()) return false;  // a quad came or went
  out.add(found);
  return true;
}

}  // namespace

void compareInterface(const InterfaceRecord& before, const std::vector<InterfaceQuad>& quadsBefore,
                      const InterfaceRecord& now, const std::vector<InterfaceQuad>& quadsNow,
                      const Scene::TouchedElements& touched, DamageRegion& out) {
  if (!before.valid || before.scene != now.scene || before.screen != now.screen || touched.all) {
    out.addWhole();
    return;
  }
  const bool listsMatch = before.pictureVersions.size() == quadsBefore.size();
  for (ObjectId id : touched.elements) {
    const uint64_t k = keyOf(id);
    const auto b = before.covered.find(k);
    const auto n = now.covered.find(k);
    const bool bothDrawn = b != before.covered.end() && n != now.covered.end();
    if (listsMatch && bothDrawn && !b->second.byChildren && !n->second.byChildren &&
        b->second.pixels == n->second.pixels && addChangedPictures(id, before, quadsBefore, quadsNow, out))
      continue;
    if (b != before.covered.end()) out.add(b->second.pixels);
    if (n != now.covered.end()) out.add(n->second.pixels);
  }
}

}  // namespace tg
