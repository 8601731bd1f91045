#pragma once
// Drawing the user interface: every element of a scene in its drawing order, images (colour,
// picture, rounded corners, a soft shadow, gloss) and labels (text rasterised at the label's
// pixel size), greyed where a control does not accept input, darker and slightly smaller
// while held, lighter under the mouse. Needs a current context and the screen program in use.
#include <epoxy/gl.h>

#include "platform/core/math.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_resources.h"
#include "platform/ui/rect_transform.h"

namespace tg {
class Scene;
}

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
void drawInterface(Scene& scene, Program& program, MeshBuffers& meshes, TextureCache& textures);

}  // namespace tg::gl
