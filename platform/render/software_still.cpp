/*
 * Draws a scene into an image on the processor. drawSceneStill builds a RenderFrame, turns its
 * meshes and effects into near-clipped polygons (Pieces) once, and then lets several threads take
 * bands of rows from a shared counter. Each thread owns a Canvas, paints the background, draws all
 * pieces in order with a depth test and averages the samples into the output. The frame and pieces
 * are only read while the threads run. stillFitsInMemory estimates beforehand whether there is
 * room for the result.
 */
#include "platform/render/software_still.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "platform/core/scene.h"
#include "platform/render/background_image.h"
#include "platform/render/material.h"
#include "platform/render/mesh_geometry.h"
#include "platform/render/render_frame.h"
#include "platform/sys/memory_left.h"

namespace tg {

namespace {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

// A vertex after projection, with what is interpolated across the triangle divided by w so the
// interpolation is perspective-correct.
struct Projected {
  // Kept undivided: clipNear works with w, and fillTriangle does the division once w is known to
  // be positive.
  Vec4 clip;
  Vec3 world{0, 0, 0};
  Vec3 normal;
  Vec2 uv;
  Rgba colour;
};

// The samples of one band of rows of the picture: the whole picture at once would take 20
// bytes a sample, 80 a pixel with 2 x 2 samples, several gigabytes at the largest screens.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {}

  // Starts the band of sample rows [top, top + rows), empty and infinitely far.
  void startBand(int top, int rows) {
    top_ = top;
    rows_ = rows;
    const size_t samples = size_t(width_) * size_t(rows);
    // assign keeps the storage of the band before, so a canvas allocates once for its largest band
    // and later bands only refill it.
    colour_.assign(samples, Rgba{});
    depth_.assign(samples, std::numeric_limits<float>::infinity());
  }

  int width() const { return width_; }
  int height() const { return height_; }  // of the whole picture
  int top() const { return top_; }
  int bottom() const { return top_ + rows_; }  // the first row after the band
  // Rows are the picture's, from its top; only the band's may be used.
  Rgba& at(int x, int y) { return colour_[size_t(y - top_) * size_t(width_) + size_t(x)]; }
  float& depth(int x, int y) { return depth_[size_t(y - top_) * size_t(width_) + size_t(x)]; }

