// The driver's floor under the promotion carousel: a window that shows one small picture
// changing `rate` times a second, and nothing else. Each change is uploaded and drawn as one
// quad with the renderer's own screen program, in one scissored pass straight into the
// window's kept back buffer, and shown in part, as the renderer draws a clip's frame on a
// screen where nothing else moves; the loop is paced by the program's frame pacer. No scene, no interface, no game: what a carousel screen
// costs beyond this is ours; this much is the driver's price of one small pass.
//   bench/bench_bare_pass [--seconds S] [--rate PER_SECOND] [--side PIXELS] [--size WxH]
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_window.h"
#include "platform/core/image_data.h"
#include "platform/render/gl/gl_interface_pass.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_resources.h"
#include "platform/render/gl/gl_shaders.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/sdl_window.h"

namespace {

struct Options {
  double seconds = 10;
  int rate = 12;  // the carousel clips' frames a second
  int side = 100;  // the clip's picture on a 540 x 960 screen
  tg::WindowSettings window;
};

bool parse(int argc, char** argv, Options& o) {
  o.window.widthPixels = 540;
  o.window.heightPixels = 960;
  if (argc % 2 == 0) return false;  // every option takes a value
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    const char* v = argv[i + 1];
    if (a == "--seconds") o.seconds = std::atof(v);
    else if (a == "--rate") o.rate = std::atoi(v);
    else if (a == "--side") o.side = std::atoi(v);
    else if (a == "--size") {
      if (std::sscanf(v, "%dx%d", &o.window.widthPixels, &o.window.heightPixels) != 2) return false;
    } else {
      return false;
    }
  }
  return o.seconds > 0 && o.rate > 0 && o.rate <= 60 && o.side > 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tg;
  bench::ensureDisplay(argc, argv);
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr, "usage: %s [--seconds S] [--rate PER_SECOND] [--side PIXELS] [--size WxH]\n", argv[0]);
    return 2;
  }
  std::string error;
  auto window = SdlWindow::open(o.window, &error);
  if (!window) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (!window->presentsParts()) {
    std::fprintf(stderr, "this window system cannot show part of a window\n");
    return 1;
  }
  gl::Program screen;
  if (!screen.build(gl::kScreenVertex, gl::kScreenFragment, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  gl::MeshBuffers meshes;
  // 24 frames of 160 x 160, as a clip has, each a little different from the last.
  constexpr int kTexels = 160, kFrames = 24;
  std::vector<std::vector<uint8_t>> frames(kFrames, std::vector<uint8_t>(size_t(kTexels) * kTexels * 4, 255));
  for (int f = 0; f < kFrames; ++f)
    for (size_t i = 0; i < frames[size_t(f)].size(); i += 4) frames[size_t(f)][i] = uint8_t((i / 4 + size_t(f) * 7) % 256);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTexels, kTexels, 0, GL_RGBA, GL_UNSIGNED_BYTE, frames[0].data());

  const Vec2 d = window->drawableSize();
  const int w = int(d.x), h = int(d.y);
  const PixelRect r{w / 2 - o.side / 2, h / 4, w / 2 - o.side / 2 + o.side, h / 4 + o.side};
  // The whole window once, as a first frame would.
  glViewport(0, 0, w, h);
  glClearColor(0.2f, 0.3f, 0.4f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  window->present({PixelRect{0, 0, w, h}});

  // Paced as the program paces its frames; the picture changes when the clock says so, as a
  // video player's does.
  FramePacer pacer;
  const double start = bench::wallSeconds();
  int shown = 0;
  auto runFor = [&](double seconds) {
    const double end = bench::wallSeconds() + seconds;
    while (bench::wallSeconds() < end) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) window->handleEvent(e);
      const int due = int((bench::wallSeconds() - start) * o.rate);
      const bool draw = due != shown;
      if (draw) {
        shown = due;
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kTexels, kTexels, GL_RGBA, GL_UNSIGNED_BYTE,
                        frames[size_t(shown % kFrames)].data());
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        screen.use();
        screen.set("uScreen", Vec2(float(w), float(h)));
        screen.set("uTexture", 0);
        screen.set("uDepth", 0.0f);
        gl::drawScreenRect(screen, meshes, ScreenRect{{float(r.x0), float(r.y0)}, {float(r.x1), float(r.y1)}},
                           Color{1, 1, 1, 1}, texture);
        glDisable(GL_SCISSOR_TEST);
        window->present({r});
      }
      pacer.frameDone(draw);
      pacer.waitForNextFrame([](int wait) { SDL_WaitEventTimeout(nullptr, wait); });
    }
  };
  runFor(1);  // settling: the driver's code for the program is made on the first draws
  const int shownBefore = shown;
  const double cpu0 = bench::processCpuSeconds(), thread0 = bench::threadCpuSeconds(), wall0 = bench::wallSeconds();
  runFor(o.seconds);
  const double wall = bench::wallSeconds() - wall0;
  const double cpu = 100 * (bench::processCpuSeconds() - cpu0) / wall;
  const double thread = 100 * (bench::threadCpuSeconds() - thread0) / wall;
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf("One %d x %d pixel pass %.1f times a second, %d x %d window, %.0f s (driver threads: %s); load %.1f\n",
              r.x1 - r.x0, r.y1 - r.y0, double(shown - shownBefore) / wall, w, h, wall,
              threads ? threads : "the driver's choice", bench::loadAverage());
  std::printf("  CPU %% of a core: process %.2f, this thread %.2f, the driver's threads %.2f\n", cpu, thread, cpu - thread);
  glDeleteTextures(1, &texture);
  return 0;
}
