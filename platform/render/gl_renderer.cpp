#include "platform/render/gl_renderer.h"

#include <algorithm>
#include <array>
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
#include "platform/render/mesh_renderer.h"
#include "platform/render/shadow_fit.h"
#include "platform/ui/rect_transform.h"
#include "platform/sys/settings.h"

namespace tg {

GlRendererSettings GlRendererSettings::from(const Settings& settings) {
  GlRendererSettings rendering;
  rendering.shadowMapSizePixels = settings.shadowMapSizePixels;
  rendering.antiAliasingSamples = settings.antiAliasingSamples;
  rendering.softShadows = settings.softShadows;
  rendering.distanceFog = settings.distanceFog;
  rendering.edgeBevels = settings.edgeBevels;
  rendering.roundParticles = settings.roundParticles;
  return rendering;
}

static_assert(sizeof(EffectVertex) == 9 * sizeof(float), "effect vertices are uploaded as 9 packed floats");

struct GlRenderer::Gpu {
  gl::Program lit, shadow, effect, screen;
  gl::MeshBuffers meshes;
  gl::TextureCache textures;
  gl::ShadowMap shadowMap;
  bool shadowMapValid = false;  // holds the last drawn frame's casters
  gl::EffectBuffer effects;
  // The 3-D picture with its depth (multisampled where the driver offers it); the same
  // averaged to one sample a pixel (the scene target itself when it has one sample); what
  // the window shows, unless its back buffer keeps it.
  gl::FrameTarget scene, scenePicture, shown;
  bool multisampling = false;
  gl::FrameTarget fadeFrom;
  GLuint whiteTexture = 0;
  // Programs the driver refused to build, and the first reason.
  bool litRefused = false, shadowRefused = false, effectRefused = false;
  std::string buildError;
  // A browser's canvas drops a blit into it that comes before any other drawing of the
  // frame; there the window is cleared first.
  ~Gpu() {
    if (whiteTexture) glDeleteTextures(1, &whiteTexture);
  }
};

GlRenderer::GlRenderer(GlRendererSettings settings) : settings_(settings) {}
GlRenderer::~GlRenderer() = default;

bool GlRenderer::initialise(std::string* error) {
  auto gpu = std::make_unique<Gpu>();
  if (!gpu->screen.build(gl::kScreenVertex, gl::kScreenFragment, error)) return false;
  // Untextured draws sample this, so no sampler ever meets a texture of another kind (the
  // shadow map's depth texture) left on its unit; WebGL refuses such draws.
  glGenTextures(1, &gpu->whiteTexture);
  glBindTexture(GL_TEXTURE_2D, gpu->whiteTexture);
  const unsigned char white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gpu_ = std::move(gpu);
  return true;
}

bool GlRenderer::prepareAhead(std::string* error) {
  if (!gpu_) return false;
  buildNeeded(true, true, true);
  if (error) *error = gpu_->buildError;
  return gpu_->buildError.empty();
}

int GlRenderer::programsBuilt() const {
  if (!gpu_) return 0;
  return int(gpu_->screen.built()) + int(gpu_->lit.built()) + int(gpu_->shadow.built()) + int(gpu_->effect.built());
}

void GlRenderer::buildNeeded(bool lit, bool shadow, bool effect) {
  Gpu& g = *gpu_;
  struct Wanted {
    bool wanted;
    gl::Program& program;
    const char* vertex;
    const char* fragment;
    bool& refused;
  };
  const Wanted all[] = {{lit, g.lit, gl::kLitVertex, gl::kLitFragment, g.litRefused},
                        {shadow, g.shadow, gl::kShadowVertex, gl::kShadowFragment, g.shadowRefused},
                        {effect, g.effect, gl::kEffectVertex, gl::kEffectFragment, g.effectRefused}};
  for (const Wanted& w : all) {
    if (!w.wanted || w.program.built() || w.refused) continue;
    std::string why;
    if (w.program.build(w.vertex, w.fragment, &why)) continue;
    w.refused = true;  // not tried again every frame
    if (g.buildError.empty()) g.buildError = why;
  }
}

namespace {
double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void GlRenderer::startFadeIfNewScene(const Scene& scene) {
  const bool switched = lastScene_ && lastScene_ != &scene;
  lastScene_ = &scene;
  if (!switched) return;
  whole_ = true;
  shadowBox_ = ShadowBox{};
  // The shown picture still holds the old scene's last frame.
  Gpu& g = *gpu_;
  const int w = g.scene.width(), h = g.scene.height();
  if (settings_.sceneFadeSeconds <= 0 || !g.scene.made() || (!windowKeepsPicture_ && !g.shown.made())) return;
  if (!g.fadeFrom.ensure(w, h, 1, false)) return;
  gl::copyColour(windowKeepsPicture_ ? 0 : g.shown.framebuffer(), g.fadeFrom.framebuffer(), {0, 0, w, h});
  fadeStartSeconds_ = steadySeconds();
}

void GlRenderer::setWindowKeepsPicture(bool keeps) {
  if (keeps == windowKeepsPicture_) return;
  windowKeepsPicture_ = keeps;
  whole_ = true;
  if (gpu_ && keeps) gpu_->shown.release();
}

void GlRenderer::setOneSampleForNow(bool oneSample) {
  if (oneSample == oneSampleForNow_) return;
  oneSampleForNow_ = oneSample;
  whole_ = true;  // on new targets, made at the samples now wanted
  samplesSwitched_ = true;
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
  bool whole = whole_ || alwaysWhole_;
  if (fadeStartSeconds_ >= 0) {
    whole = true;  // every frame of the fade is drawn whole, the first one after it too
    if (fadeLeft() <= 0) fadeStartSeconds_ = -1;
  }
  if (!whole && !tracker_.needsRedraw(scene, overlay)) return;
  const Vec2 screenSize = scene.screenSize();
  const int w = std::max(1, int(screenSize.x)), h = std::max(1, int(screenSize.y));
  Gpu& g = *gpu_;
  // New targets (the first frame, a new size) are made after the shadow map is under way.
  whole = whole || !targetsFit(w, h);
  // Only the interface changed: the 3-D picture, its shadow map and what they were made of
  // stay as they are, and the frame is not even built.
  const bool worldKept = !whole && world_.valid && tracker_.onlyInterfaceChanged(scene, overlay);
  WorldDamage worldDamage;
  bool shadows = false;
  const int mapSize = settings_.shadowMapSizePixels;
  if (!worldKept) {
    buildRenderFrame(scene, frame_);
    if (frame_.hasShadowCasters) {
      // Shadows drawn with the box kept from earlier frames while the casters stay in it.
      shadowBox_ = keepShadowBox(shadowBox_, frame_.shadowBox);
      frame_.shadowBox = shadowBox_;
      frame_.lightViewProjection = shadowViewProjection(shadowBox_);
    }
    buildNeeded(false, frame_.hasShadowCasters && mapSize > 0, false);
    bool mapRemade = false;
    shadows = frame_.hasShadowCasters && mapSize > 0 && g.shadow.built() && g.shadowMap.ensure(mapSize, &mapRemade);
    if (mapRemade) g.shadowMapValid = false;
    WorldRecord world = recordWorld(frame_, shadows, mapSize);
    if (whole && samplesSwitched_ && !alwaysWhole_ && world_.valid) {
      // Only the samples changed: the shadow map keeps what is still true of it.
      worldDamage = compareWorld(world_, world, mapSize);
      worldDamage.pixels.addWhole();
    } else if (whole) {
      worldDamage.pixels.addWhole();
      worldDamage.wholeShadowMap = true;
    } else {
      worldDamage = compareWorld(world_, world, mapSize);
    }
    if (shadows && !g.shadowMapValid) worldDamage.wholeShadowMap = true;
    world_ = std::move(world);
  }

  // The last drawn frame's lists are kept to compare with: a picture swapped for another
  // redraws only where the two differ.
  std::swap(sceneQuads_, lastSceneQuads_);
  std::swap(overlayQuads_, lastOverlayQuads_);
  sceneQuads_.clear();
  overlayQuads_.clear();
  buildInterfaceDrawList(scene, sceneQuads_);
  if (overlay) buildInterfaceDrawList(*overlay, overlayQuads_);
  InterfaceRecord sceneInterface = recordInterface(scene, sceneQuads_);
  InterfaceRecord overlayInterface = overlay ? recordInterface(*overlay, overlayQuads_) : InterfaceRecord{};
  DamageRegion shownDamage = worldDamage.pixels;
  const Scene::TouchedElements sceneTouched = scene.takeTouchedElements();
  const Scene::TouchedElements overlayTouched = overlay ? overlay->takeTouchedElements() : Scene::TouchedElements{};
  if (whole) {
    shownDamage.addWhole();
  } else {
    compareInterface(sceneInterface_, lastSceneQuads_, sceneInterface, sceneQuads_, sceneTouched, shownDamage);
    if (overlay || overlayInterface_.valid)
      compareInterface(overlayInterface_, lastOverlayQuads_, overlayInterface, overlayQuads_, overlayTouched, shownDamage);
  }
  tracker_.drawn(scene, overlay);
  whole_ = false;
  samplesSwitched_ = false;
  sceneInterface_ = std::move(sceneInterface);
  overlayInterface_ = std::move(overlayInterface);
  if (shownDamage.empty()) return;  // what changed is not seen

  const PixelRect screen{0, 0, w, h};
  std::vector<PixelRect> sceneRects = worldDamage.pixels.rects(screen);
  std::vector<PixelRect> shownRects = shownDamage.rects(screen);
  redrawn_ = Redrawn{};
  redrawn_.whole = shownDamage.whole();
  if (shadows && (worldDamage.wholeShadowMap || !worldDamage.shadowMapTexels.empty())) {
    drawShadowMap(worldDamage);
    // The driver draws it while this thread builds programs and makes targets for the rest.
    glFlush();
  }
  if (!worldKept) buildNeeded(frame_.hasCamera, false, !frame_.effects.empty());
  bool remade = false;
  if (!ensureTargets(w, h, &remade)) {
    whole_ = true;  // refused: the next frame tries again, whole
    return;
  }
  if (remade && !redrawn_.whole) {
    // New pixels where this frame expected kept ones: all of them are drawn (what the 3-D
    // picture is made of is as the last frame built it when only the interface changed).
    sceneRects = shownRects = {screen};
    redrawn_.whole = true;
  }
  if (!sceneRects.empty()) {
    drawScene(sceneRects);
    if (g.multisampling)
      for (const PixelRect& r : sceneRects) gl::copyColour(g.scene.framebuffer(), g.scenePicture.framebuffer(), r);
  }
  compose(shownRects);
  for (const PixelRect& r : sceneRects) redrawn_.scenePixels += r.area();
  for (const PixelRect& r : shownRects) redrawn_.shownPixels += r.area();
  changedRects_ = windowKeepsPicture_ ? shownRects : std::vector<PixelRect>{screen};
  g.textures.collect();
  drewLastCall_ = true;
  ++framesDrawn_;
}

bool GlRenderer::targetsFit(int w, int h) const {
  const Gpu& g = *gpu_;
  const bool multisampled = wantedSamples() >= 2;
  return g.scene.made() && g.scene.width() == w && g.scene.height() == h &&
         (g.multisampling || !multisampled || g.scene.samples() < 2) && (!g.multisampling || g.scenePicture.made()) &&
         (windowKeepsPicture_ || (g.shown.made() && g.shown.width() == w && g.shown.height() == h));
}

int GlRenderer::samplesInUse() const { return gpu_ && gpu_->multisampling ? gpu_->scene.samples() : 1; }

bool GlRenderer::ensureTargets(int w, int h, bool* remade) {
  Gpu& g = *gpu_;
  bool a = false, b = false, c = false;
  // Multisampled where the driver offers it; otherwise one sample a pixel.
  bool ms = wantedSamples() >= 2 && g.scene.ensure(w, h, wantedSamples(), true, &a) &&
            g.scenePicture.ensure(w, h, 1, false, &b);
  if (!ms) {
    g.scenePicture.release();
    if (!g.scene.ensure(w, h, 1, true, &a)) return false;
  }
  if (!windowKeepsPicture_ && !g.shown.ensure(w, h, 1, false, &c)) return false;
  *remade = a || b || c || ms != g.multisampling;
  g.multisampling = ms;
  return true;
}

void GlRenderer::drawShadowMap(const WorldDamage& damage) {
  Gpu& g = *gpu_;
  const RenderFrame& f = frame_;
  const int size = g.shadowMap.size();
  g.shadowMap.bindForWriting();
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  // Only the faces turned to the light: half the fragments of closed meshes.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  g.shadow.use();
  std::vector<PixelRect> texels{{0, 0, size, size}};
  if (!damage.wholeShadowMap) {
    DamageRegion r;
    for (const PixelRect& t : damage.shadowMapTexels) r.add(t);
    texels = r.rects({0, 0, size, size});
  }
  glEnable(GL_SCISSOR_TEST);
  for (const PixelRect& t : texels) {
    // Everything that casts is drawn again where a caster moved, so those texels come out as
    // a whole drawing would make them.
    glScissor(t.x0, t.y0, t.x1 - t.x0, t.y1 - t.y0);
    glClear(GL_DEPTH_BUFFER_BIT);
    const bool wholeMap = t == PixelRect{0, 0, size, size};
    for (size_t i = 0; i < f.shadowCasterItems.size(); ++i) {
      if (!wholeMap && !world_.casterTexels[i].intersects(t)) continue;  // it has no texel there
      const DrawItem& d = f.shadowCasterItems[i];
      g.shadow.set("uLightModelViewProjection", f.lightViewProjection * d.world);
      const bool mirrored = glm::determinant(glm::mat3(d.world)) < 0;
      if (mirrored) glFrontFace(GL_CW);
      g.meshes.draw(d.mesh);
      if (mirrored) glFrontFace(GL_CCW);
    }
    redrawn_.shadowTexels += t.area();
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  g.shadowMapValid = true;
  redrawn_.wholeShadowMap = damage.wholeShadowMap;
}

void GlRenderer::orderNearestFirst() {
  // Opaque objects nearest first, so that what they hide fails the depth test before it is
  // shaded: by the nearest part of each object's parent (a block's six faces go together and
  // keep their own order, so where two of them meet at one depth the same one shows).
  const RenderFrame& f = frame_;
  groupDepth_.clear();
  auto groupOf = [&](const DrawItem& d) -> const void* {
    const GameObject* parent = d.renderer ? d.renderer->gameObject().transform().parent() : nullptr;
    return parent ? static_cast<const void*>(parent) : static_cast<const void*>(d.renderer);
  };
  for (const DrawItem& d : f.opaque) {
    auto [it, fresh] = groupDepth_.emplace(groupOf(d), d.viewDepth);
    if (!fresh) it->second = std::min(it->second, d.viewDepth);
  }
  drawOrder_.resize(f.opaque.size());
  drawOrderDepth_.resize(f.opaque.size());
  for (size_t i = 0; i < f.opaque.size(); ++i) {
    drawOrder_[i] = i;
    drawOrderDepth_[i] = groupDepth_[groupOf(f.opaque[i])];
  }
  std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                   [&](size_t a, size_t b) { return drawOrderDepth_[a] < drawOrderDepth_[b]; });
}

void GlRenderer::drawScene(const std::vector<PixelRect>& rects) {
  Gpu& g = *gpu_;
  const RenderFrame& f = frame_;
  const int w = g.scene.width(), h = g.scene.height();
  orderNearestFirst();
  const bool shadows = f.hasShadowCasters && g.shadowMapValid && g.shadowMap.size() > 0 && settings_.shadowMapSizePixels > 0;
  glBindFramebuffer(GL_FRAMEBUFFER, g.scene.framebuffer());
  glViewport(0, 0, w, h);
  const Color bg = f.hasCamera ? f.background : Color{0, 0, 0, 1};
  glClearColor(bg.r, bg.g, bg.b, 1);
  glEnable(GL_SCISSOR_TEST);
  for (const PixelRect& r : rects) {
    glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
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

    if (f.hasCamera && g.lit.built()) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      g.lit.use();
      g.lit.set("uViewProjection", f.viewProjection);
      g.lit.set("uLightViewProjection", shadows ? f.lightViewProjection : Mat4(1));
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
      // Fog fades into whatever is behind: the background picture at that pixel, or the clear colour.
      const bool fog = settings_.distanceFog && f.fog.enabled;
      g.lit.set("uUseFog", fog ? 1 : 0);
      g.lit.set("uFogRange", Vec2(f.fog.startUnits, f.fog.endUnits));
      g.lit.set("uCameraPosition", f.cameraPosition);
      g.lit.set("uScreen", Vec2(float(w), float(h)));
      // Looked up (and, the first time, uploaded on the active unit) before the shadow map is
      // bound to its unit, so an upload cannot take the shadow map's place.
      glActiveTexture(GL_TEXTURE0);
      GLuint fogPicture = 0;
      if (fog && f.backgroundImage && f.backgroundImage->picture()) fogPicture = g.textures.texture(f.backgroundImage->picture());
      if (shadows) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, g.shadowMap.depthTexture());
      }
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
        const float bevel = settings_.edgeBevels && isBoxPart(d.mesh) ? m.edgeBevelUnits() : 0.0f;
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
      // Within a rectangle only what can reach it is drawn: the rest would change no pixel of it.
      const bool wholeScreen = r == PixelRect{0, 0, w, h};
      for (size_t i : drawOrder_)
        if (wholeScreen || world_.opaqueRects[i].intersects(r)) drawItem(f.opaque[i]);
      drawBackground();
      g.lit.use();
      glEnable(GL_CULL_FACE);
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
      for (size_t i = 0; i < f.transparent.size(); ++i)
        if (wholeScreen || world_.transparentRects[i].intersects(r)) drawItem(f.transparent[i]);
      if (!f.effects.empty() && g.effect.built() && (wholeScreen || world_.effectsRect.intersects(r))) {
        glDisable(GL_CULL_FACE);
        g.effect.use();
        g.effect.set("uViewProjection", f.viewProjection);
        g.effect.set("uRound", settings_.roundParticles ? 1 : 0);
        g.effects.draw(reinterpret_cast<const float*>(f.effects.data()), f.effects.size());
      }
      glDepthMask(GL_TRUE);
    }

