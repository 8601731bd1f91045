#pragma once
// Where the shadow map looks: an orthographic box along the light around the shadow casters,
// deep enough to reach the receivers behind them. Pure math.
#include "core/math.h"
#include "render/render_frame.h"

namespace tg {

// World -> the shadow map's OpenGL clip space for `frame`'s light and casters.
Mat4 shadowViewProjection(const RenderFrame& frame, const WorldBounds& receivers);

}  // namespace tg
