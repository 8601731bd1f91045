#include "scenes/tower/tower_decorations.h"

#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_texture.h"
#include "services/scale_zoom.h"
#include "tower/tower_bomb.h"

namespace tg {

namespace {

GameObject& part(Scene& scene, GameObject& parent, const char* name, Mesh mesh, Vec3 at, Vec3 scale, MaterialPtr m) {
  GameObject& o = scene.create(name, &parent);
  o.transform().setPosition(at);
  o.transform().setLocalScale(scale);
  o.add<MeshRenderer>(mesh, std::move(m));
  return o;
}

}  // namespace

void dressBoomDecoration(Scene& scene, GameObject& decoration, Vec3 at) {
  const float r = 1.1f;
  GameObject& body = part(scene, decoration, "Bomb", Mesh::Sphere, at + Vec3{0, r * 0.5f, 0}, {r, r, r},
                          makeMaterial(Color{0.12f, 0.12f, 0.14f, 1}));
  GameObject& cap = part(scene, decoration, "Bomb cap", Mesh::Box, at + Vec3{0, r * 1.02f, 0}, {0.34f, 0.18f, 0.34f},
                         makeMaterial(Color{0.35f, 0.35f, 0.38f, 1}));
  GameObject& fuse = part(scene, decoration, "Fuse", Mesh::Box, at + Vec3{0.06f, r * 1.18f, 0}, {0.07f, 0.3f, 0.07f},
                          makeMaterial(Color{0.75f, 0.62f, 0.4f, 1}));
  GameObject& spark = part(scene, decoration, "Spark", Mesh::Sphere, at + Vec3{0.08f, r * 1.36f, 0},
                           {0.2f, 0.2f, 0.2f}, makeMaterial(Color{1, 0.7f, 0.15f, 1}));
  spark.get<MeshRenderer>()->castShadows = false;
  scaleZoom& pulse = spark.add<scaleZoom>();
  pulse.targetScale = 60;
  pulse.duration = 300;
  pulse.refreshRate = 75;
  // A flicker now and then in a few steps, not a constant throb: each step redraws the
  // spark's patch of the 3-D picture. Hidden with its decoration (Classic), it stays still.
  pulse.stillWhileHidden = true;
  pulse.sleepBetweenMin = 9000;  // game time, which runs faster than real time in play
  pulse.sleepBetweenMax = 12000;
  // The blast's flash: hidden until the bomb goes off.
  GameObject& flash = part(scene, decoration, "Bomb flash", Mesh::Sphere, at + Vec3{0, r * 0.6f, 0}, {r, r, r},
                           makeMaterial(Color{1, 0.93f, 0.6f, 1}, /*transparent=*/true));
  flash.get<MeshRenderer>()->castShadows = false;
  flash.setActive(false);
  towerBomb& bomb = decoration.add<towerBomb>();
  bomb.body = ObjectRef(&body);
  bomb.cap = ObjectRef(&cap);
  bomb.fuse = ObjectRef(&fuse);
  bomb.spark = ObjectRef(&spark);
  bomb.flash = ObjectRef(&flash);
}

void dressClassicDecoration(Scene& scene, GameObject& decoration, Vec3 at) {
  WoodGrainSettings w;
  w.tone = Color{0.62f, 0.44f, 0.26f, 1};
  w.seed = 5;
  MaterialPtr crateWood = makeMaterial(Color{1, 1, 1, 1});
  // Made when first drawn: the decoration is hidden in Boom, and a run without a window
  // draws no pixels.
  crateWood->setTexture(ImageData::later([w] { return makeWoodGrain(w); }));
  part(scene, decoration, "Crate", Mesh::Box, at + Vec3{0, 0.45f, 0}, {0.9f, 0.9f, 0.9f}, crateWood);
  part(scene, decoration, "Pole", Mesh::Box, at + Vec3{0.9f, 1.2f, 0.3f}, {0.08f, 2.4f, 0.08f},
       makeMaterial(Color{0.85f, 0.85f, 0.88f, 1}));
  PaintedPatternSettings p;
  p.pattern = PaintPattern::Checks;
  p.background = Color{1, 1, 1, 1};
  p.foreground = Color{0.1f, 0.1f, 0.1f, 1};
  p.repeats = 4;
  MaterialPtr flag = makeMaterial(Color{1, 1, 1, 1});
  flag->setTexture(ImageData::later([p] { return makePaintedPattern(p); }));
  part(scene, decoration, "Pennant", Mesh::Box, at + Vec3{0.9f, 2.15f, -0.15f}, {0.04f, 0.5f, 0.8f}, flag);
}

}  // namespace tg
