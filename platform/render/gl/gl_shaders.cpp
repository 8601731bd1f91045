/*
 * Holds the GLSL for the renderer's passes as vertex and fragment pairs, joined by matching out
 * and in names. The shadow pair fills the depth map that the lit pair samples; effects are blended
 * over the lit scene, and the screen pair draws backgrounds, the finished picture and the
 * interface. Attribute locations must agree with the vertex arrays in MeshBuffers and
 * EffectBuffer, and uniforms are set by name from C++, so a rename has to be made on both sides.
 * Keep each version line exactly as written: shaderSourceForContext searches for that text.
 */
#include "platform/render/gl/gl_shaders.h"

namespace tg::gl {

// The renderer passes the inverse transpose of the model matrix as uNormalMatrix, which keeps
// normals perpendicular under uneven scale. vLocal and vLocalNormal stay untransformed because the
// bevel measures distances in the box's own space. vLightClip is divided by w only in the fragment
// stage.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightClip;
out vec3 vWorld;
out vec3 vLocal;
out vec3 vLocalNormal;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  vLightClip = uLightViewProjection * world;
  vWorld = world.xyz;
  vLocal = aPosition;
  vLocalNormal = aNormal;
  gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightClip;
in vec3 vWorld;
in vec3 vLocal;
in vec3 vLocalNormal;
uniform vec4 uColor;
uniform int uUseTexture;
uniform sampler2D uTexture;
uniform int uUseShadows;
uniform int uSoftShadows;
uniform float uShadowTexel;      // one texel of the shadow map in its coordinates
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec3 uLightDirection;    // where the light travels
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uBevel;            // world units; 0: sharp edges
uniform vec3 uObjectScale;       // the model's scale along its local axes
uniform mat3 uNormalMatrix;
uniform int uUseFog;
uniform vec2 uFogRange;          // start, end in world units from the camera
uniform vec3 uCameraPosition;
uniform int uFogFromPicture;
uniform sampler2D uFogPicture;   // the background picture, rows from the top
uniform vec4 uFogColor;          // multiplies the picture, or the colour itself without one
uniform vec2 uScreen;
out vec4 fragColor;

// Eight taps on a rotated disc, each one a 2 x 2 filtered comparison: a soft edge about
// three texels wide without visible steps.
const vec2 kDisc[8] = vec2[](vec2(-0.613, 0.617), vec2(0.170, -0.040), vec2(-0.299, -0.792), vec2(0.645, 0.493),
                             vec2(-0.651, -0.207), vec2(0.421, -0.697), vec2(-0.017, 0.965), vec2(0.918, -0.150));

float sunVisibility(float direct) {
  vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) return 1.0;
  float bias = 0.0015 + 0.003 * (1.0 - direct);
  if (uSoftShadows == 0) return texture(uShadowMap, vec3(p.xy, p.z - bias));
  float radius = 1.8 * uShadowTexel;
  float z = p.z - bias * 1.4;
  // One tap in each quarter of the disc first: where all four are wholly lit, or wholly in
  // shadow, the point is far from a shadow's edge and the other four would say the same.
  float t0 = texture(uShadowMap, vec3(p.xy + kDisc[0] * radius, z));
  float t2 = texture(uShadowMap, vec3(p.xy + kDisc[2] * radius, z));
  float t3 = texture(uShadowMap, vec3(p.xy + kDisc[3] * radius, z));
  float t5 = texture(uShadowMap, vec3(p.xy + kDisc[5] * radius, z));
  float quarters = t0 + t2 + t3 + t5;
  if (quarters == 4.0) return 1.0;
  if (quarters == 0.0) return 0.0;
  float t1 = texture(uShadowMap, vec3(p.xy + kDisc[1] * radius, z));
  float t4 = texture(uShadowMap, vec3(p.xy + kDisc[4] * radius, z));
  float t6 = texture(uShadowMap, vec3(p.xy + kDisc[6] * radius, z));
  float t7 = texture(uShadowMap, vec3(p.xy + kDisc[7] * radius, z));
  // Summed in the disc's order, as the eight taps always were.
  return (((((((t0 + t1) + t2) + t3) + t4) + t5) + t6) + t7) / 8.0;
}

void main() {
  vec4 base = uColor;
  if (uUseTexture != 0) base *= texture(uTexture, vUv);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float edgeShade = 1.0;
  if (uBevel > 0.0) {
    // Distance to the face's nearest edge in world units, along the face's two axes.
    vec3 a = abs(vLocalNormal);
    vec3 toEdge = (0.5 - abs(vLocal)) * uObjectScale;
    vec3 big = vec3(1e6);
    vec3 inFace = mix(toEdge, big, step(0.5, a));
    float d = min(inFace.x, min(inFace.y, inFace.z));
    float width = max(uBevel, fwidth(d) * 1.5);
    float t = 1.0 - smoothstep(0.0, width, d);
    // Round the edge off: tip the normal towards the neighbouring face.
    vec3 axis = inFace.x <= min(inFace.y, inFace.z) ? vec3(1, 0, 0) : (inFace.y <= inFace.z ? vec3(0, 1, 0) : vec3(0, 0, 1));
    vec3 outward = axis * sign(vLocal);
    vec3 tipped = normalize(uNormalMatrix * (vLocalNormal * (1.0 - 0.75 * t) + outward * 0.75 * t));
    n = normalize(mix(n, gl_FrontFacing ? tipped : -tipped, t));
    // A thin dark seam right at the edge, where two blocks meet.
    edgeShade = 1.0 - 0.24 * smoothstep(0.6, 1.0, t);
  }
  float facing = dot(n, -uLightDirection);
  float direct = max(facing, 0.0);
  float lit = 1.0;
  if (uUseShadows != 0 && direct > 0.0) lit = sunVisibility(direct);
  float shade = 1.0 - uShadowStrength * (1.0 - lit);
  // Sky light from above, a warmer bounce from below: faces turned from the sun keep their shape.
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 colour = base.rgb * (ambient + uLightColor * direct * shade) * edgeShade;
  if (uUseFog != 0) {
    float dist = distance(vWorld, uCameraPosition);
    float f = smoothstep(uFogRange.x, uFogRange.y, dist);
    // Nearer than the fog's start nothing is mixed in: the picture behind is not read.
    if (f > 0.0) {
      vec3 behind = uFogColor.rgb;
      if (uFogFromPicture != 0) {
        vec2 s = gl_FragCoord.xy / uScreen;
        behind *= texture(uFogPicture, vec2(s.x, 1.0 - s.y)).rgb;
      }
      colour = mix(colour, behind, f);
    }
  }
  fragColor = vec4(colour, base.a);
}
)";

