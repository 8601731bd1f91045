#pragma once
// GPU copies of the built-in meshes and of pictures, plus the shadow map target.
#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/image_data.h"
#include "platform/render/mesh.h"
#include "platform/render/pixel_rect.h"

namespace tg::gl {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

class MeshBuffers {
 public:
  MeshBuffers();
  ~MeshBuffers();
  MeshBuffers(const MeshBuffers&) = delete;
  MeshBuffers& operator=(const MeshBuffers&) = delete;
  void draw(Mesh mesh) const;
  void bind(Mesh mesh) const;
  void drawBound(Mesh mesh) const;
  // A unit square (0..1) for screen rectangles.
  void drawScreenQuad() const;

 private:
  std::array<GpuMesh, kMeshCount> meshes_;
  GLuint quadVao_ = 0, quadVbo_ = 0;
};

// Textures made from pictures, uploaded again when a picture's version moves and dropped
// when the picture is gone. An upload binds the texture on the active texture unit.
class TextureCache {
 public:
  ~TextureCache();
  GLuint texture(const Picture& picture);
  GLuint texture(const ImageData* picture, const std::shared_ptr<ImageData>& owner);
  // Frees textures whose pictures no longer exist.
  void collect();

 private:
  struct Entry {
    std::weak_ptr<ImageData> picture;
    GLuint id = 0;
    uint64_t version = 0;
    int width = 0, height = 0;
  };
  std::unordered_map<const ImageData*, Entry> entries_;
};

class ShadowMap {
 public:
  ~ShadowMap();
  // (Re)makes the target at `sizePixels` square; false when the driver refuses. `remade`
  // tells whether its texels are new (undefined).
  bool ensure(int sizePixels, bool* remade = nullptr);
  void bindForWriting() const;
  GLuint depthTexture() const { return texture_; }
  int size() const { return size_; }

 private:
  void release();
  GLuint fbo_ = 0, texture_ = 0;
  int size_ = 0;
};

// An offscreen colour target the size of the window, with a depth buffer when asked:
// multisampled (renderbuffers) or with one sample a pixel (a texture that can be drawn as
// a picture). What is drawn into it stays until it is drawn over or remade.
class FrameTarget {
 public:
  FrameTarget() = default;
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;
  // (Re)makes the target when its size, sample count or depth changed; false when the driver
  // offers no multisampling for `samples` of 2 or more, or refuses the target. `remade` tells
  // whether its pixels are new (undefined).
  bool ensure(int width, int height, int samples, bool depth, bool* remade = nullptr);
  void release();
  bool made() const { return fbo_ != 0; }
  GLuint framebuffer() const { return fbo_; }
  GLuint texture() const { return texture_; }  // one sample a pixel only
  int samples() const { return samples_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  GLuint fbo_ = 0, colour_ = 0, texture_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0;
  bool depthMade_ = false;
  int refusedSamples_ = 0;  // a request the driver refused, not tried again
};

// Copies a rectangle of colour between two framebuffers (0: the window's) of the same size,
// averaging the samples when `from` is multisampled and `to` is not.
void copyColour(GLuint from, GLuint to, const PixelRect& rect);

// A growing vertex buffer for trail and particle triangles.
class EffectBuffer {
 public:
  EffectBuffer();
  ~EffectBuffer();
  EffectBuffer(const EffectBuffer&) = delete;
  EffectBuffer& operator=(const EffectBuffer&) = delete;
  // `vertices` of 9 floats: position xyz, colour rgba, sprite corner xy.
  void draw(const float* vertices, size_t count);

 private:
  GLuint vao_ = 0, vbo_ = 0;
  size_t capacity_ = 0;
};

}  // namespace tg::gl
