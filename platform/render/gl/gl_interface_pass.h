#pragma once
// Drawing the user interface: the quads of a scene's interface draw list (images with their
// colour, picture, rounded corners, soft shadow and gloss; labels' text pictures) in order.
// Needs a current context and the screen program in use.
#include <epoxy/gl.h>

#include <vector>

#include "platform/core/math.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_resources.h"
#include "platform/render/interface_draw_list.h"
#include "platform/ui/rect_transform.h"

namespace tg::gl {

// The outline of a screen rectangle, in drawable pixels.
struct ScreenShape {
  float cornerRadius = 0;
  float edgeSoftness = 0;  // a pixel or less: a crisp anti-aliased edge; more: a soft shadow
  float gloss = 0;
};

// One rectangle in drawable pixels, coloured, optionally textured (rows from the top).
void drawScreenRect(Program& program, MeshBuffers& meshes, ScreenRect rect, Color colour, GLuint texture,
                    Vec4 uv = {0, 0, 1, 1}, ScreenShape shape = {});
// The quads from `first` on that touch `within` (all of them when it is null); the caller
// sets the scissor.
void drawInterface(const std::vector<InterfaceQuad>& quads, Program& program, MeshBuffers& meshes, TextureCache& textures,
                   const PixelRect* within = nullptr, size_t first = 0);

}  // namespace tg::gl