 private:
  int width_, height_;
  int top_ = 0, rows_ = 0;
  std::vector<Rgba> colour_;
  std::vector<float> depth_;
};


Rgba sample(const ImageData& picture, Vec2 uv) {
  // A picture without pixels yields opaque black, which also keeps the wrapping below from taking
  // a remainder by zero.
  if (picture.width <= 0 || picture.height <= 0) return {};
  auto texel = [&](int x, int y) {
    if (picture.clampAndFilter) {
      x = std::clamp(x, 0, picture.width - 1);
      y = std::clamp(y, 0, picture.height - 1);
    } else {
      // The remainder of a negative number is negative in C++, so the width is added and a second
      // remainder taken: at width 4, x = -1 gives -1, then 3, the last column.
      x = ((x % picture.width) + picture.width) % picture.width;
      y = ((y % picture.height) + picture.height) % picture.height;
    }
    const uint8_t* p = &picture.rgba[(size_t(y) * size_t(picture.width) + size_t(x)) * 4];
    return Rgba{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  };
  // Row 0 is at v = 0, as the rows are handed to OpenGL.
  const float fx = uv.x * float(picture.width) - 0.5f;
  // Texel centres lie at half positions, so half a texel is taken off to make whole numbers mean
  // centres.
  const float fy = uv.y * float(picture.height) - 0.5f;
  // Adding the half back selects the texel that contains the point: at width 4, u = 0.3 gives fx =
  // 0.7 and column 1.
  if (!picture.clampAndFilter) return texel(int(std::floor(fx + 0.5f)), int(std::floor(fy + 0.5f)));
  const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  // The fractions are the weights of the right and lower neighbours. At the picture's rim, texel()
  // clamps the neighbour, so the edge colour continues.
  const float tx = fx - float(x0), ty = fy - float(y0);
  const Rgba a = texel(x0, y0), b = texel(x0 + 1, y0), c = texel(x0, y0 + 1), d = texel(x0 + 1, y0 + 1);
  auto mix = [](const Rgba& p, const Rgba& q, float t) {
    return Rgba{p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
  };
  return mix(mix(a, b, tx), mix(c, d, tx), ty);
}

void blendOver(Rgba& dst, const Rgba& src) {
  // Alpha outside 0 to 1 would push the weights out of range. The destination's own alpha stays as
  // it is, because samples are opaque.
  const float a = std::clamp(src.a, 0.0f, 1.0f);
  dst.r = src.r * a + dst.r * (1 - a);
  dst.g = src.g * a + dst.g * (1 - a);
  dst.b = src.b * a + dst.b * (1 - a);
}

// What is behind everything at pixel (x, y): the background picture, else the camera's colour.
Rgba behind(const Canvas& canvas, const RenderFrame& frame, int x, int y) {
  // The pixel is one of the canvas, samples included, so the picture is stretched over the whole
  // canvas and not over the band.
  const BackgroundImage* image = frame.backgroundImage;
  if (!image || !image->picture()) return Rgba{frame.background.r, frame.background.g, frame.background.b, 1};
  // Pictures have their rows from the top, and the screen shows row 0 at its top.
  const Rgba t = sample(*image->picture(), {(float(x) + 0.5f) / float(canvas.width()),
                                            (float(y) + 0.5f) / float(canvas.height())});
  const Color tint = image->color();
  return Rgba{t.r * tint.r, t.g * tint.g, t.b * tint.b, 1};
}

void drawBackground(Canvas& canvas, const RenderFrame& frame) {
  for (int y = canvas.top(); y < canvas.bottom(); ++y)
    for (int x = 0; x < canvas.width(); ++x) canvas.at(x, y) = behind(canvas, frame, x, y);
}

// Clips a polygon to the part in front of the near plane (z >= -w in clip space).
std::vector<Projected> clipNear(const std::vector<Projected>& in) {
  std::vector<Projected> out;
  // Both conditions hold for a kept vertex: in front of the near plane, and w large enough to
  // divide by.
  auto inside = [](const Projected& p) { return p.clip.z >= -p.clip.w && p.clip.w > 1e-5f; };
  auto distance = [](const Projected& p) { return p.clip.z + p.clip.w; };
  // Walks the edges in order, keeping inside vertices and adding one where an edge crosses the
  // plane. A triangle with one vertex cut off becomes a quad; one wholly outside becomes an empty
  // list.
  for (size_t i = 0; i < in.size(); ++i) {
    const Projected& a = in[i];
    const Projected& b = in[(i + 1) % in.size()];
    if (inside(a)) out.push_back(a);
    if (inside(a) != inside(b)) {
      // Distances 3 and -1 give t = 3 / 4, three quarters of the way from a to b. Clip space is
      // linear before the division, so position, normal, uv and colour all use the same t.
      const float t = distance(a) / (distance(a) - distance(b));
      Projected p;
      p.clip = a.clip + (b.clip - a.clip) * t;
      p.world = a.world + (b.world - a.world) * t;
      p.normal = a.normal + (b.normal - a.normal) * t;
      p.uv = a.uv + (b.uv - a.uv) * t;
      p.colour = Rgba{a.colour.r + (b.colour.r - a.colour.r) * t, a.colour.g + (b.colour.g - a.colour.g) * t,
                      a.colour.b + (b.colour.b - a.colour.b) * t, a.colour.a + (b.colour.a - a.colour.a) * t};
      // Rounding could leave w at or under the limit, and fillTriangle divides by it.
      if (p.clip.w <= 1e-5f) p.clip.w = 1e-5f;
      out.push_back(p);
    }
  }
  return out;
}

struct Shader {
  const RenderFrame* frame = nullptr;
  const FrameLight* light = nullptr;
  const Material* material = nullptr;  // null: vertex colours (effects)
  bool writeDepth = true;
  bool blend = false;

  Rgba shade(Vec3 normal, Vec2 uv, const Rgba& vertexColour) const {
    if (!material) return vertexColour;
    const Color c = material->color();
    Rgba base{c.r, c.g, c.b, c.a};
    if (const Picture& t = material->texture()) {
      const Rgba s = sample(t->made(), uv);
      base = Rgba{base.r * s.r, base.g * s.g, base.b * s.b, base.a * s.a};
    }
    const float len = glm::length(normal);
    // A normal without length points up instead of producing NaN, for instance after interpolating
    // between opposite normals.
    const Vec3 n = len > 1e-6f ? normal / len : Vec3(0, 1, 0);
    // The light's direction is the way it travels, so it is negated to point at the light.
    // Surfaces turned away get 0 here and keep just the ambient part.
    const float direct = std::max(glm::dot(n, -light->direction), 0.0f);
    // Sky light from above, the ground's bounce from below.
    const float up = n.y * 0.5f + 0.5f;
    const Color& sky = light->ambient;
    const Color& ground = light->groundAmbient;
    // With up = 1 the ambient is all sky, with 0 all ground, and a vertical wall gets half of
    // each. Sums above 1 are allowed and are cut in toByte.
    const float lr = ground.r + (sky.r - ground.r) * up + light->color.r * light->intensity * direct;
    const float lg = ground.g + (sky.g - ground.g) * up + light->color.g * light->intensity * direct;
    const float lb = ground.b + (sky.b - ground.b) * up + light->color.b * light->intensity * direct;
    return Rgba{base.r * lr, base.g * lg, base.b * lb, base.a};
  }
};

void fillTriangle(Canvas& canvas, const Projected& p0, const Projected& p1, const Projected& p2, const Shader& shader) {
  struct Screen {
    float x, y, z, invW;
  };
  // Clip y points up while rows count downwards, hence the minus sign: y / w = 1 lands on row 0.
  auto toScreen = [&](const Projected& p) {
    const float invW = 1.0f / p.clip.w;
    return Screen{(p.clip.x * invW * 0.5f + 0.5f) * float(canvas.width()),
                  (0.5f - p.clip.y * invW * 0.5f) * float(canvas.height()), p.clip.z * invW, invW};
  };
  const Screen s0 = toScreen(p0), s1 = toScreen(p1), s2 = toScreen(p2);
  // Twice the signed area. Dividing the weights by it cancels the sign, so both windings are
  // filled; a triangle seen edge-on has no area to divide by and is dropped.
  const float area = (s1.x - s0.x) * (s2.y - s0.y) - (s2.x - s0.x) * (s1.y - s0.y);
  if (std::abs(area) < 1e-9f) return;
  const int minX = std::max(0, int(std::floor(std::min({s0.x, s1.x, s2.x}))));
  const int maxX = std::min(canvas.width() - 1, int(std::ceil(std::max({s0.x, s1.x, s2.x}))));
  // Rows are cut to the canvas's band, because at() and depth() index relative to its top and hold
  // no other rows.
  const int minY = std::max(canvas.top(), int(std::floor(std::min({s0.y, s1.y, s2.y}))));
  const int maxY = std::min(canvas.bottom() - 1, int(std::ceil(std::max({s0.y, s1.y, s2.y}))));
  for (int y = minY; y <= maxY; ++y) {
    const float py = float(y) + 0.5f;
    for (int x = minX; x <= maxX; ++x) {
      const float px = float(x) + 0.5f;
      const float w0 = ((s1.x - px) * (s2.y - py) - (s2.x - px) * (s1.y - py)) / area;
      const float w1 = ((s2.x - px) * (s0.y - py) - (s0.x - px) * (s2.y - py)) / area;
      const float w2 = 1.0f - w0 - w1;
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      const float z = w0 * s0.z + w1 * s1.z + w2 * s2.z;
      // Depth after the division is linear across the screen, so plain weights suffice. At equal
      // depth the surface drawn first stays.
      if (z < -1.0f || z > 1.0f || z >= canvas.depth(x, y)) continue;
      // Perspective-correct weights.
      const float q0 = w0 * s0.invW, q1 = w1 * s1.invW, q2 = w2 * s2.invW;
      // Halfway between two vertices with w = 1 and w = 4, the shares are 0.5 and 0.125 of q =
      // 0.625, so the nearer vertex weighs 0.8 and not 0.5.
      const float q = q0 + q1 + q2;
      const float a = q0 / q, b = q1 / q, c = q2 / q;
      const Vec3 normal = p0.normal * a + p1.normal * b + p2.normal * c;
      const Vec2 uv = p0.uv * a + p1.uv * b + p2.uv * c;
      const Vec3 world = p0.world * a + p1.world * b + p2.world * c;
      const Rgba vc{p0.colour.r * a + p1.colour.r * b + p2.colour.r * c,
                    p0.colour.g * a + p1.colour.g * b + p2.colour.g * c,
                    p0.colour.b * a + p1.colour.b * b + p2.colour.b * c,
                    p0.colour.a * a + p1.colour.a * b + p2.colour.a * c};
      Rgba colour = shader.shade(normal, uv, vc);
      const FrameFog& fog = shader.frame->fog;
      if (shader.material && fog.enabled && fog.endUnits > fog.startUnits) {
        // Distant surfaces fade into what is behind them, as in the window.
        const float d = glm::distance(world, shader.frame->cameraPosition);
        const float t = std::clamp((d - fog.startUnits) / (fog.endUnits - fog.startUnits), 0.0f, 1.0f);
        // Eases in and out at both ends of the range: a quarter of the way gives 0.0625 * 2.5,
        // about 0.16.
        const float f = t * t * (3 - 2 * t);
        // Uses this very pixel's background, so at full fog a surface merges into a gradient
        // picture without an outline.
        const Rgba back = behind(canvas, *shader.frame, x, y);
        colour.r += (back.r - colour.r) * f;
        colour.g += (back.g - colour.g) * f;
        colour.b += (back.b - colour.b) * f;
      }
      if (shader.blend) {
        blendOver(canvas.at(x, y), colour);
      } else {
        canvas.at(x, y) = Rgba{colour.r, colour.g, colour.b, 1};
      }
      if (shader.writeDepth) canvas.depth(x, y) = z;
    }
  }
}

// A polygon in front of the camera, projected once and drawn into every band it reaches.
struct Piece {
  std::vector<Projected> polygon;
  Shader shader;
};

void addPolygon(std::vector<Piece>& pieces, const std::vector<Projected>& polygon, const Shader& shader) {
  std::vector<Projected> clipped = clipNear(polygon);
  // Fewer than three vertices means nothing lies in front of the near plane.
  if (clipped.size() >= 3) pieces.push_back({std::move(clipped), shader});
}

void drawPiece(Canvas& canvas, const Piece& piece) {
  const std::vector<Projected>& p = piece.polygon;
  // A fan around the first vertex, valid because clipping a triangle leaves it convex: four
  // vertices give 0, 1, 2 and 0, 2, 3.
  for (size_t i = 2; i < p.size(); ++i) fillTriangle(canvas, p[0], p[i - 1], p[i], piece.shader);
}

const MeshGeometry& geometry(Mesh mesh) {
  // Built on the first call and shared from then on; the returned reference stays valid until the
  // program ends.
  static const std::array<MeshGeometry, kMeshCount> all = [] {
    std::array<MeshGeometry, kMeshCount> a;
    for (Mesh m : kAllMeshes) a[size_t(m)] = buildMeshGeometry(m);
    return a;
  }();
  // A mesh value beyond the table gets the last entry instead of reading past its end.
  return all[std::min(size_t(mesh), all.size() - 1)];
}

void addItem(std::vector<Piece>& pieces, const RenderFrame& frame, const DrawItem& item, bool blend) {
  if (!item.material) return;
  const MeshGeometry& g = geometry(item.mesh);
  const Mat4 toClip = frame.viewProjection * item.world;
  // The inverse transpose keeps normals perpendicular to their surface under uneven scaling, where
  // the world matrix would tilt them. Their length is restored in shade().
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.world)));
  // Blended items test depth but do not write it: opaque surfaces hide them, while they leave
  // whatever is drawn after them visible. The shader keeps pointers into the frame, which must
  // outlive the pieces.
  Shader shader{&frame, &frame.light, item.material, !blend, blend};
  std::vector<Projected> triangle(3);
  for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
    for (size_t k = 0; k < 3; ++k) {
      const MeshVertex& v = g.vertices[g.indices[i + k]];
      triangle[k].clip = toClip * Vec4(v.position[0], v.position[1], v.position[2], 1);
      triangle[k].world = Vec3(item.world * Vec4(v.position[0], v.position[1], v.position[2], 1));
      triangle[k].normal = normalMatrix * Vec3(v.normal[0], v.normal[1], v.normal[2]);
      triangle[k].uv = Vec2(v.uv[0], v.uv[1]);
    }
    addPolygon(pieces, triangle, shader);
  }
}

