// The skins shop: 15 entries (tap: buy, then tap again: wear), the points line and the
// bonus-points offer.
#include <cmath>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "services/core.h"
#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/core/platform_services.h"
#include "path/map_generator.h"
#include "path/path_rules.h"
#include "scenes/path/path_scene_parts.h"
#include "services/preference_keys.h"
#include "platform/store/preference_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "scenes/ui/ui_builders.h"
#include "scenes/ui/ui_widgets.h"
#include "path/path_levels.h"

namespace tg {

namespace {

// A soft-edged disc (or ring, with an inner radius) in white, for swatches and markers.
Picture disc(float innerFraction) {
  constexpr int kSize = 96;
  Picture p = ImageData::make(kSize, kSize);
  // For 96 pixels c is 48 and outer is 47, which leaves a clear pixel at the border; an
  // innerFraction of 0.84 puts the hole's edge at 39.48.
  const float c = kSize / 2.0f, outer = c - 1, inner = outer * innerFraction;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float r = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c);
      // Opacity falls from 1 to 0 over the last pixel of the radius: 1 at r = 46, 0.5 at 46.5, 0
      // from 47 on.
      float a = std::fmin(1.0f, std::fmax(0.0f, outer - r));
      // The same one-pixel ramp on the inner edge. A full disc has to skip it, since r - 0 is
      // below 1 at the middle and would leave a faint spot there.
      if (innerFraction > 0) a = std::fmin(a, std::fmin(1.0f, std::fmax(0.0f, r - inner)));
      p->setPixel(x, y, 255, 255, 255, uint8_t(a * 255));
    }
  return p;
}

// The swatch's picture: the skin's pattern cut to a disc.
Picture patternDisc(const Picture& pattern, const Picture& mask) {
  Picture p = ImageData::make(mask->width, mask->height);
  for (int y = 0; y < mask->height; ++y)
    for (int x = 0; x < mask->width; ++x) {
      const uint8_t* m = &mask->rgba[(size_t(y) * size_t(mask->width) + size_t(x)) * 4];
      // Without a pattern the disc stays white, so the image's colour shows unchanged.
      uint8_t b = 255;
      if (pattern) {
        // Takes the nearest pattern pixel. Multiplying before dividing keeps the index in range:
        // for a 64 by 32 pattern on a 96 by 96 mask, x = 95 gives 63 and y = 95 gives 31.
        const int px = x * pattern->width / mask->width, py = y * pattern->height / mask->height;
        // Reads the first channel only, which is enough because the patterns are grey.
        b = pattern->rgba[(size_t(py) * size_t(pattern->width) + size_t(px)) * 4];
      }
      p->setPixel(x, y, b, b, b, m[3]);
    }
  return p;
}

}  // namespace

// Starts the flash and sets its end time; onFrame() puts the colour back once that time has come.
void PathPointsFlash::deny() {
  Label* label = gameObject().get<Label>();
  if (!label) return;
  // Saves the colour only when no flash is running. A second tap during a flash would otherwise
  // save the red as the normal colour, and the line would stay red.
  if (untilSeconds_ <= 0) normal_ = label->color();
  label->setColor(Color{0.85f, 0.2f, 0.2f, 1});
  // A repeated tap extends the flash: taps at 10.0 and 10.4 seconds end it at 11.0.
  untilSeconds_ = scene().time().realSeconds + 0.6;
  // Comes after the colour change, so the line still flashes when sound is off.
  if (prefs().getInt(keys::kSoundOn) != 1) return;  // the game's sound switch is off
  // The audio source is added at the first denial that is heard, and later ones reuse it.
  if (!gameObject().get<AudioSource>()) gameObject().add<AudioSource>();
  gameObject().get<AudioSource>()->playOneShot(SoundLibrary::get("denied"));
}

void PathPointsFlash::onFrame() {
  if (untilSeconds_ <= 0 || scene().time().realSeconds < untilSeconds_) return;
  untilSeconds_ = 0;
  if (Label* label = gameObject().get<Label>()) label->setColor(normal_);
}

