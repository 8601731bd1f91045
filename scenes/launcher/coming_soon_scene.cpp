/*
 * Lays out a game's name, a line of text and a Back button over a gradient backdrop, with the
 * button asking the scene to load "launcher".
 */
#include "scenes/launcher/coming_soon_scene.h"

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "scenes/ui/ui_builders.h"

namespace tg {

void buildComingSoonScene(Scene& scene, const std::string& game, const std::string& promise, Color bottom, Color top) {
  makeGradientBackdrop(scene, bottom, top);
  GameObject& screen = scene.create(game + " screen");
  screen.add<RectTransform>().stretch();
  GameObject& title = scene.create("Title", &screen);
  title.add<RectTransform>().at({0.5f, 0.5f}, {0, 260}, {1000, 160});
  makeLabel(scene, title, game, 110, Color{1, 1, 1, 1}, true);
  GameObject& text = scene.create("Promise", &screen);
  text.add<RectTransform>().at({0.5f, 0.5f}, {0, 80}, {960, 200});
  makeLabel(scene, text, promise, 46, Color{1, 1, 1, 0.92f});
  // The callback outlives this function, so it keeps a plain pointer to the scene; the scene must
  // still exist when the button is clicked.
  Scene* s = &scene;
  makeButton(scene, screen, "Back", {0, -200}, {420, 130}, Color{0.15f, 0.18f, 0.25f, 0.9f},
             [s] { s->requestLoad("launcher"); });
}

}  // namespace tg
