// The page's probe for its browser tests (tools/web/test/): what is on the canvas, read from
// the running scene, so a test can aim real touches, clicks and keys and check what they did.
// It reads and never changes anything. Called from the page as
//   Module.ccall('tg_probe', 'string', ['string'], [query])
// and answers with JSON. Queries:
//   state          the scene, its clock, the canvas, context and audio state, whether a
//                  full-screen ad is up, frame times,
//                  and the GL error flag (read, so cleared)
//   element NAME   the named interface element (of the scene, else of the overlay: the ads):
//                  found, active, its rectangle, its text
//   path           the path level: its size, whether it is complete or the ball moving, the
//                  slides that solve it (as the screen shows them: up, down, left, right)
//   tower          the tower match: status, the block to pull and the screen points of a
//                  pull along its length, its colour, the camera's field of view
// Screen points are drawable pixels with the origin at the bottom left, as the game's.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <type_traits>

#include "app/web_page.h"
#include "path/controls.h"
#include "path/map_generator.h"
#include "path/path_solver.h"
#include "path/path_tags.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/overlay.h"
#include "platform/core/running_scene.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/gl/gl_error_flag.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "tower/block_controller.h"
#include "tower/game_controller.h"
#include "tower/interface_controller.h"
#include "tower/tower_tags.h"

namespace tg {

namespace {

// The answers are built by appending, not with a string stream: the stream library would add a
// good part of the page's first download for these few lines of text. Numbers are written as a
// stream writes them by default (six significant digits).
class Text {
 public:
  Text& operator<<(const char* t) {
    text_ += t;
    return *this;
  }
  Text& operator<<(const std::string& t) {
    text_ += t;
    return *this;
  }
  template <class T>
    requires std::is_arithmetic_v<T>
  Text& operator<<(T v) {
    char digits[32];
    if constexpr (std::is_floating_point_v<T>)
      std::snprintf(digits, sizeof digits, "%g", double(v));
    else if constexpr (std::is_signed_v<T>)
      std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(v));
    else
      std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(v));
    text_ += digits;
    return *this;
  }
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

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
  Text s;
  s << "[" << p.x << "," << p.y << "]";
  return s.str();
}

std::string state(Scene& scene) {
  const PageState& page = pageState();
  const GameTime& t = scene.time();
  Text s;
  s << "{\"scene\":" << quoted(scene.name()) << ",\"frame\":" << t.frame << ",\"gameSeconds\":" << t.gameSeconds
    << ",\"realSeconds\":" << t.realSeconds << ",\"screen\":" << point(scene.screenSize())
    << ",\"hidden\":" << (page.hidden ? "true" : "false") << ",\"contextLost\":" << (page.contextLost ? "true" : "false")
    << ",\"contextsRestored\":" << page.contextsRestored << ",\"adShown\":" << (overlayCapturesInput() ? "true" : "false") << ",\"audio\":" << (page.audioStarted ? "true" : "false")
    << ",\"steps\":" << page.times.steps << ",\"framesDrawn\":" << page.times.framesDrawn
    << ",\"lastStepMs\":" << page.times.lastStepMs << ",\"meanStepMs\":" << page.times.meanStepMs
    << ",\"meanDrawnStepMs\":" << page.times.meanDrawnStepMs << ",\"totalStepMs\":" << page.times.totalStepMs
    << ",\"totalDrawnStepMs\":" << page.times.totalDrawnStepMs << ",\"totalPhysicsMs\":" << page.times.totalPhysicsMs
    << ",\"totalRenderMs\":" << page.times.totalRenderMs << ",\"firstFrameMs\":" << page.times.firstFrameMs
    << ",\"mouse\":" << point(scene.input().mouse().position)
    << ",\"glError\":" << gl::takeErrorFlag() << "}";
  return s.str();
}

std::string element(Scene& scene, const std::string& name) {
  // While a full-screen ad is up its controls come first: they are the ones a player sees.
  GameObject* ad = overlayCapturesInput() ? overlayScene().findByName(name) : nullptr;
  GameObject* o = ad ? ad : scene.findByName(name);
  if (!o) o = ad = overlayScene().findByName(name);
  const bool onOverlay = o && o == ad;
  const RectTransform* r = o ? o->get<RectTransform>() : nullptr;
  if (!r) return "{\"found\":false}";
  const ScreenRect rect = r->screenRect(scene.screenSize());
  const Label* label = o->get<Label>();
  return "{\"found\":true,\"overlay\":" + std::string(onOverlay ? "true" : "false") +
         ",\"active\":" + std::string(o->activeInHierarchy() ? "true" : "false") +
         ",\"min\":" + point(rect.min) + ",\"max\":" + point(rect.max) + ",\"centre\":" + point((rect.min + rect.max) * 0.5f) +
         (label ? ",\"text\":" + quoted(label->text()) : std::string()) + "}";
}

