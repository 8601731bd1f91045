#pragma once
// A still of a scene's 3-D content drawn on the CPU: the background, the meshes lit the way
// the window's renderer lights them (sun, sky and ground ambient, distance fog; no shadows and
// no bevelled edges), trails and bursts, but not the interface. It needs no window or OpenGL, so a headless run can make one (the
// launcher's pictures of the games come from it).
#include <cstddef>
#include <string>

#include "platform/core/image_data.h"

namespace tg {

class Scene;

struct StillSettings {
  int supersample = 2;  // samples per pixel along each axis, averaged (edges come out smooth)
  // The samples (20 bytes each) are made a band of rows at a time, in at most this much
  // memory: the whole picture's at once would be 80 bytes a pixel.
  size_t bandBytes = size_t(32) << 20;
  int threads = 8;  // at most, for a picture of several bands (one band is drawn by the caller)
};

// The picture at the scene's screen size, rows from the top, opaque. Besides the bands it
// needs the picture itself, 4 bytes a pixel.
ImageData drawSceneStill(Scene& scene, StillSettings settings = {});

// Whether a still of width x height pixels, and its PNG made in memory, fit in the memory the
// process has left; false with the reason (how much it needs, how much is left) when not.
bool stillFitsInMemory(int width, int height, std::string* why, StillSettings settings = {});

}  // namespace tg
