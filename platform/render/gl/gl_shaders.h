#pragma once
// The renderer's shaders, GLSL 3.30 core.
namespace tg::gl {

// Lit meshes: one directional light with a shadow map, hemispheric ambient, optional texture.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Depth only, for the shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Unlit coloured triangles in world space (trails, particles).
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;
// Screen rectangles in drawable pixels, coloured and optionally textured (interface,
// background).
extern const char* const kScreenVertex;
extern const char* const kScreenFragment;

}  // namespace tg::gl