// Reads only location 0, so the lit meshes' vertex arrays serve here too. The matrix already
// includes the caster's model transform and is set for each caster.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightModelViewProjection;
void main() { gl_Position = uLightModelViewProjection * vec4(aPosition, 1.0); }
)";

// The target has no colour buffer; depth is written without any shader output.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// Positions arrive in world space, so there is no model matrix. The locations match the 9-float
// layout of EffectBuffer.
const char* const kEffectVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vCorner;
void main() {
  vColor = aColor;
  vCorner = aCorner;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// With uRound set, the centre is mixed 35% towards white, alpha starts to fall at radius 0.55 and
// reaches 0 at 1. A corner at (1, 1) has radius 1.41 and is discarded. Otherwise the vertex colour
// is used as it is.
const char* const kEffectFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vCorner;
uniform int uRound;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uRound != 0) {
    // A disc with a soft rim and a brighter core (trails: soft along their sides).
    float r = length(vCorner);
    float core = 1.0 - smoothstep(0.0, 0.7, r);
    c.rgb = mix(c.rgb, vec3(1.0), 0.35 * core * core);
    c.a *= 1.0 - smoothstep(0.55, 1.0, r);
  }
  if (c.a <= 0.003) discard;
  fragColor = c;
}
)";

// Growth is converted to the rectangle's own units, so uv and pixel position extend together: 10
// pixels around a width of 100 run from -0.1 to 1.1. The size floor avoids dividing by zero for an
// empty rectangle. Pixel y runs upwards, so the bottom edge takes v1; passing (0, 1, 1, 0) shows a
// bottom-up render target upright.
const char* const kScreenVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;  // 0..1
uniform vec4 uRect;                    // min.xy, max.xy in drawable pixels
uniform vec2 uScreen;
uniform vec4 uUvRect;                  // u0, v0 (top), u1, v1 (bottom)
uniform float uDepth;                  // -1 near .. 1 far; the background sits at the far end
uniform float uGrow;                   // pixels added around the rectangle (room for a soft edge)
out vec2 vUv;
out vec2 vPixel;
void main() {
  vec2 c = mix(vec2(-uGrow), vec2(1.0 + uGrow), aCorner);
  vec2 size = max(uRect.zw - uRect.xy, vec2(1e-3));
  vec2 corner = aCorner + (c - aCorner) / size;  // the grown rectangle's corner in 0..1 units
  vec2 p = mix(uRect.xy, uRect.zw, corner);
  vUv = vec2(mix(uUvRect.x, uUvRect.z, corner.x), mix(uUvRect.w, uUvRect.y, corner.y));
  vPixel = p;
  gl_Position = vec4(p / uScreen * 2.0 - 1.0, uDepth, 1.0);
}
)";

const char* const kScreenFragment = R"(#version 330 core
in vec2 vUv;
in vec2 vPixel;
uniform vec4 uRect;
uniform vec4 uColor;
uniform int uUseTexture;
uniform sampler2D uTexture;
uniform float uRadius;     // corner radius in pixels; 0: a plain rectangle
uniform float uSoftness;   // pixels over which the edge fades (a shadow is soft, a shape 1 pixel)
uniform float uGloss;      // lighter at the top, darker at the bottom, by this fraction
out vec4 fragColor;
void main() {
  vec4 c = uColor;
  if (uUseTexture != 0) c *= texture(uTexture, clamp(vUv, 0.0, 1.0));
  if (uRadius > 0.0 || uSoftness > 1.0) {
    vec2 centre = (uRect.xy + uRect.zw) * 0.5;
    vec2 halfSize = (uRect.zw - uRect.xy) * 0.5;
    float r = min(uRadius, min(halfSize.x, halfSize.y));
    vec2 q = abs(vPixel - centre) - halfSize + r;
    float sd = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float soft = max(uSoftness, 1.0);
    c.a *= clamp(0.5 - sd / soft, 0.0, 1.0);
  }
  if (uGloss != 0.0) {
    float t = clamp((vPixel.y - uRect.y) / max(uRect.w - uRect.y, 1.0), 0.0, 1.0);
    c.rgb *= 1.0 + uGloss * (t - 0.5);
  }
  fragColor = c;
}
)";

}  // namespace tg::gl
