/*
 * Lays out a camera, a light, a ground and three coloured boxes at known world positions, with
 * captions saying where two of them should appear. Nothing moves, so a wrong axis or rotation
 * shows up as a marker on the wrong side.
 */
#include "scenes/demo/conventions_scene.h"

#include "platform/core/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"

namespace tg {

namespace {
void marker(Scene& scene, const char* name, Vec3 at, Vec3 scale, Color colour) {
  GameObject& o = scene.create(name);
  o.transform().setPosition(at);
  o.transform().setLocalScale(scale);
  o.add<MeshRenderer>(Mesh::Box, makeMaterial(colour));
}

void caption(Scene& scene, const char* text, Vec2 anchor, Vec2 position, Color colour) {
  GameObject& o = scene.create(text);
  o.add<RectTransform>().at(anchor, position, {1000, 90});
  Label& l = o.add<Label>();
  l.setText(text);
  l.setFontSize(44);
  l.setColor(colour);
}
}  // namespace

void buildConventionsScene(Scene& scene) {
  GameObject& cam = scene.create("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 12, 0});
  // Pitch 90 points the camera down; yaw -90 then decides which way is up in the picture, turning
  // world -x to the top and +z to the right.
  cam.transform().setEulerDegrees({90, -90, 0});
  Camera& c = cam.add<Camera>();
  c.background = Color{0.12f, 0.12f, 0.14f, 1};

  GameObject& sun = scene.create("Sun");
  sun.transform().setEulerDegrees({60, 30, 0});
  sun.add<DirectionalLight>();

  GameObject& ground = scene.create("Ground");
  // Half a unit below the marker centres, which all lie at y = 0.
  ground.transform().setPosition({0, -0.5f, 0});
  ground.transform().setLocalScale({12, 1, 12});
  ground.add<MeshRenderer>(Mesh::Plane, makeMaterial(Color{0.85f, 0.85f, 0.8f, 1}));

  marker(scene, "origin", {0, 0, 0}, {0.6f, 0.6f, 0.6f}, Color{0.95f, 0.85f, 0.1f, 1});
  marker(scene, "+z", {0, 0, 3}, {1, 1, 1}, Color{0.9f, 0.1f, 0.1f, 1});
  marker(scene, "-x", {-3, 0, 0}, {1, 1, 1}, Color{0.1f, 0.25f, 0.95f, 1});
  // Both captions hang from the bottom centre, 90 apart (160 and 70), which equals their height,
  // so they stack without overlapping.
  caption(scene, "red: world +z (right)", {0.5f, 0}, {0, 160}, Color{0.9f, 0.2f, 0.2f, 1});
  caption(scene, "blue: world -x (top)", {0.5f, 0}, {0, 70}, Color{0.3f, 0.45f, 1, 1});
}

}  // namespace tg
