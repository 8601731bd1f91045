// Proves the browser toolchain end to end: SDL2 opens a WebGL2 context, a
// Bullet world steps, SDL2_ttf draws a line of text that goes through
// SDL2_image's PNG writer and reader, SDL2_mixer opens the audio device, and
// the result is drawn with GLES3 shaders. Prints one "SMOKE ..." line per
// check and "SMOKE DONE ok=N failed=N" once the first frame is on screen.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <btBulletDynamicsCommon.h>

#include <GLES3/gl3.h>
#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Only report() changes these two counters, and frame() prints them once in the closing line, so a
// check made after that is missing from the totals.
int ok_count = 0;
int failed_count = 0;

// A failed check is counted and printed but stops nothing, so the code after each call has to cope
// with the failure itself.
void report(bool ok, const std::string& what) {
  (ok ? ok_count : failed_count)++;
  std::printf("SMOKE %s %s\n", ok ? "ok" : "FAILED", what.c_str());
}

// Member order matters: the world holds pointers to the dispatcher, broadphase, solver and
// configuration, so they are declared first and outlive it. The shapes and motion states likewise
// come before the bodies that point to them.
struct Physics {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // Normal straight up and offset 0 put the floor at y = 0, so the ball of radius 0.5 comes to
  // rest with its centre at 0.5.
  btStaticPlaneShape ground_shape{btVector3(0, 1, 0), 0};
  btSphereShape ball_shape{0.5f};
  btDefaultMotionState ground_motion;
  btDefaultMotionState ball_motion{btTransform(btQuaternion::getIdentity(), btVector3(0, 5, 0))};
  std::unique_ptr<btRigidBody> ground;
  std::unique_ptr<btRigidBody> ball;

  Physics() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Mass 0 makes a body static in Bullet: gravity does not move it.
    ground = std::make_unique<btRigidBody>(0.0f, &ground_motion, &ground_shape);
    btVector3 inertia;
    ball_shape.calculateLocalInertia(1.0f, inertia);
    ball = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(1.0f, &ball_motion, &ball_shape, inertia));
    world.addRigidBody(ground.get());
    world.addRigidBody(ball.get());
  }
  // The bodies are declared after the world and are destroyed before it, so they are taken out
  // here while both still exist.
  ~Physics() {
    world.removeRigidBody(ball.get());
    world.removeRigidBody(ground.get());
  }
  float ball_height() const { return ball->getCenterOfMassPosition().getY(); }
};

// Returns the shader even when compilation failed. The log is only printed here; the failure is
// counted later, when the program does not link.
GLuint compile(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::printf("shader: %s\n", log);
  }
  return shader;
}

// pos runs from 0 to 1 across the quad. The flip of y gives the top edge v = 0, the first row
// uploaded, which is the top row of the text. The version directive must stay first in the string.
const char* kVertex = R"(#version 300 es
in vec2 pos;
out vec2 uv;
uniform vec4 rect;  // x, y, w, h in clip space
void main() {
  uv = vec2(pos.x, 1.0 - pos.y);
  gl_Position = vec4(rect.xy + pos * rect.zw, 0.0, 1.0);
})";

// GLSL ES has no default float precision in fragment shaders, so the precision line is required.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 uv;
out vec4 colour;
uniform sampler2D text;
void main() { colour = texture(text, uv); })";

struct App {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  Physics physics;
  GLuint program = 0, vao = 0, vbo = 0, texture = 0;
  int text_w = 0, text_h = 0;
  int frames = 0;
  bool done_reported = false;
};

// Set at the start of main and never deleted, because frame() goes on using it after main has
// returned.
App* app = nullptr;

