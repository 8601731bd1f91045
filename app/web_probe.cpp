// The page's probe for its browser tests (tools/web/test/): what is on the canvas, read from
// the running scene, so a test can aim real touches, clicks and keys and check what they did.
// It reads and never changes anything. Called from the page as
//   Module.ccall('tg_probe', 'string', ['string'], [query])
// and answers with JSON. Queries:
//   state          the scene, its clock, the canvas, context and audio state, frame times,
//                  and the GL error flag (read, so cleared)
//   element NAME   the named interface element: found, active, its rectangle
//   path           the path level: its size, whether it is complete, the slides that solve it
//   tower          the tower match: status, the block to pull and the screen points of a
//                  pull along its length, its colour, the camera's field of view
// Screen points are drawable pixels with the origin at the bottom left, as the game's.
#include <emscripten.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "app/web_page.h"
#include "path/map_generator.h"
#include "path/path_solver.h"
#include "path/path_tags.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/running_scene.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "tower/block_controller.h"
#include "tower/game_controller.h"
#include "tower/tower_tags.h"

namespace tg {

namespace {

constexpr GLenum kContextLost = 0x9242;  // WebGL's CONTEXT_LOST_WEBGL, not an error of ours

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
      continue;
    }
    out += c;
  }
  return out + "\"";
}

std::string point(Vec2 p) {
  std::ostringstream s;
  s << "[" << p.x << "," << p.y << "]";
  return s.str();
}

std::string state(Scene& scene) {
  const PageState& page = pageState();
  const GameTime& t = scene.time();
  GLenum error = glGetError();
  std::ostringstream s;
  s << "{\"scene\":" << quoted(scene.name()) << ",\"frame\":" << t.frame << ",\"gameSeconds\":" << t.gameSeconds
    << ",\"realSeconds\":" << t.realSeconds << ",\"screen\":" << point(scene.screenSize())
    << ",\"hidden\":" << (page.hidden ? "true" : "false") << ",\"contextLost\":" << (page.contextLost ? "true" : "false")
    << ",\"contextsRestored\":" << page.contextsRestored << ",\"audio\":" << (page.audioStarted ? "true" : "false")
    << ",\"steps\":" << page.times.steps << ",\"framesDrawn\":" << page.times.framesDrawn
    << ",\"lastStepMs\":" << page.times.lastStepMs << ",\"meanStepMs\":" << page.times.meanStepMs
    << ",\"meanDrawnStepMs\":" << page.times.meanDrawnStepMs << ",\"firstFrameMs\":" << page.times.firstFrameMs
    << ",\"glError\":" << (error == kContextLost ? 0 : error) << "}";
  return s.str();
}

std::string element(Scene& scene, const std::string& name) {
  GameObject* o = scene.findByName(name);
  const RectTransform* r = o ? o->get<RectTransform>() : nullptr;
  if (!r) return "{\"found\":false}";
  const ScreenRect rect = r->screenRect(scene.screenSize());
  return "{\"found\":true,\"active\":" + std::string(o->activeInHierarchy() ? "true" : "false") +
         ",\"min\":" + point(rect.min) + ",\"max\":" + point(rect.max) + ",\"centre\":" + point((rect.min + rect.max) * 0.5f) +
         "}";
}

std::string path(Scene& scene) {
  GameObject* o = scene.findByTag(tags::kMapGenerator);
  auto* gen = o ? o->get<mapGenerator>() : nullptr;
  if (!gen) return "{\"found\":false}";
  std::ostringstream s;
  s << "{\"found\":true,\"size\":[" << gen->sizeX << "," << gen->sizeZ << "],\"completed\":"
    << (gen->levelCompleted() ? "true" : "false") << ",\"moves\":[";
  static const char* const kNames[] = {"Left", "Right", "Up", "Down"};
  if (const auto moves = solveLevel(gen->allPos)) {
    for (size_t i = 0; i < moves->size(); ++i) s << (i ? "," : "") << quoted(kNames[int((*moves)[i])]);
  }
  s << "]}";
  return s.str();
}

// The pull the tower's tests make: the block nearest the camera on floor 3, drawn out along
// its length towards the camera's side, the hand keeping its depth.
std::string tower(Scene& scene) {
  GameObject* o = scene.findByTag(tags::kGameController);
  auto* gc = o ? o->get<gameController>() : nullptr;
  Camera* camera = Camera::main(scene);
  if (!gc || !camera) return "{\"found\":false}";
  std::ostringstream s;
  s << "{\"found\":true,\"status\":" << int(gc->gameStatus) << ",\"player\":" << gc->player
    << ",\"blocksDiscard\":" << gc->blocksDiscard << ",\"fov\":" << camera->fieldOfViewDegrees;
  GameObject* block = nullptr;
  for (const ObjectRef& r : gc->allBlocks)
    if (GameObject* b = r.get())
      if (auto* bc = b->get<blockController>(); bc && bc->floorIndex == 3 && bc->floorPos == 1) block = b;
  if (block) {
    auto* bc = block->get<blockController>();
    const Vec2 screen = scene.screenSize();
    const Vec3 start = bc->pickedUp ? bc->originalPosition() : block->transform().position();
    Vec3 out = block->transform().rotation() * Vec3{1, 0, 0};
    out.y = 0;
    out = glm::normalize(out);
    if (glm::dot(out, Vec3{1, 0, 1}) > 0) out = -out;
    const float depth = camera->worldToScreen(start, screen).z;
    const Transform& t = camera->transform();
    const Vec3 f = t.forward(), c = t.position();
    auto dragPoint = [&](Vec3 w) {
      const float y = c.y + (depth - (w.x - c.x) * f.x - (w.z - c.z) * f.z) / f.y;
      const Vec3 p = camera->worldToScreen({w.x, y, w.z}, screen);
      return Vec2{p.x, p.y};
    };
    GameObject* face = block->findChild("F1_1");
    MeshRenderer* mr = face ? face->get<MeshRenderer>() : nullptr;
    const Color colour = mr ? (mr->ownsMaterial() ? mr->material().color() : mr->sharedMaterial()->color()) : Color{};
    const char* look = colour == bc->dropableColor ? "green" : colour == bc->draggingColor ? "red" : "plain";
    s << ",\"block\":{\"pickedUp\":" << (bc->pickedUp ? "true" : "false") << ",\"falling\":"
      << (bc->falling ? "true" : "false") << ",\"look\":" << quoted(look) << ",\"at\":"
      << point(Vec2(camera->worldToScreen(start, screen))) << ",\"pull\":[";
    constexpr int kSteps = 20;
    constexpr float kDistance = 4.5f;
    for (int i = 1; i <= kSteps; ++i)
      s << (i > 1 ? "," : "") << point(dragPoint(start + out * (kDistance * float(i) / float(kSteps))));
    s << "]}";
  }
  s << "}";
  return s.str();
}

}  // namespace

}  // namespace tg

extern "C" EMSCRIPTEN_KEEPALIVE const char* tg_probe(const char* query) {
  using namespace tg;
  static std::string answer;
  const std::string q = query ? query : "";
  RunningScene* running = pageState().running;
  if (!running || !running->running()) {
    answer = "{\"started\":false}";
  } else if (q == "state") {
    answer = state(running->scene());
  } else if (q.rfind("element ", 0) == 0) {
    answer = element(running->scene(), q.substr(8));
  } else if (q == "path") {
    answer = path(running->scene());
  } else if (q == "tower") {
    answer = tower(running->scene());
  } else {
    answer = "{\"error\":" + quoted("unknown query " + q) + "}";
  }
  return answer.c_str();
}