    if (!f.hasCamera || !g.lit.built()) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      drawBackground();
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

void GlRenderer::compose(const std::vector<PixelRect>& rects) {
  Gpu& g = *gpu_;
  const int w = g.scene.width(), h = g.scene.height();
  const gl::FrameTarget& picture = g.multisampling ? g.scenePicture : g.scene;
  // In each rectangle: the 3-D picture copied as it is, then the interface over it, one
  // sample a pixel (its shapes smooth their own edges), all in one pass of the driver.
  glBindFramebuffer(GL_FRAMEBUFFER, windowKeepsPicture_ ? 0 : g.shown.framebuffer());
  glViewport(0, 0, w, h);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  g.screen.use();
  g.screen.set("uScreen", Vec2(float(w), float(h)));
  g.screen.set("uTexture", 0);
  g.screen.set("uDepth", 0.0f);
  const float left = fadeLeft();
  const ScreenRect whole{{0, 0}, {float(w), float(h)}};
  glEnable(GL_SCISSOR_TEST);
  const std::array<const std::vector<InterfaceQuad>*, 2> lists{&sceneQuads_, &overlayQuads_};
  for (const PixelRect& r : rects) {
    glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    // Under an opaque quad that covers the whole rectangle (a clip's frame changing inside
    // its picture) neither the 3-D picture nor the quads beneath it can show: the driver
    // gets one quad to draw there instead of the whole stack.
    QuadPosition start = firstQuadToDraw(lists, r);
    if (start.list == lists.size()) {
      // Its rows are bottom-up; one texel a pixel, nearest: an exact copy.
      glDisable(GL_BLEND);
      gl::drawScreenRect(g.screen, g.meshes, whole, Color{1, 1, 1, 1}, picture.texture(), Vec4(0, 1, 1, 0));
      start = {0, 0};
    } else {
      ++redrawn_.rectsBeginningAtAQuad;
    }
    glEnable(GL_BLEND);
    for (size_t l = start.list; l < lists.size(); ++l)
      gl::drawInterface(*lists[l], g.screen, g.meshes, g.textures, &r, l == start.list ? start.quad : 0);
    if (left > 0) {
      // The old picture over the new one, eased out.
      const float a = left * left * (3 - 2 * left);
      gl::drawScreenRect(g.screen, g.meshes, whole, Color{1, 1, 1, a}, g.fadeFrom.texture(), Vec4(0, 1, 1, 0));
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  // A back buffer that a swap leaves undefined gets the whole picture.
  if (!windowKeepsPicture_) gl::copyColour(g.shown.framebuffer(), 0, {0, 0, w, h});
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace tg