// Builds the panel and fills the generator's links to it on the way: the points text, the entries,
// the offer and the panel itself. The entries are appended, so allSkins[i] is skin i only if the
// list is empty on entry.
void buildPathSkinsPanel(Scene& scene, mapGenerator& generator, const std::vector<MaterialPtr>& specialSkins) {
  const DimmedCard screen = makeDimmedCard(scene, nullptr, "Skins panel", Color{0.02f, 0.03f, 0.06f, 0.6f},
                                           "Skins card", {0, 60}, {1000, 1400}, Color{0.98f, 0.97f, 0.94f, 1});
  GameObject& panel = *screen.shade;
  GameObject& card = *screen.card;

  GameObject& title = scene.create("Title", &card);
  title.add<RectTransform>().at({0.5f, 1}, {0, -95}, {900, 110});
  makeLabel(scene, title, "Ball skins", 72, Color{0.12f, 0.14f, 0.2f, 1}, true);
  GameObject& points = scene.create("Points", &card);
  points.add<RectTransform>().at({0.5f, 1}, {0, -190}, {900, 80});
  GameObject& pointsText = makeLabel(scene, points, "Points: 0", 50, Color{0.15f, 0.45f, 0.3f, 1}, true);
  generator.skinsUserPoints = &pointsText;
  // The click handlers outlive this function, so they hold this handle and the one to the
  // generator, and check both at each tap.
  const Ref<PathPointsFlash> flash = &pointsText.add<PathPointsFlash>();
  GameObject& hint = scene.create("Hint", &card);
  hint.add<RectTransform>().at({0.5f, 1}, {0, -260}, {900, 60});
  makeLabel(scene, hint, "Tap a skin to buy it, tap again to wear it", 34, Color{0.35f, 0.37f, 0.42f, 1});

  const Picture swatchMask = disc(0);
  const Picture ring = disc(0.84f);
  const Ref<mapGenerator> g = &generator;
  constexpr int kColumns = 5;
  constexpr float kCell = 180;
  for (int i = 0; i < kPathSkinCount; ++i) {
    const int col = i % kColumns, row = i / kColumns;
    // Centres five columns on the card, with rows going down. Skin 7 is column 2, row 1, so it
    // sits at x = 0, y = 40. Steps of 180 by 220 around entries of 164 by 200 leave gaps of 16 and
    // 20.
    const Vec2 at{(float(col) - 2) * kCell, 260 - float(row) * (kCell + 40)};
    GameObject& entry = makePathButton(scene, card, "Skin " + std::to_string(i), "", {0.5f, 0.5f}, at,
                                       {kCell - 16, kCell + 20}, Color{0.88f, 0.88f, 0.9f, 1}, [g, i, flash] {
                                         mapGenerator* m = g.get();
                                         if (!m) return;
                                         // Has to run before the ownership test below, which
                                         // judges the outcome of this tap; tested first, a skin
                                         // bought by this very tap would count as denied.
                                         m->ChangeSkin(i);
                                         // Still not owned: the points did not reach. Say so.
                                         if (PathPointsFlash* f = flash.get();
                                             f && prefs().getInt(keys::ownedSkin(i)) != 1)
                                           f->deny();
                                       });
    GameObject& swatch = scene.create("Swatch", &entry);
    swatch.add<RectTransform>().at({0.5f, 0.5f}, {0, 14}, {118, 118});
    // Skin 6 takes element 0 and skin 14 element 8. The test for 6 comes first because i - 6 would
    // wrap to a huge index for the lower skins. A list that is too short gives a plain swatch
    // instead of a read past its end.
    const MaterialPtr special = i >= 6 && size_t(i - 6) < specialSkins.size() ? specialSkins[size_t(i - 6)] : nullptr;
    Image& look = swatch.add<Image>();
    look.setPicture(patternDisc(special ? special->texture() : nullptr, swatchMask));
    // The picture holds only grey levels, so the swatch gets its hue from here.
    look.setColor(PathLevels::GetSkinColor(i));

    GameObject& selected = scene.create("selected", &entry);
    selected.add<RectTransform>().at({0.5f, 0.5f}, {0, 14}, {150, 150});
    selected.add<Image>().setPicture(ring);
    selected.get<Image>()->setColor(Color{0.1f, 0.65f, 0.35f, 1});

    GameObject& locked = scene.create("locked", &entry);
    locked.add<RectTransform>().stretch();
    Image& shadeLocked = locked.add<Image>();
    shadeLocked.setColor(Color{0.1f, 0.1f, 0.14f, 0.45f});
    shadeLocked.setCornerRadius(kButtonCornerRadius);

    GameObject& buy = scene.create("buy", &entry);
    buy.add<RectTransform>().at({0.5f, 0}, {0, 32}, {140, 50});
    Image& tag = buy.add<Image>();
    tag.setColor(Color{0.85f, 0.45f, 0.1f, 1});
    tag.setCornerRadius(16);  // a rounded tag inside the rounded entry
    // The price is written once, while the panel is built.
    makeLabel(scene, buy, std::to_string(skinPrice(i)), 34, Color{1, 1, 1, 1}, true, 2);
    // Appended in loop order, which keeps the position in the list equal to the skin's number.
    generator.allSkins.push_back(&entry);
  }

  GameObject& offer = scene.create("Bonus points offer", &card);
  offer.add<RectTransform>().at({0.5f, 0}, {0, 290}, {760, 150});
  makePathButton(scene, offer, "Bonus points", "Watch a video: +250 points", {0.5f, 0.5f}, {0, 0}, {760, 140},
                 Color{0.85f, 0.45f, 0.1f, 1}, [g] {
                   // The 250 in the caption is fixed text, so it has to be kept in step with the
                   // reward by hand.
                   if (mapGenerator* m = g.get()) m->RequestRewarded(0);
                 }, 42);
  generator.panelAddPoints = &offer;
  makePathButton(scene, card, "Close", "Close", {0.5f, 0}, {0, 110}, {420, 130}, Color{0.25f, 0.32f, 0.45f, 1}, [g] {
    if (mapGenerator* m = g.get()) m->ShowOrHidePanelSkins();
  });
  generator.panelSkins = &panel;
  // The panel starts hidden, and the generator already holds its link to it.
  panel.setActive(false);
}

}  // namespace tg
