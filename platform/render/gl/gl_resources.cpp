/*
 * Owns the OpenGL objects the renderer draws from and into: static meshes, textures made from
 * pictures, offscreen targets and a streamed vertex buffer. Building, uploading and destroying
 * them issue GL calls, so their context must be current then. The targets are lazy: ensure()
 * returns at once when the request matches what exists, and otherwise releases and rebuilds,
 * telling the caller through remade that old pixels are gone. Drawing and binding methods leave
 * their vertex array, framebuffer or viewport set, so the next pass must set its own.
 */
#include "platform/render/gl/gl_resources.h"

#include <algorithm>
#include <cstddef>

#include "platform/render/mesh_geometry.h"

namespace tg::gl {

MeshBuffers::MeshBuffers() {
  for (Mesh m : kAllMeshes) {
    const MeshGeometry g = buildMeshGeometry(m);
    // The enum's number is the array index, here and in bind() and drawBound(), so Mesh values
    // must run from 0 to kMeshCount - 1.
    GpuMesh& gm = meshes_[size_t(m)];
    glGenVertexArrays(1, &gm.vao);
    glGenBuffers(1, &gm.vbo);
    glGenBuffers(1, &gm.ibo);
    // Bound before the buffers, because a vertex array records the index buffer binding and, at
    // each glVertexAttribPointer, the current vertex buffer. Drawing later needs only the vertex
    // array.
    glBindVertexArray(gm.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.vertices.size() * sizeof(MeshVertex)), g.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(g.indices.size() * sizeof(uint32_t)), g.indices.data(), GL_STATIC_DRAW);
    // Locations 0, 1 and 2 are position, normal and uv as the lit vertex shader declares them; the
    // shadow shader reads only 0.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    gm.indexCount = GLsizei(g.indices.size());
  }
  // Two counter-clockwise triangles, six corners of x and y, drawn without an index buffer.
  const float quad[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadVbo_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  // Unbound so that a later index buffer binding cannot change the quad's vertex array.
  glBindVertexArray(0);
}

MeshBuffers::~MeshBuffers() {
  for (GpuMesh& m : meshes_) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.vao);
  }
  glDeleteBuffers(1, &quadVbo_);
  glDeleteVertexArrays(1, &quadVao_);
}

void MeshBuffers::bind(Mesh mesh) const { glBindVertexArray(meshes_[size_t(mesh)].vao); }

// Draws from whichever vertex array is bound, so bind() with the same mesh must come first. The
// null pointer is byte offset 0 in its index buffer.
void MeshBuffers::drawBound(Mesh mesh) const {
  glDrawElements(GL_TRIANGLES, meshes_[size_t(mesh)].indexCount, GL_UNSIGNED_INT, nullptr);
}

void MeshBuffers::draw(Mesh mesh) const {
  bind(mesh);
  drawBound(mesh);
}

void MeshBuffers::drawScreenQuad() const {
  glBindVertexArray(quadVao_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

TextureCache::~TextureCache() {
  for (auto& [key, e] : entries_) glDeleteTextures(1, &e.id);
}

// A null picture passes null for both arguments and comes back as 0.
GLuint TextureCache::texture(const Picture& picture) { return texture(picture.get(), picture); }

// Returns the texture for the picture, uploading only when its version differs from the one held.
// An upload leaves the texture bound; a hit binds nothing, so callers bind the result themselves.
GLuint TextureCache::texture(const ImageData* p, const std::shared_ptr<ImageData>& owner) {
  if (owner) owner->made();  // a picture left to be made when first shown is made now
  // 0 means there is nothing to draw with. A 2 x 2 picture needs 16 bytes; the product is taken in
  // size_t so that large sides do not overflow int.
  if (!p || p->width <= 0 || p->height <= 0 || p->rgba.size() < size_t(p->width) * size_t(p->height) * 4) return 0;
  Entry& e = entries_[p];
  if (e.id && e.picture.expired()) {  // the address was reused by a new picture
    glDeleteTextures(1, &e.id);
    // Clearing the recorded size and version as well makes the new picture get its own storage
    // below.
    e = Entry{};
  }
  if (!e.id) {
    glGenTextures(1, &e.id);
    e.picture = owner;
    e.version = 0;
  }
  if (e.version != p->version) {
    glBindTexture(GL_TEXTURE_2D, e.id);
    // Rows are packed without padding. Were an alignment of 8 still set, a 3-pixel row of 12 bytes
    // would be read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint filter = p->clampAndFilter ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = p->clampAndFilter ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    // There are no mipmaps, and the default minifying filter expects them: the texture would be
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Same size: the existing storage is overwritten instead of allocated again.
    if (e.width == p->width && e.height == p->height) {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, p->width, p->height, GL_RGBA, GL_UNSIGNED_BYTE, p->rgba.data());
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p->width, p->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p->rgba.data());
      e.width = p->width;
      e.height = p->height;
    }
    e.version = p->version;
  }
  return e.id;
}

