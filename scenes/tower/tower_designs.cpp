/*
 * Turns a fixed table of recipes into block designs. recipes() holds the settings,
 * designPictures() wraps them once per process in pictures made on demand, and makeBlockDesigns()
 * puts those shared pictures on new materials. Recipes and pictures are matched by index, so
 * recipes() has to return the same designs in the same order on each call. A preview samples all
 * three faces of its design, so drawing it needs their pixels too.
 */
#include "scenes/tower/tower_designs.h"

#include <algorithm>
#include <cmath>

#include "platform/render/procedural_texture.h"

namespace tg {

namespace {

// Index 0, 1 and 2 of each array stand for the faces F1, F2 and F3. The wood is used for painted
// faces as well, under the pattern; paint[i] has an effect only where painted[i] is true.
struct DesignRecipe {
  const char* name;
  WoodGrainSettings wood[3];
  bool painted[3];
  PaintedPatternSettings paint[3];
};

WoodGrainSettings wood(Color tone, uint32_t seed, float lines = 7) {
  WoodGrainSettings w;
  w.tone = tone;
  w.seed = seed;
  w.grainLines = lines;
  w.widthPixels = 128;
  w.heightPixels = 64;
  return w;
}

PaintedPatternSettings paint(PaintPattern p, Color bg, Color fg, float repeats, float percent = 50) {
  PaintedPatternSettings s;
  s.pattern = p;
  s.background = bg;
  s.foreground = fg;
  s.repeats = repeats;
  s.foregroundPercent = percent;
  return s;
}

std::vector<DesignRecipe> recipes() {
  const Color pine{0.86f, 0.68f, 0.45f, 1}, pineDark{0.78f, 0.58f, 0.36f, 1}, pineLight{0.92f, 0.77f, 0.55f, 1};
  const Color walnut{0.45f, 0.29f, 0.17f, 1}, walnutLight{0.55f, 0.37f, 0.22f, 1};
  const Color cherry{0.70f, 0.34f, 0.22f, 1}, cherryLight{0.80f, 0.45f, 0.30f, 1};
  const Color cream{0.97f, 0.94f, 0.86f, 1}, red{0.85f, 0.2f, 0.2f, 1}, blue{0.2f, 0.4f, 0.85f, 1};
  const Color yellow{0.98f, 0.82f, 0.25f, 1}, green{0.25f, 0.62f, 0.35f, 1}, teal{0.1f, 0.55f, 0.6f, 1};
  const Color purple{0.5f, 0.3f, 0.7f, 1}, pink{0.95f, 0.55f, 0.7f, 1};
  // Fills the paint slot of the unpainted faces. It is copied along with the rest but never drawn,
  // as painted is false wherever it stands.
  PaintedPatternSettings none;
  return {
      {"Pine", {wood(pine, 11), wood(pineDark, 12), wood(pineLight, 13)}, {false, false, false}, {none, none, none}},
      {"Walnut", {wood(walnut, 21, 9), wood(walnutLight, 22, 9), wood(walnut, 23, 9)}, {false, false, false},
       {none, none, none}},
      {"Cherry", {wood(cherry, 31), wood(cherryLight, 32), wood(cherry, 33)}, {false, false, false},
       {none, none, none}},
      {"Candy stripes", {wood(pineLight, 41), wood(pineLight, 42), wood(pine, 43)}, {true, true, false},
       {paint(PaintPattern::Stripes, cream, red, 6), paint(PaintPattern::Stripes, cream, red, 6), none}},
      {"Blue checks", {wood(pineLight, 51), wood(pine, 52), wood(pineLight, 53)}, {true, false, true},
       {paint(PaintPattern::Checks, cream, blue, 6), none, paint(PaintPattern::Checks, cream, blue, 3)}},
      {"Lemon dots", {wood(pineLight, 61), wood(pineLight, 62), wood(pineLight, 63)}, {true, true, true},
       {paint(PaintPattern::Dots, yellow, green, 6, 40), paint(PaintPattern::Dots, green, yellow, 6, 40),
        paint(PaintPattern::Dots, yellow, green, 3, 40)}},
      {"Sea waves", {wood(pine, 71), wood(pine, 72), wood(pine, 73)}, {true, true, false},
       {paint(PaintPattern::Waves, cream, teal, 4), paint(PaintPattern::Waves, teal, cream, 4), none}},
      {"Berry", {wood(cherryLight, 81), wood(cherryLight, 82), wood(cherryLight, 83)}, {false, true, true},
       {none, paint(PaintPattern::Stripes, pink, purple, 8, 35), paint(PaintPattern::Checks, pink, purple, 2)}},
  };
}

// Takes the nearest pixel without blending and returns it opaque. made() comes first because
// width, height and pixels are read straight after it. The clamps keep the index inside the
// picture: at width 128, u = 1 gives 128 and becomes 127, and a negative u becomes column 0.
Color sample(ImageData& picture, float u, float v) {
  const ImageData& img = picture.made();
  const int x = std::clamp(int(u * float(img.width)), 0, img.width - 1);
  const int y = std::clamp(int(v * float(img.height)), 0, img.height - 1);
  const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
  return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
}

// A small tower of three blocks in the design: a top face above two sides, each side
// shaded a little differently, with dark outlines.
Picture makePreview(const std::vector<Picture>& faces) {
  constexpr int kSize = 192;
  Picture out = ImageData::make(kSize, kSize);
  // The shade can be above 1 (the top bar uses 1.08), so each channel is clamped before it becomes
  // a byte; a value beyond 255 would not fit the conversion.
  const auto put = [&](int x, int y, Color c, float shade) {
    out->setPixel(x, y, uint8_t(std::clamp(c.r * shade, 0.0f, 1.0f) * 255), uint8_t(std::clamp(c.g * shade, 0.0f, 1.0f) * 255),
                  uint8_t(std::clamp(c.b * shade, 0.0f, 1.0f) * 255), 255);
  };
  // Three stacked bars: F2 (long side), F3 (end) and F1 (top) faces, each a bar 48 pixels high.
  const int left = 16, right = kSize - 16, barH = 46, gap = 6;
  for (int bar = 0; bar < 3; ++bar) {
    // The bars start at y 16, 68 and 120, and the last one ends before 166, inside the 192 pixels.
    // A change to barH or gap has to keep the third bar within the picture.
    const int top = 16 + bar * (barH + gap);
    for (int y = top; y < top + barH; ++y)
      for (int x = left; x < right; ++x) {
        const bool edge = x < left + 3 || x >= right - 3 || y < top + 3 || y >= top + barH - 3;
        const float u = float(x - left) / float(right - left), v = float(y - top) / float(barH);
        // The bar's end shows the end face; the rest its long side.
        const bool end = x >= right - 40;
        const Picture& src = bar == 0 ? faces[0] : (end ? faces[2] : faces[1]);
        // The end strip is x 136 to 175, where u runs from 0.75 to 0.99. The stretch turns that
        // into about -0.14 to 0.96, so nearly the whole end face fits in 40 pixels; sample()
        // clamps the few negative columns to the face's first one.
        const Color c = sample(*src, end ? (u - 0.78f) * 4.5f : u, v);
        put(x, y, edge ? Color{0.18f, 0.12f, 0.08f, 1} : c, end ? 0.8f : (bar == 0 ? 1.08f : 0.95f));
      }
  }
  out->clampAndFilter = true;
  return out;
}

// Each design's pictures are made when it is first shown (its preview on the setup screen,
// its faces on the blocks), not all eight at the tower's start.
const std::vector<std::pair<std::vector<Picture>, Picture>>& designPictures() {
  static const auto pictures = [] {
    std::vector<std::pair<std::vector<Picture>, Picture>> all;
    for (const DesignRecipe& r : recipes()) {
      std::vector<Picture> faces(3);
      for (size_t i = 0; i < 3; ++i) {
        // Copies, because the functions below run later, when the table that r refers to is long
        // gone.
        const WoodGrainSettings wood = r.wood[i];
        const PaintedPatternSettings paint = r.paint[i];
        faces[i] = r.painted[i] ? ImageData::later([wood, paint] { return makePaintedWood(wood, paint); })
                                : ImageData::later([wood] { return makeWoodGrain(wood); });
      }
      // The capture copies the faces before the next line moves the vector away, so the preview
      // and the materials use the same three pictures.
      Picture preview = ImageData::later([faces] { return makePreview(faces); });
      all.emplace_back(std::move(faces), std::move(preview));
    }
    return all;
  }();
  return pictures;
}

}  // namespace

std::vector<BlockDesign> makeBlockDesigns() {
  std::vector<BlockDesign> out;
  const std::vector<DesignRecipe> rs = recipes();
  // The recipes are built again here just for their names and count; the pictures come from the
  // shared list at the same index.
  const auto& pics = designPictures();
  for (size_t i = 0; i < rs.size(); ++i) {
    BlockDesign d;
    d.name = rs[i].name;
    for (int f = 0; f < 3; ++f) {
      d.faces[f] = makeMaterial(Color{1, 1, 1, 1});
      d.faces[f]->name = d.name + " F" + std::to_string(f + 1);
      d.faces[f]->setTexture(pics[i].first[size_t(f)]);
    }
    d.preview = pics[i].second;
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace tg
