#include "platform/render/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/background_image.h"
#include "platform/render/gl/gl_interface_pass.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_resources.h"
#include "platform/render/gl/gl_shader_dialect.h"
#include "platform/render/gl/gl_shaders.h"
#include "platform/render/headless_renderer.h"
#include "platform/render/material.h"
#include "platform/render/shadow_fit.h"
#include "platform/ui/rect_transform.h"

namespace tg {

static_assert(sizeof(EffectVertex) == 9 * sizeof(float), "effect vertices are uploaded as 9 packed floats");

struct GlRenderer::Gpu {
  gl::Program lit, shadow, effect, screen;
  gl::MeshBuffers meshes;
  gl::TextureCache textures;
  gl::ShadowMap shadowMap;
  gl::EffectBuffer effects;
  gl::MultisampleTarget multisample;
  bool multisampling = false;
  gl::FrameCopy fadeFrom;
  // The last frame's 3-D picture without its interface, and the size it was made at.
  gl::FrameCopy sceneCopy;
  int sceneCopyWidth = 0, sceneCopyHeight = 0;
  GLuint whiteTexture = 0;
  // A browser's canvas drops a blit into it that comes before any other drawing of the
  // frame; there the window is cleared first.
  bool clearWindowFirst = false;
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
  // Untextured draws sample this, so no sampler ever meets a texture of another kind (the
  // shadow map's depth texture) left on its unit; WebGL refuses such draws.
  glGenTextures(1, &gpu->whiteTexture);
  glBindTexture(GL_TEXTURE_2D, gpu->whiteTexture);
  const unsigned char white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gpu->clearWindowFirst = gl::contextIsOpenGlEs();
  gpu_ = std::move(gpu);
  return true;
}

namespace {
double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void GlRenderer::startFadeIfNewScene(const Scene& scene) {
  const bool switched = lastScene_ && lastScene_ != &scene;
  lastScene_ = &scene;
  // The multisampled target still holds the old scene's last picture; without one there is
  // nothing reliable to fade from (the window's back buffer is undefined after a swap).
  if (!switched || settings_.sceneFadeSeconds <= 0 || !gpu_->multisampling) return;
  if (gpu_->fadeFrom.copy(gpu_->multisample)) fadeStartSeconds_ = steadySeconds();
}

float GlRenderer::fadeLeft() const {
  if (fadeStartSeconds_ < 0) return 0;
  const double t = (steadySeconds() - fadeStartSeconds_) / settings_.sceneFadeSeconds;
  return t >= 1 ? 0.0f : float(1 - t);
}

void GlRenderer::render(Scene& scene, Scene* overlay) {
  drewLastCall_ = false;
  animateRenderables(scene);
  if (!gpu_) return;
  startFadeIfNewScene(scene);
  if (fadeStartSeconds_ >= 0) {
    tracker_.invalidate();  // every frame of the fade is drawn, the first one after it too
    if (fadeLeft() <= 0) fadeStartSeconds_ = -1;
  }
  if (!tracker_.needsRedraw(scene, overlay)) return;
  const bool keepScene = tracker_.onlyInterfaceChanged(scene, overlay);
  buildRenderFrame(scene, frame_);
  draw(scene, overlay, keepScene);
  tracker_.drawn(scene, overlay);
  drewLastCall_ = true;
  ++framesDrawn_;
}

int GlRenderer::samplesInUse() const { return gpu_ && gpu_->multisampling ? gpu_->multisample.samples() : 1; }

void GlRenderer::draw(Scene& scene, Scene* overlay, bool keepScene) {
  Gpu& g = *gpu_;
  const RenderFrame& f = frame_;
  const int w = std::max(1, int(f.screen.x)), h = std::max(1, int(f.screen.y));
  // Multisampled where the driver offers it; otherwise straight into the window.
  g.multisampling = g.multisample.ensure(w, h, settings_.antiAliasingSamples);
  auto bindTarget = [&] {
    if (g.multisampling) g.multisample.bind();
    else glBindFramebuffer(GL_FRAMEBUFFER, 0);
  };
  if (g.clearWindowFirst) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  // With only the interface changed (a promotion clip's new frame, a fade, a hover) the
  // last 3-D picture is drawn back instead of the shadow pass and the scene: in a software
  // renderer those cost a hundred times more. The interface then goes straight into the
  // window: its edges are smoothed by its shader, so it needs no multisampling.
  keepScene = keepScene && g.multisampling && g.sceneCopy.texture() && g.sceneCopyWidth == w && g.sceneCopyHeight == h;
  if (keepScene) {
    g.sceneCopy.blitInto(0);
    glViewport(0, 0, w, h);
    g.screen.use();
    g.screen.set("uScreen", Vec2(float(w), float(h)));
    g.screen.set("uTexture", 0);
    g.screen.set("uDepth", 0.0f);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }

  if (!keepScene) {
    // 1. The shadow map.
    const bool shadows = f.hasCamera && f.light.castShadows && settings_.shadowMapSizePixels > 0 &&
                         !f.shadowCasters.empty && g.shadowMap.ensure(settings_.shadowMapSizePixels);
    Mat4 lightVP(1);
    if (shadows) {
      WorldBounds receivers;
      for (const DrawItem& d : f.opaque) receivers.add(worldBounds(d.world, meshBounds(d.mesh)));
      lightVP = shadowViewProjection(f, receivers);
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
    }
    bindTarget();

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
    g.screen.set("uRadius", 0.0f);
    g.screen.set("uSoftness", 0.0f);
    g.screen.set("uGloss", 0.0f);
    g.screen.set("uGrow", 0.0f);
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
      gl::drawScreenRect(g.screen, g.meshes, ScreenRect{{0, 0}, {float(w), float(h)}}, f.backgroundImage->color(),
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
      g.lit.set("uSkyAmbient", Vec3(f.light.ambient.r, f.light.ambient.g, f.light.ambient.b));
      g.lit.set("uGroundAmbient", Vec3(f.light.groundAmbient.r, f.light.groundAmbient.g, f.light.groundAmbient.b));
      g.lit.set("uShadowStrength", f.light.shadowStrength);
      g.lit.set("uUseShadows", shadows ? 1 : 0);
      g.lit.set("uSoftShadows", settings_.softShadows ? 1 : 0);
      g.lit.set("uShadowTexel", shadows ? 1.0f / float(g.shadowMap.size()) : 0.0f);
      g.lit.set("uTexture", 0);
      g.lit.set("uShadowMap", 1);
      g.lit.set("uFogPicture", 2);
      if (shadows) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, g.shadowMap.depthTexture());
      }
      // Fog fades into whatever is behind: the background picture at that pixel, or the clear colour.
      const bool fog = settings_.distanceFog && f.fog.enabled;
      g.lit.set("uUseFog", fog ? 1 : 0);
      g.lit.set("uFogRange", Vec2(f.fog.startUnits, f.fog.endUnits));
      g.lit.set("uCameraPosition", f.cameraPosition);
      g.lit.set("uScreen", Vec2(float(w), float(h)));
      // The fog picture's upload binds it on the active unit: unit 0, not the shadow map's.
      glActiveTexture(GL_TEXTURE0);
      GLuint fogPicture = 0;
      if (fog && f.backgroundImage && f.backgroundImage->picture()) fogPicture = g.textures.texture(f.backgroundImage->picture());
      g.lit.set("uFogFromPicture", fogPicture ? 1 : 0);
      g.lit.set("uFogColor", fogPicture ? f.backgroundImage->color() : bg);
      if (fogPicture) {
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, fogPicture);
      }
      glActiveTexture(GL_TEXTURE0);
      auto drawItem = [&](const DrawItem& d) {
        const Material& m = *d.material;
        if (m.color().a <= 0 && m.transparent()) return;  // counted as drawn, nothing to show
        GLuint tex = m.texture() ? g.textures.texture(m.texture()) : 0;
        g.lit.set("uModel", d.world);
        g.lit.set("uNormalMatrix", glm::inverseTranspose(glm::mat3(d.world)));
        g.lit.set("uColor", m.color());
        g.lit.set("uUseTexture", tex ? 1 : 0);
        const float bevel = settings_.edgeBevels && d.mesh == Mesh::Box ? m.edgeBevelUnits() : 0.0f;
        g.lit.set("uBevel", bevel);
        if (bevel > 0) {
          const glm::mat3 basis(d.world);
          g.lit.set("uObjectScale", Vec3(glm::length(basis[0]), glm::length(basis[1]), glm::length(basis[2])));
        }
        glBindTexture(GL_TEXTURE_2D, tex ? tex : g.whiteTexture);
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
        g.effect.set("uRound", settings_.roundParticles ? 1 : 0);
        g.effects.draw(reinterpret_cast<const float*>(f.effects.data()), f.effects.size());
      }
      glDepthMask(GL_TRUE);
    }

    if (!f.hasCamera) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      drawBackground();
    }
    // Kept for the frames after this one that change only the interface.
    g.sceneCopyWidth = g.sceneCopyHeight = 0;
    if (g.multisampling && g.sceneCopy.copy(g.multisample)) {
      g.sceneCopyWidth = w;
      g.sceneCopyHeight = h;
      bindTarget();
      glViewport(0, 0, w, h);
    }
  }

  // 3. The interface of the scene, then of the overlay.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  g.screen.use();
  gl::drawInterface(scene, g.screen, g.meshes, g.textures);
  if (overlay) gl::drawInterface(*overlay, g.screen, g.meshes, g.textures);
  if (const float left = fadeLeft(); left > 0) {
    // The old picture over the new one, eased out; its rows are bottom-up.
    const float a = left * left * (3 - 2 * left);
    gl::drawScreenRect(g.screen, g.meshes, ScreenRect{{0, 0}, {float(w), float(h)}}, Color{1, 1, 1, a},
                       g.fadeFrom.texture(), Vec4(0, 1, 1, 0));
  }
  glBindVertexArray(0);
  if (g.multisampling && !keepScene) g.multisample.resolve();
  g.textures.collect();
}

}  // namespace tg
