// The play screen: the level caption at the top, the controls along the bottom, and the hint
// of a dead end below the caption.
#include "path/controls.h"
#include "path/map_generator.h"
#include "path/path_dead_end_hint.h"
#include "platform/core/platform_services.h"
#include "scenes/path/path_scene_parts.h"
#include "services/preference_keys.h"
#include "platform/store/preference_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "scenes/ui/ui_builders.h"
#include "services/scale_zoom.h"

namespace tg {

void buildPathHud(Scene& scene, mapGenerator& generator, controls& input) {
  GameObject& screen = scene.create("Play screen");
  screen.add<RectTransform>().stretch();

  GameObject& top = scene.create("Top bar", &screen);
  top.add<RectTransform>().at({0.5f, 1}, {0, -130}, {900, 150});
  GameObject& caption = makeLabel(scene, top, "Level 1", 84, Color{1, 1, 1, 1}, true);
  caption.setName("Level caption");
  generator.levelLbl = &caption;

  GameObject& bar = scene.create("Controls bar", &screen);
  bar.add<RectTransform>().at({0.5f, 0}, {0, 270}, {1040, 150});
  const Ref<mapGenerator> g = &generator;
  const Ref<controls> c = &input;
  const Color dark{0.13f, 0.15f, 0.2f, 1};
  const Vec2 size{196, 140};
  GameObject& retry = makePathButton(scene, bar, "Retry", "Retry", {0.5f, 0.5f}, {-416, 0}, size, dark, [g] {
    if (mapGenerator* m = g.get()) m->RepeatLevel();
  });
  // Pulses only when asked to (a dead end); no pause between pulses, so no random draws.
  scaleZoom& pulse = retry.add<scaleZoom>();
  pulse.oneShot = true;
  pulse.targetScale = 12;
  pulse.duration = 300;
  pulse.refreshRate = 20;
  makePathButton(scene, bar, "Skins", "Skins", {0.5f, 0.5f}, {-208, 0}, size, dark, [g] {
    if (mapGenerator* m = g.get()) m->ShowOrHidePanelSkins();
  });
  GameObject& skip = makePathButton(scene, bar, "Skip level", "Skip", {0.5f, 0.5f}, {0, 0}, size,
                                    Color{0.85f, 0.45f, 0.1f, 0.95f}, [g] {
                                      if (mapGenerator* m = g.get()) m->RequestRewarded(1);
                                    });
  generator.RequestSkipButton = &skip;
  // Greyed while a video is asked for; silent while the game's sound switch is off, as every
  // other sound of the game.
  giveDeniedSound(skip, [] { return prefs().getInt(keys::kSoundOn) == 1; });
  GameObject& sound = makePathButton(scene, bar, "Sound", "", {0.5f, 0.5f}, {208, 0}, size, dark, [c] {
    if (controls* x = c.get()) x->VolumeControl();
  });
  GameObject& icon = scene.create("Sound icon", &sound);
  icon.add<RectTransform>().at({0.5f, 0.5f}, {0, 0}, {112, 112});  // square: the picture keeps its shape
  icon.add<Image>().setPicture(makeSpeakerIcon());
  icon.add<PathSoundIconPicture>();
  input.soundImg = &icon;
  Scene* s = &scene;
  makePathButton(scene, bar, "Back", "Back", {0.5f, 0.5f}, {416, 0}, size, dark, [s] { s->requestLoad("launcher"); });

  // Below the caption, on a dark card so that it reads on every level colour.
  GameObject& hint = scene.create("Dead end hint", &screen);
  hint.add<RectTransform>().at({0.5f, 1}, {0, -290}, {960, 110});
  hint.add<Image>().setColor(Color{0.1f, 0.11f, 0.16f, 1});
  stylePanel(hint);
  makeLabel(scene, hint, "No way to the last tiles — Retry", 46, Color{1, 0.93f, 0.72f, 1}, true, 16);
  hint.setActive(false);
  PathDeadEndHint& deadEnd = screen.add<PathDeadEndHint>();
  deadEnd.generator = &generator;
  deadEnd.input = &input;
  deadEnd.hint = &hint;
  deadEnd.retryPulse = &pulse;
}

}  // namespace tg