void frame() {
  // One fixed step per call, whatever time has really passed.
  app->physics.world.stepSimulation(1.0f / 60.0f, 1, 1.0f / 60.0f);
  glViewport(0, 0, 640, 360);
  glClearColor(0.12f, 0.45f, 0.62f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // The texture stays 0 when the font, the rendering or the PNG round trip failed. The frame is
  // still cleared and counted, so the closing line is printed anyway.
  if (app->texture) {
    glUseProgram(app->program);
    glBindVertexArray(app->vao);
    glBindTexture(GL_TEXTURE_2D, app->texture);
    // Clip space is 2 units wide, so a text 320 pixels wide gives w = 2 * 320 / 640 = 1 and spans
    // x from -0.5 to 0.5, centred.
    const float w = 2.0f * app->text_w / 640.0f, h = 2.0f * app->text_h / 360.0f;
    glUniform4f(glGetUniformLocation(app->program, "rect"), -w / 2, -h / 2, w, h);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  SDL_GL_SwapWindow(app->window);
  if (++app->frames == 3 && !app->done_reported) {
    app->done_reported = true;
    // GL keeps an error until it is read, so one raised during the setup in main can show up here
    // too.
    const GLenum err = glGetError();
    report(err == GL_NO_ERROR, "frames drawn, glGetError=" + std::to_string(err));
    std::printf("SMOKE DONE ok=%d failed=%d\n", ok_count, failed_count);
    // The parentheses keep the preprocessor from splitting the object literal.
    EM_ASM({ window.smokeResult = ({ok : $0, failed : $1}); }, ok_count, failed_count);
  }
}

}  // namespace

int main() {
  app = new App;
  SDL_version linked;
  SDL_GetVersion(&linked);
  report(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_TIMER) == 0,
         "SDL_Init, SDL " + std::to_string(linked.major) + "." + std::to_string(linked.minor) +
             "." + std::to_string(linked.patch) + ", video driver " +
             (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") +
             ", audio driver " +
             (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none"));

  // ES 3.0 is what WebGL2 is; SDL asks the page for a "webgl2" context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  app->window = SDL_CreateWindow("smoke", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640,
                                 360, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  app->gl = app->window ? SDL_GL_CreateContext(app->window) : nullptr;
  const char* gl_version = app->gl ? reinterpret_cast<const char*>(glGetString(GL_VERSION)) : nullptr;
  const std::string version = gl_version ? gl_version : SDL_GetError();
  report(app->gl != nullptr && version.find("WebGL 2") != std::string::npos,
         "GL context: " + version);

  // 120 steps are two simulated seconds. The fall of 4.5 takes a little under one, which leaves
  // the rest for settling. Running them here keeps the result independent of the browser's frame
  // rate.
  for (int i = 0; i < 120; ++i) app->physics.world.stepSimulation(1.0f / 60.0f, 1, 1.0f / 60.0f);
  const float height = app->physics.ball_height();
  char physics_text[64];
  std::snprintf(physics_text, sizeof physics_text, "%.3f", height);
  report(std::fabs(height - 0.5f) < 0.05f,
         std::string("Bullet: ball resting at y=") + physics_text + " after 120 steps");

  report(TTF_Init() == 0, "TTF_Init");
  TTF_Font* font = TTF_OpenFont("/fonts/DejaVuSans-Bold.ttf", 28);
  report(font != nullptr, std::string("TTF_OpenFont: ") + (font ? "DejaVuSans-Bold" : TTF_GetError()));
  SDL_Surface* text = nullptr;
  if (font) {
    // The line holds characters outside ASCII, hence the UTF-8 renderer, and includes the
    // simulated height.
    const std::string line = std::string("Teeter & Glide · WebGL2 → y=") + physics_text + " m ✓";
    text = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    report(text != nullptr, "TTF_RenderUTF8_Blended: " +
                                (text ? std::to_string(text->w) + "x" + std::to_string(text->h)
                                      : std::string(TTF_GetError())));
  }

  // IMG_Init returns a mask of the formats available, not 0 for success, so the PNG bit is tested.
  report((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0, "IMG_Init(PNG)");
  if (text) {
    // Round trip through PNG, so what ends up on screen went through libpng.
    std::vector<unsigned char> png(1 << 20);
    SDL_RWops* out = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    // The last argument 0 keeps the stream open, so its position, the size of the PNG, can be read
    // before closing.
    const bool saved = IMG_SavePNG_RW(text, out, 0) == 0;
    const Sint64 png_size = SDL_RWtell(out);
    SDL_RWclose(out);
    report(saved && png_size > 0, "IMG_SavePNG_RW: " + std::to_string(png_size) + " bytes");
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png_size)), 1);
    report(loaded && loaded->w == text->w && loaded->h == text->h,
           std::string("IMG_Load_RW: ") + (loaded ? "same size" : IMG_GetError()));
    if (loaded) {
      // On a little-endian machine this format lies in memory as R, G, B, A bytes, the order
      // glTexImage2D is told to expect.
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
      SDL_FreeSurface(loaded);
      app->text_w = rgba->w;
      app->text_h = rgba->h;
      glGenTextures(1, &app->texture);
      glBindTexture(GL_TEXTURE_2D, app->texture);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   rgba->pixels);
      // The default minifying filter needs mipmaps; none are uploaded, so without this line the
      // texture would be incomplete.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      SDL_FreeSurface(rgba);
    }
    SDL_FreeSurface(text);
  }

  // Mixer: a short tone made here and played from memory, as the game does.
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
    // Static because Mix_QuickLoad_RAW does not copy the samples, and the tone may still be
    // playing after main returns. The size is 4410 stereo frames, a tenth of a second.
    static std::vector<Sint16> tone(44100 / 10 * 2);
    for (size_t i = 0; i < tone.size() / 2; ++i) {
      const auto s = static_cast<Sint16>(3000 * std::sin(2 * M_PI * 440.0 * i / 44100.0));
      tone[2 * i] = tone[2 * i + 1] = s;
    }
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(tone.data()),
                                         static_cast<Uint32>(tone.size() * sizeof(Sint16)));
    // Channel -1 asks for the first free one, and 0 loops plays the tone once.
    const int channel = chunk ? Mix_PlayChannel(-1, chunk, 0) : -1;
    report(chunk != nullptr && channel >= 0,
           "Mix_OpenAudio + Mix_PlayChannel, channel " + std::to_string(channel));
  } else {
    report(false, std::string("Mix_OpenAudio: ") + Mix_GetError());
  }

  app->program = glCreateProgram();
  glAttachShader(app->program, compile(GL_VERTEX_SHADER, kVertex));
  glAttachShader(app->program, compile(GL_FRAGMENT_SHADER, kFragment));
  // Takes effect only at linking, so it must come before it; location 0 is the one the vertex
  // array uses below.
  glBindAttribLocation(app->program, 0, "pos");
  glLinkProgram(app->program);
  GLint linked_ok = 0;
  glGetProgramiv(app->program, GL_LINK_STATUS, &linked_ok);
  report(linked_ok != 0, "GLSL ES 3.00 program linked");
  // Corners in strip order, (0,0), (1,0), (0,1), (1,1), make two triangles covering the unit
  // square.
  const float quad[] = {0, 0, 1, 0, 0, 1, 1, 1};
  glGenVertexArrays(1, &app->vao);
  glBindVertexArray(app->vao);
  glGenBuffers(1, &app->vbo);
  glBindBuffer(GL_ARRAY_BUFFER, app->vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // The vertex array remembers the buffer bound at this call, so frame() needs to bind only the
  // vertex array.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  // The browser owns the loop: one call per animation frame.
  emscripten_set_main_loop(frame, 0, false);
  return 0;
}
