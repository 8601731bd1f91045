/*
 * Fills the scene with a gradient backdrop, a stretched screen object with two heading lines hung
 * from its top edge, and three buttons around its centre. A tap asks the scene to load "tower",
 * "path" or "demo" by name.
 */
#include "launcher_scene.h"

#include "ui/rect_transform.h"
#include "ui/ui_elements.h"
#include "ui_builders.h"

namespace tg {

// The front door: a title and one button a game. The games open as their own scenes.
void buildLauncherScene(Scene& scene) {
  makeGradientBackdrop(scene, Color{0.16f, 0.2f, 0.3f, 1}, Color{0.42f, 0.62f, 0.85f, 1});

  GameObject& screen = scene.create("Launcher");
  screen.add<RectTransform>().stretch();

  GameObject& title = scene.create("Title", &screen);
  title.add<RectTransform>().at({0.5f, 1}, {0, -330}, {1000, 160});
  makeLabel(scene, title, "Teeter & Glide", 110, Color{1, 0.95f, 0.82f, 1}, true);
  GameObject& tagline = scene.create("Tagline", &screen);
  tagline.add<RectTransform>().at({0.5f, 1}, {0, -460}, {1000, 80});
  makeLabel(scene, tagline, "Two small games on one device", 46, Color{0.92f, 0.95f, 1, 0.9f});

  // The handlers run after this function has returned, so they capture the scene's address by
  // value; the scene has to outlive its buttons.
  Scene* s = &scene;
  makeButton(scene, screen, "Tower", {0, 180}, {620, 150}, Color{0.72f, 0.45f, 0.22f, 1},
             [s] { s->requestLoad("tower"); });
  makeButton(scene, screen, "Path", {0, 0}, {620, 150}, Color{0.22f, 0.6f, 0.45f, 1},
             [s] { s->requestLoad("path"); });
  makeButton(scene, screen, "Platform demo", {0, -180}, {620, 150}, Color{0.3f, 0.4f, 0.75f, 1},
             [s] { s->requestLoad("demo"); });
}

}  // namespace tg
