#pragma once
// Where the shadow map looks: an orthographic box along the light around the shadow casters,
// deep enough to reach the receivers behind them. Pure math.
#include "platform/core/math.h"
#include "platform/render/render_frame.h"

namespace tg {

// World -> the shadow map's OpenGL clip space for `frame`'s light and casters. The depth
// range covers the receivers behind the casters up to a shadow's reach (three times the
// casters' diagonal, at least 20 units); receivers farther away are left unshadowed.
Mat4 shadowViewProjection(const RenderFrame& frame, const WorldBounds& receivers);

}  // namespace tg