void addEffects(std::vector<Piece>& pieces, const RenderFrame& frame) {
  // The null material makes shade() return the vertex colours unlit and also leaves effects out of
  // the fog.
  Shader shader{&frame, &frame.light, nullptr, false, true};
  std::vector<Projected> triangle(3);
  for (size_t i = 0; i + 2 < frame.effects.size(); i += 3) {
    for (size_t k = 0; k < 3; ++k) {
      const EffectVertex& v = frame.effects[i + k];
      triangle[k].clip = frame.viewProjection * Vec4(v.position, 1);
      triangle[k].world = v.position;
      triangle[k].colour = Rgba{v.color.r, v.color.g, v.color.b, v.color.a};
    }
    addPolygon(pieces, triangle, shader);
  }
}

uint8_t toByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

ImageData drawSceneStill(Scene& scene, StillSettings settings) {
  const int ss = std::max(settings.supersample, 1);
  const Vec2 screen = scene.screenSize();
  const int width = std::max(int(screen.x), 1), height = std::max(int(screen.y), 1);
  RenderFrame frame;
  // This also records on the scene's mesh renderers whether they were drawn, as it does for a
  // frame in the window.
  buildRenderFrame(scene, frame);
  // In drawing order: the opaque, then the transparent, then the effects.
  std::vector<Piece> pieces;
  if (frame.hasCamera) {
    for (const DrawItem& item : frame.opaque) addItem(pieces, frame, item, false);
    for (const DrawItem& item : frame.transparent) addItem(pieces, frame, item, true);
    addEffects(pieces, frame);
  }
  ImageData out;
  out.width = width;
  out.height = height;
  out.rgba.resize(size_t(width) * size_t(height) * 4);
  // One row of output pixels with all its samples: 1920 pixels with 2 x 2 samples of 20 bytes take
  // 153,600 bytes.
  const size_t bytesPerRow = size_t(width) * size_t(ss) * size_t(ss) * (sizeof(Rgba) + sizeof(float));
  // Bands are drawn side by side on a few threads, each in its share of the working memory.
  const int wholeBands = int(std::min<size_t>((bytesPerRow * size_t(height) + settings.bandBytes - 1) /
                                                  std::max<size_t>(settings.bandBytes, 1),
                                              size_t(height)));
  // No more threads than bands that the whole picture would fill. hardware_concurrency may return
  // 0 when the count is unknown; the clamp turns that into one thread.
  const int threads = std::clamp(std::min(int(std::thread::hardware_concurrency()), settings.threads), 1,
                                 std::max(wholeBands, 1));
  const size_t share = settings.bandBytes / size_t(threads);
  // At least one row, even when a thread's share is smaller than that row needs.
  const int rowsPerBand = int(std::clamp<size_t>(share / bytesPerRow, 1, size_t(height)));
  // Rounded up, so the last band may be shorter: 1080 rows in bands of 100 make 11, the last with
  // 80.
  const int bands = (height + rowsPerBand - 1) / rowsPerBand;
  const float samples = float(ss * ss);
  std::atomic<int> nextBand{0};
  auto drawBands = [&] {
    Canvas canvas(width * ss, height * ss);
    // The atomic increment hands each band to one thread. Bands cover separate rows of the output,
    // so the writes need no lock.
    for (int band; (band = nextBand++) < bands;) {
      const int first = band * rowsPerBand;
      const int rows = std::min(rowsPerBand, height - first);
      // Everything is drawn again into each band, cut to its rows.
      canvas.startBand(first * ss, rows * ss);
      drawBackground(canvas, frame);
      for (const Piece& piece : pieces) drawPiece(canvas, piece);
      for (int y = first; y < first + rows; ++y) {
        for (int x = 0; x < width; ++x) {
          Rgba sum{0, 0, 0, 0};
          for (int sy = 0; sy < ss; ++sy)
            for (int sx = 0; sx < ss; ++sx) {
              const Rgba& c = canvas.at(x * ss + sx, y * ss + sy);
              sum.r += c.r, sum.g += c.g, sum.b += c.b;
            }
          uint8_t* p = &out.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
          p[0] = toByte(sum.r / samples);
          p[1] = toByte(sum.g / samples);
          p[2] = toByte(sum.b / samples);
          p[3] = 255;
        }
      }
    }
  };
  std::vector<std::thread> helpers;
  // One fewer than the thread count, because the calling thread draws bands too.
  for (int t = 1; t < threads; ++t) helpers.emplace_back(drawBands);
  drawBands();
  // The helpers use this function's locals by reference, so they must end before it returns.
  for (std::thread& h : helpers) h.join();
  return out;
}

// Call this before drawing. The message goes into why when the answer is false, so why must then
// point to a string.
bool stillFitsInMemory(int width, int height, std::string* why, StillSettings settings) {
  // The picture, its PNG (no larger than the picture, as a worst case) and the bands.
  const uint64_t pixels = uint64_t(std::max(width, 1)) * uint64_t(std::max(height, 1));
  // Two copies at 4 bytes a pixel: 1920 x 1080 needs 16,588,800 bytes plus the band memory.
  const uint64_t needed = pixels * 4 * 2 + settings.bandBytes;
  const std::optional<uint64_t> left = memoryLeftBytes();
  // When the memory left is unknown, the still is allowed.
  if (!left || needed <= *left) return true;
  // Rounded up to whole megabytes, so a small remainder does not read as 0 MB.
  auto megabytes = [](uint64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB"; };
  *why = "a still of " + std::to_string(width) + " x " + std::to_string(height) + " pixels needs about " +
         megabytes(needed) + " of memory and " + megabytes(*left) +
         " are left: ask for a smaller one (headlessWidthPixels, headlessHeightPixels)";
  return false;
}

}  // namespace tg
