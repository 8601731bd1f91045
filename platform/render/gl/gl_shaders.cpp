#include "render/gl/gl_shaders.h"

namespace tg::gl {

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
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  vLightClip = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightClip;
uniform vec4 uColor;
uniform int uUseTexture;
uniform sampler2D uTexture;
uniform int uUseShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec3 uLightDirection;  // where the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  vec4 base = uColor;
  if (uUseTexture != 0) base *= texture(uTexture, vUv);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float facing = dot(n, -uLightDirection);
  float direct = max(facing, 0.0);
  float lit = 1.0;
  if (uUseShadows != 0 && direct > 0.0) {
    vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
    if (p.z < 1.0 && p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0) {
      float bias = 0.0015 + 0.003 * (1.0 - direct);
      // One comparison with linear filtering: the driver blends the 2 x 2 nearest texels.
      lit = texture(uShadowMap, vec3(p.xy, p.z - bias));
    }
  }
  float shade = 1.0 - uShadowStrength * (1.0 - lit);
  // Sky from above, a darker bounce from below: faces turned from the sun still read.
  vec3 ambient = uAmbient * mix(0.65, 1.1, n.y * 0.5 + 0.5);
  vec3 colour = base.rgb * (ambient + uLightColor * direct * shade);
  fragColor = vec4(colour, base.a);
}
)";

const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightModelViewProjection;
void main() { gl_Position = uLightModelViewProjection * vec4(aPosition, 1.0); }
)";

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

const char* const kEffectVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kEffectFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* const kScreenVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;  // 0..1
uniform vec4 uRect;                    // min.xy, max.xy in drawable pixels
uniform vec2 uScreen;
uniform vec4 uUvRect;                  // u0, v0 (top), u1, v1 (bottom)
uniform float uDepth;                  // -1 near .. 1 far; the background sits at the far end
out vec2 vUv;
void main() {
  vec2 p = mix(uRect.xy, uRect.zw, aCorner);
  vUv = vec2(mix(uUvRect.x, uUvRect.z, aCorner.x), mix(uUvRect.w, uUvRect.y, aCorner.y));
  gl_Position = vec4(p / uScreen * 2.0 - 1.0, uDepth, 1.0);
}
)";

const char* const kScreenFragment = R"(#version 330 core
in vec2 vUv;
uniform vec4 uColor;
uniform int uUseTexture;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 c = uColor;
  if (uUseTexture != 0) c *= texture(uTexture, vUv);
  fragColor = c;
}
)";

}  // namespace tg::gl
