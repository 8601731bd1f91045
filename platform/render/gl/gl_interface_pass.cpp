/*
 * Turns each quad of the draw list into uniform values and one draw of the shared screen quad,
 * keeping the list's order.
 */
#include "platform/render/gl/gl_interface_pass.h"

namespace tg::gl {

void drawScreenRect(Program& p, MeshBuffers& meshes, ScreenRect r, Color c, GLuint texture, Vec4 uv,
                    ScreenShape shape) {
  p.set("uRect", Vec4(r.min.x, r.min.y, r.max.x, r.max.y));
  p.set("uColor", c);
  p.set("uUvRect", uv);
  // Texture name 0 means plain colour: the flag goes to 0 and unit 0 keeps whatever was bound
  // before.
  p.set("uUseTexture", texture ? 1 : 0);
  p.set("uRadius", shape.cornerRadius);
  p.set("uSoftness", shape.edgeSoftness);
  p.set("uGloss", shape.gloss);
  // A shaped rectangle is drawn a little larger, so its smoothed edge is not cut off.
  p.set("uGrow", interfaceQuadGrowth(shape.cornerRadius, shape.edgeSoftness));
  if (texture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
  }
  meshes.drawScreenQuad();
}

void drawInterface(const std::vector<InterfaceQuad>& quads, Program& p, MeshBuffers& meshes, TextureCache& textures,
                   const PixelRect* within, size_t first) {
  for (size_t i = first; i < quads.size(); ++i) {
    const InterfaceQuad& q = quads[i];
    // A quad that only partly overlaps is still drawn whole, so the scissor has to cut it.
    if (within && !q.bounds.intersects(*within)) continue;
    drawScreenRect(p, meshes, q.rect, q.colour, q.picture ? textures.texture(q.picture) : 0, q.uv,
                   ScreenShape{q.cornerRadius, q.edgeSoftness, q.gloss});
  }
}

}  // namespace tg::gl
