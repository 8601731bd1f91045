#pragma once
// What a surface looks like: a colour (alpha included), opaque or blended, optionally a
// texture. Materials are shared by pointer: a change to a material shows on every renderer
// that uses it. Setters compare values, so rewriting the same colour is not a change.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/image_data.h"
#include "platform/core/math.h"

namespace tg {

class Material {
 public:
  Material() = default;
  explicit Material(Color color, bool transparent = false) : color_(color), transparent_(transparent) {}
  Material(const Material& other) = default;
  Material& operator=(const Material&) = delete;

  std::string name;

  Color color() const { return color_; }
  void setColor(Color c);
  // Transparent materials are blended and drawn back to front after the opaque ones.
  bool transparent() const { return transparent_; }
  void setTransparent(bool t);
  const Picture& texture() const { return texture_; }
  void setTexture(Picture p);
  // The texture's pixels were changed in place: upload them again.
  void textureChanged();
  // On boxes: how far in from each edge (world units) the edge is rounded off in the light
  // and darkened towards a thin seam, so stacked blocks read one by one. 0 for sharp edges.
  float edgeBevelUnits() const { return edgeBevelUnits_; }
  void setEdgeBevelUnits(float units);

  // Bumped on every real change of any material; the renderer draws anew when it moved.
  static uint64_t changeStamp() { return stamp_.load(std::memory_order_relaxed); }
  // A renderer switched materials: also a visible change.
  static void changeStampBump() { stamp_.fetch_add(1, std::memory_order_relaxed); }

 private:
  static void bump() { changeStampBump(); }
  static inline std::atomic<uint64_t> stamp_{1};
  Color color_{1, 1, 1, 1};
  bool transparent_ = false;
  float edgeBevelUnits_ = 0.04f;
  Picture texture_;
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr makeMaterial(Color color, bool transparent = false) {
  return std::make_shared<Material>(color, transparent);
}

}  // namespace tg
