#pragma once
// Where the shadow map looks: an orthographic box along the light around the shadow casters,
// deep enough to reach the receivers behind them. Pure math.
#include "platform/core/math.h"
#include "platform/render/render_frame.h"
#include "platform/render/shadow_box.h"

namespace tg {

// The box around `frame`'s casters for its light. The depth range covers the receivers
// behind the casters up to a shadow's reach (three times the casters' diagonal, at least 20
// units); receivers farther away are left unshadowed.
ShadowBox fitShadowBox(const RenderFrame& frame, const WorldBounds& receivers);
// World -> the shadow map's OpenGL clip space.
Mat4 shadowViewProjection(const ShadowBox& box);
Mat4 shadowViewProjection(const RenderFrame& frame, const WorldBounds& receivers);

// The box to draw shadows with, given the one drawn with so far: kept while it holds the
// fitted box and is not much larger, so a caster moving inside it redraws only its own
// texels; when the casters outgrow it, the fitted box with room around it (a tenth of its
// size, half a unit at least), so the next moves stay inside; the fitted box itself when
// the kept one became much too large, or for a new light.
ShadowBox keepShadowBox(const ShadowBox& kept, const ShadowBox& fitted);

}  // namespace tg