// The keys are bare addresses, so only the weak pointer tells whether a picture still lives. The
// renderer calls this after each drawn frame.
void TextureCache::collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.picture.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

ShadowMap::~ShadowMap() { release(); }

void ShadowMap::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
  fbo_ = texture_ = 0;
  size_ = 0;
}

// On failure everything is released and size_ stays 0, so the next call tries again.
bool ShadowMap::ensure(int sizePixels, bool* remade) {
  if (remade) *remade = false;
  if (sizePixels == size_ && fbo_) return true;
  release();
  if (remade) *remade = true;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Unsigned integers: the one type OpenGL ES (WebGL 2) takes for a 24-bit depth texture.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, sizePixels, sizePixels, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes a lookup through sampler2DShadow return a comparison, 1 where the reference depth is no
  // farther than the stored one. With linear filtering one lookup blends four such results.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum noColour = GL_NONE;  // glDrawBuffers: OpenGL ES has no glDrawBuffer
  // There is no colour attachment, so drawing and reading colour are turned off; desktop OpenGL
  // 3.3 could otherwise report the framebuffer incomplete.
  glDrawBuffers(1, &noColour);
  glReadBuffer(GL_NONE);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    release();
    return false;
  }
  size_ = sizePixels;
  return true;
}

// Needs a successful ensure() first. The viewport stays at the map's size until the next pass
// changes it.
void ShadowMap::bindForWriting() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
}

FrameTarget::~FrameTarget() { release(); }

// Leaves refusedSamples_ alone, so a refusal outlives the release that goes with it.
void FrameTarget::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (texture_) glDeleteTextures(1, &texture_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = colour_ = texture_ = depth_ = 0;
  width_ = height_ = samples_ = 0;
  depthMade_ = false;
}

// Samples below 1 count as 1. A request of 8 where the driver allows 4 is made with 4, and
// samples_ then holds 4.
bool FrameTarget::ensure(int width, int height, int samples, bool depth, bool* remade) {
  if (remade) *remade = false;
  samples = std::max(samples, 1);
  int use = 1;
  if (samples >= 2) {
    // Compared with the request, not the clamped count. Only the latest refusal is remembered, so
    // a different count is still tried.
    if (samples == refusedSamples_) {
      release();
      return false;
    }
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    use = std::min(samples, int(most));
    if (use < 2) {
      refusedSamples_ = samples;
      release();
      return false;
    }
  }
  // Checks the clamped count: asking for 8 again matches the 4 that was made, and the target is
  // kept.
  if (fbo_ && width == width_ && height == height_ && use == samples_ && depth == depthMade_) return true;
  release();
  if (remade) *remade = true;
  // Errors left by earlier calls are drained, or the check below would blame them on this target.
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (use >= 2) {
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, use, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  } else {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Nearest filtering gives an exact copy when the picture is drawn at one texel a pixel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  }
  if (depth) {
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Depth must have as many samples as colour, or the framebuffer is incomplete.
    if (use >= 2) {
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, use, GL_DEPTH_COMPONENT24, width, height);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  // Storage that could not be allocated shows up as a GL error, so both checks are needed.
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && glGetError() == GL_NO_ERROR;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  if (!ok) {
    release();
    // One-sample failures are not remembered and may be tried again.
    if (samples >= 2) refusedSamples_ = samples;
    return false;
  }
  width_ = width;
  height_ = height;
  samples_ = use;
  depthMade_ = depth;
  return true;
}

// The scissor test clips the blit if it is enabled. Both framebuffer bindings are left changed.
void copyColour(GLuint from, GLuint to, const PixelRect& r) {
  if (r.empty()) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  // Source and destination rectangles are identical, as OpenGL ES requires when samples are
  // averaged.
  glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

EffectBuffer::EffectBuffer() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  // One vertex is 36 bytes: position at 0, colour at 12, corner at 28.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 9 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 9 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 9 * sizeof(float), reinterpret_cast<void*>(7 * sizeof(float)));
  glBindVertexArray(0);
}

EffectBuffer::~EffectBuffer() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

// The count is of vertices, not floats, three to a triangle.
void EffectBuffer::draw(const float* vertices, size_t count) {
  if (!count) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t bytes = count * 9 * sizeof(float);
  if (bytes > capacity_) {
    // Doubling makes growth rare: 100 vertices are 3600 bytes and reserve 7200, so up to 200 fit
    // before the next allocation. The buffer keeps its name, so the vertex array stays valid.
    capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(count));
}

}  // namespace tg::gl