std::string path(Scene& scene) {
  GameObject* o = scene.findByTag(tags::kMapGenerator);
  GameObject* c = scene.findByTag(tags::kPlayerController);
  auto* gen = o ? o->get<mapGenerator>() : nullptr;
  auto* ctl = c ? c->get<controls>() : nullptr;
  if (!gen || !ctl) return "{\"found\":false}";
  Text s;
  s << "{\"found\":true,\"size\":[" << gen->sizeX << "," << gen->sizeZ << "],\"completed\":"
    << (gen->levelCompleted() ? "true" : "false") << ",\"moving\":" << (ctl->sliding() || !ctl->canMove ? "true" : "false")
    << ",\"moves\":[";
  // Each slide as the screen shows it: the way to swipe, or the arrow key to press.
  static const char* const kNames[] = {"up", "down", "left", "right"};  // Left, Right, Up, Down
  if (const auto moves = solveLevel(gen->allPos)) {
    for (size_t i = 0; i < moves->size(); ++i) s << (i ? "," : "") << quoted(kNames[int((*moves)[i])]);
  }
  s << "]}";
  return s.str();
}

// The pull the tower's tests make: a low block pressed where it is in plain view (a point of
// its camera-side face that a press lands on for certain: the points around it land on the
// block too), drawn out along its length towards the camera's side, the hand keeping the
// pressed point's depth. The block stays the one reported until it is gone.
struct Pull {
  GameObject* block = nullptr;
  Vec3 grab{0, 0, 0};  // the world point pressed, on the block as it first stood
};

Vec3 blockAxis(const GameObject& block, Vec3 local, Vec3 towards) {
  Vec3 a = block.transform().rotation() * local;
  a.y = 0;
  a = glm::normalize(a);
  return glm::dot(a, towards) < 0 ? -a : a;
}

Pull blockToPull(Scene& scene, gameController& gc, Camera& camera) {
  const PhysicsWorld& world = scene.system<PhysicsWorld>();
  const Vec2 screen = scene.screenSize();
  const float d = std::min(screen.x, screen.y) / 100;
  auto landsOn = [&](const GameObject& b, Vec3 point) {
    const Vec3 at = camera.worldToScreen(point, screen);
    for (Vec2 off : {Vec2{0, 0}, Vec2{d, 0}, Vec2{-d, 0}, Vec2{0, d}, Vec2{0, -d}}) {
      const auto hit = world.raycastFromScreen(Vec2{at.x, at.y} + off);
      bool onIt = false;
      for (GameObject* o = hit ? hit->object : nullptr; o && !onIt; o = o->transform().parent()) onIt = o == &b;
      if (!onIt) return false;
    }
    return true;
  };
  // A point of the block's camera-side face that a press lands on, if there is one.
  auto grabPoint = [&](GameObject& b) -> std::optional<Vec3> {
    const BoxCollider* box = b.get<BoxCollider>();
    if (!box) return std::nullopt;
    const Vec3 size = box->size() * b.transform().lossyScale();
    const Vec3 centre = b.transform().position();
    const Vec3 toCamera = camera.transform().position() - centre;
    const Vec3 across = blockAxis(b, {0, 0, 1}, toCamera), along = blockAxis(b, {1, 0, 0}, toCamera);
    for (float a : {0.0f, 0.2f, -0.2f, 0.35f, -0.35f}) {
      const Vec3 p = centre + across * (size.z * 0.45f) + along * (size.x * a);
      if (landsOn(b, p)) return p;
    }
    return std::nullopt;
  };
  static ObjectRef chosen;
  static Vec3 grab{0, 0, 0};
  if (GameObject* b = chosen.get(); b && &b->scene() == &scene) {
    auto* bc = b->get<blockController>();
    if (bc->pickedUp || bc->falling) return {b, grab};
    if (const auto p = grabPoint(*b)) return {b, grab = *p};
  }
  chosen = ObjectRef();
  for (int floor = 1; floor <= 5; ++floor)
    for (int pos : {1, 3, 2})
      for (const ObjectRef& r : gc.allBlocks) {
        GameObject* b = r.get();
        auto* bc = b ? b->get<blockController>() : nullptr;
        if (!bc || bc->floorIndex != floor || bc->floorPos != pos || bc->falling) continue;
        if (const auto p = grabPoint(*b)) {
          chosen = ObjectRef(b);
          return {b, grab = *p};
        }
      }
  return {};
}

std::string tower(Scene& scene) {
  GameObject* o = scene.findByTag(tags::kGameController);
  auto* gc = o ? o->get<gameController>() : nullptr;
  Camera* camera = Camera::main(scene);
  if (!gc || !camera) return "{\"found\":false}";
  Text s;
  s << "{\"found\":true,\"status\":" << int(gc->gameStatus) << ",\"player\":" << gc->player
    << ",\"blocksDiscard\":" << gc->blocksDiscard << ",\"fov\":" << camera->fieldOfViewDegrees;
  GameObject* u = scene.findByTag(tags::kInterfaceController);
  auto* ui = u ? u->get<interfaceController>() : nullptr;
  if (const Label* coins = ui ? ui->userCoins.get() : nullptr) s << ",\"coinsShown\":" << quoted(coins->text());
  const Pull pull = gc->gameStatus == GameStatus::Playing ? blockToPull(scene, *gc, *camera) : Pull{};
  if (GameObject* block = pull.block) {
    auto* bc = block->get<blockController>();
    const Vec2 screen = scene.screenSize();
    const Vec3 start = pull.grab;
    const Vec3 out = blockAxis(*block, {1, 0, 0}, camera->transform().position() - start);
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
