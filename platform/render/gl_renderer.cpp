#include "render/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "core/game_object.h"
#include "core/scene.h"
#include "render/background_image.h"
#include "render/gl/gl_program.h"
#include "render/gl/gl_resources.h"
#include "render/gl/gl_shaders.h"
#include "render/headless_renderer.h"
#include "render/material.h"
#include "ui/effective_color.h"
#include "ui/rect_transform.h"
#include "ui/text_rasterizer.h"
#include "ui/ui_elements.h"
#include "ui/ui_system.h"

namespace tg {

static_assert(sizeof(EffectVertex) == 7 * sizeof(float), "effect vertices are uploaded as 7 packed floats");

struct GlRenderer::Gpu {
  gl::Program lit, shadow, effect, screen;
  gl::MeshBuffers meshes;
  gl::TextureCache textures;
  gl::ShadowMap shadowMap;
  gl::EffectBuffer effects;
  GLuint whiteTexture = 0;
  ~Gpu() {
    if (whiteTexture) glDeleteTextures(1, &whiteTexture);
  }
};

GlRenderer::GlRenderer(GlRendererSettings settings) : settings_(settings) {}
GlRenderer::~GlRenderer() = default;

bool GlRenderer::initialise(std::string* error) {
  auto gpu = std::make_unique<Gpu>();
  if (!gpu->lit.build(gl::kLitVertex, gl::kLitFragment, error)) return false;
  if (!gpu->shadow.build(gl::kShadowVertex, gl::kShadowFragment, error)) return false;
  if (!gpu->effect.build(gl::kEffectVertex, gl::kEffectFragment, error)) return false;
  if (!gpu->screen.build(gl::kScreenVertex, gl::kScreenFragment, error)) return false;
  gpu_ = std::move(gpu);
  return true;
}

void GlRenderer::render(Scene& scene, Scene* overlay) {
  drewLastCall_ = false;
  animateRenderables(scene);
  if (!gpu_ || !tracker_.needsRedraw(scene, overlay)) return;
  buildRenderFrame(scene, frame_);
  draw(scene, overlay);
  tracker_.drawn(scene, overlay);
  drewLastCall_ = true;
  ++framesDrawn_;
}

namespace {

// The light's view of the shadow casters: an orthographic box around them, seen along the
// light, deep enough to reach the receivers in view.
Mat4 lightViewProjection(const RenderFrame& f, const WorldBounds& receivers) {
  const Vec3 d = f.light.direction;
  const Quat q = quatLookRotation(d, std::abs(d.y) > 0.95f ? kForward : kUp);
  const Mat4 view = glm::inverse(glm::mat4_cast(q));
  Vec3 lo(1e30f), hi(-1e30f);
  auto extend = [&](const WorldBounds& b, bool depthOnly) {
    for (int c = 0; c < 8; ++c) {
      const Vec3 p{(c & 1) ? b.max.x : b.min.x, (c & 2) ? b.max.y : b.min.y, (c & 4) ? b.max.z : b.min.z};
      const Vec3 v = Vec3(view * Vec4(p, 1));
      if (!depthOnly) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
      } else {
        hi.z = std::max(hi.z, v.z);
      }
    }
  };
  extend(f.shadowCasters, false);
  if (!receivers.empty) extend(receivers, true);
  const float margin = 0.25f;
  // Our view has z forward; OpenGL's ortho looks down -z.
  const Mat4 proj = glm::ortho(lo.x - margin, hi.x + margin, lo.y - margin, hi.y + margin, lo.z - margin, hi.z + margin) *
                    glm::scale(Mat4(1), Vec3(1, 1, -1));
  return proj * view;
}

void drawScreenRect(gl::Program& p, gl::MeshBuffers& meshes, ScreenRect r, Color c, GLuint texture, Vec4 uv = {0, 0, 1, 1}) {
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

void drawInterface(Scene& scene, gl::Program& p, gl::MeshBuffers& meshes, gl::TextureCache& textures) {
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

}  // namespace

void GlRenderer::draw(Scene& scene, Scene* overlay) {
  Gpu& g = *gpu_;
  const RenderFrame& f = frame_;
  const int w = std::max(1, int(f.screen.x)), h = std::max(1, int(f.screen.y));

  // 1. The shadow map.
  const bool shadows = f.hasCamera && f.light.castShadows && settings_.shadowMapSizePixels > 0 &&
                       !f.shadowCasters.empty && g.shadowMap.ensure(settings_.shadowMapSizePixels);
  Mat4 lightVP(1);
  if (shadows) {
    WorldBounds receivers;
    for (const DrawItem& d : f.opaque) receivers.add(worldBounds(d.world, meshBounds(d.mesh)));
    lightVP = lightViewProjection(f, receivers);
    g.shadowMap.bindForWriting();
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Only the faces turned to the light: half the fragments of closed meshes.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    g.shadow.use();
    for (const DrawItem& d : f.shadowCasterItems) {
      g.shadow.set("uLightModelViewProjection", lightVP * d.world);
      const bool mirrored = glm::determinant(glm::mat3(d.world)) < 0;
      if (mirrored) glFrontFace(GL_CW);
      g.meshes.draw(d.mesh);
      if (mirrored) glFrontFace(GL_CCW);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // 2. The camera's view.
  glViewport(0, 0, w, h);
  const Color bg = f.hasCamera ? f.background : Color{0, 0, 0, 1};
  glClearColor(bg.r, bg.g, bg.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  g.screen.use();
  g.screen.set("uScreen", Vec2(float(w), float(h)));
  g.screen.set("uTexture", 0);
  g.screen.set("uDepth", 0.0f);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The background fills only what the opaque scene left uncovered: drawn after it, at the
  // far end of the depth range.
  auto drawBackground = [&] {
    if (!f.backgroundImage) return;
    const Picture& pic = f.backgroundImage->picture();
    g.screen.use();
    g.screen.set("uDepth", 0.99999f);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    drawScreenRect(g.screen, g.meshes, ScreenRect{{0, 0}, {float(w), float(h)}}, f.backgroundImage->color(),
                   pic ? g.textures.texture(pic) : 0);
    g.screen.set("uDepth", 0.0f);
  };

  if (f.hasCamera) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    g.lit.use();
    g.lit.set("uViewProjection", f.viewProjection);
    g.lit.set("uLightViewProjection", lightVP);
    g.lit.set("uLightDirection", glm::normalize(f.light.direction));
    g.lit.set("uLightColor", Vec3(f.light.color.r, f.light.color.g, f.light.color.b) * f.light.intensity);
    g.lit.set("uAmbient", Vec3(f.light.ambient.r, f.light.ambient.g, f.light.ambient.b));
    g.lit.set("uShadowStrength", f.light.shadowStrength);
    g.lit.set("uUseShadows", shadows ? 1 : 0);
    g.lit.set("uTexture", 0);
    g.lit.set("uShadowMap", 1);
    if (shadows) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, g.shadowMap.depthTexture());
      glActiveTexture(GL_TEXTURE0);
    }
    auto drawItem = [&](const DrawItem& d) {
      const Material& m = *d.material;
      if (m.color().a <= 0 && m.transparent()) return;  // counted as drawn, nothing to show
      GLuint tex = m.texture() ? g.textures.texture(m.texture()) : 0;
      g.lit.set("uModel", d.world);
      g.lit.set("uNormalMatrix", glm::inverseTranspose(glm::mat3(d.world)));
      g.lit.set("uColor", m.color());
      g.lit.set("uUseTexture", tex ? 1 : 0);
      if (tex) glBindTexture(GL_TEXTURE_2D, tex);
      // A mirrored placement (a negative scale) turns the winding around.
      const bool mirrored = glm::determinant(glm::mat3(d.world)) < 0;
      if (mirrored) glFrontFace(GL_CW);
      g.meshes.draw(d.mesh);
      if (mirrored) glFrontFace(GL_CCW);
    };
    glDisable(GL_BLEND);
    for (const DrawItem& d : f.opaque) drawItem(d);
    drawBackground();
    g.lit.use();
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const DrawItem& d : f.transparent) drawItem(d);
    if (!f.effects.empty()) {
      glDisable(GL_CULL_FACE);
      g.effect.use();
      g.effect.set("uViewProjection", f.viewProjection);
      g.effects.draw(reinterpret_cast<const float*>(f.effects.data()), f.effects.size());
    }
    glDepthMask(GL_TRUE);
  }

  if (!f.hasCamera) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    drawBackground();
  }

  // 3. The interface of the scene, then of the overlay.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  g.screen.use();
  drawInterface(scene, g.screen, g.meshes, g.textures);
  if (overlay) drawInterface(*overlay, g.screen, g.meshes, g.textures);
  glBindVertexArray(0);
  g.textures.collect();
}

}  // namespace tg
