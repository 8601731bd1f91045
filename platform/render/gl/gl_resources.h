#pragma once
// GPU copies of the built-in meshes and of pictures, plus the shadow map target.
#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/image_data.h"
#include "platform/render/mesh.h"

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
  std::array<GpuMesh, 3> meshes_;
  GLuint quadVao_ = 0, quadVbo_ = 0;
};

// Textures made from pictures, uploaded again when a picture's version moves and dropped
// when the picture is gone.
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
  // (Re)makes the target at `sizePixels` square; false when the driver refuses.
  bool ensure(int sizePixels);
  void bindForWriting() const;
  GLuint depthTexture() const { return texture_; }
  int size() const { return size_; }

 private:
  void release();
  GLuint fbo_ = 0, texture_ = 0;
  int size_ = 0;
};

// An offscreen multisampled colour and depth target the size of the window, resolved into
// the window's own framebuffer at the end of a frame.
class MultisampleTarget {
 public:
  ~MultisampleTarget();
  // (Re)makes the target when the size or sample count changed; false when the driver offers
  // no multisampling or refuses the target (the caller then draws straight to the window).
  bool ensure(int width, int height, int samples);
  void bind() const;
  // Averages the samples into the window's framebuffer (or the framebuffer `into`).
  void resolve(GLuint into = 0) const;
  int samples() const { return samples_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void release();
  GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0, requested_ = 0;
  bool refused_ = false;
};

// A single-sampled picture of a whole frame, kept to fade from when the scene changes.
class FrameCopy {
 public:
  ~FrameCopy();
  // Copies what `from` holds; false when the driver refuses the target.
  bool copy(const MultisampleTarget& from);
  GLuint texture() const { return texture_; }
  // Copies the picture into the framebuffer `into` (0: the window), of the same size.
  void blitInto(GLuint into) const;

 private:
  void release();
  GLuint fbo_ = 0, texture_ = 0;
  int width_ = 0, height_ = 0;
};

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
