// The yardstick of the windowed start-up (bench/startup.cpp): a process that opens the
// program's window with its OpenGL context, compiles the renderer's shaders, draws one bare
// frame of the tower's blocks (bench/bare_renderer.h) and shows it, then exits.
//   bench/bench_bare_window [WIDTHxHEIGHT]
#include <SDL.h>

#include <cstdio>
#include <string>

#include "bench/bare_renderer.h"
#include "bench/bench_window.h"
#include "platform/core/scene.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/core/camera.h"
#include "platform/window/sdl_window.h"

int main(int argc, char** argv) {
  using namespace tg;
  bench::ensureDisplay(argc, argv);
  WindowSettings ws;
  if (argc > 1 && std::sscanf(argv[1], "%dx%d", &ws.widthPixels, &ws.heightPixels) != 2) return 2;
  std::string error;
  auto window = SdlWindow::open(ws, &error);
  if (!window) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  GlRenderer renderer;
  bench::BareRenderer bare;
  // All of the renderer's programs, as the yardstick always had them.
  if (!renderer.initialise(&error) || !renderer.prepareAhead(&error) || !bare.initialise(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // Thirty-six blocks in twelve crossed floors, seen from the side.
  const Vec2 size = window->drawableSize();
  Scene scene(SceneSettings{"bare", int(size.x), int(size.y)});
  GameObject& cam = scene.create("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 4, -14});
  cam.add<Camera>();
  MaterialPtr wood = makeMaterial(Color{0.86f, 0.68f, 0.45f, 1});
  for (int floor = 0; floor < 12; ++floor)
    for (int i = 0; i < 3; ++i) {
      GameObject& b = scene.create("block");
      const bool crossed = floor % 2 == 1;
      b.transform().setPosition(crossed ? Vec3{float(i - 1), 0.5f * float(floor), 0} : Vec3{0, 0.5f * float(floor), float(i - 1)});
      b.transform().setLocalScale(crossed ? Vec3{0.98f, 0.5f, 3} : Vec3{3, 0.5f, 0.98f});
      b.add<MeshRenderer>(Mesh::Box, wood);
    }
  scene.finishBuild();
  bare.render(scene, nullptr);
  window->present();
  std::puts("first frame shown");
  std::fflush(stdout);
  return 0;
}
