#pragma once
// A still of a scene's 3-D content drawn on the CPU: the background, the meshes lit the way
// the window's renderer lights them (sun, sky and ground ambient, distance fog; no shadows and
// no bevelled edges), trails and bursts, but not the interface. It needs no window or OpenGL, so a headless run can make one (the
// launcher's pictures of the games come from it).
#include "platform/core/image_data.h"

namespace tg {

class Scene;

struct StillSettings {
  int supersample = 2;  // samples per pixel along each axis, averaged (edges come out smooth)
};

// The picture at the scene's screen size, rows from the top, opaque.
ImageData drawSceneStill(Scene& scene, StillSettings settings = {});

}  // namespace tg
