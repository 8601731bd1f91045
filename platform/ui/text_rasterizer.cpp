/*
 * Renders text through SDL_ttf into white pictures whose alpha is the glyph coverage, and keeps
 * recent ones in a cache. A label is first turned into a TextRequest with its size and width in
 * drawable pixels; one shared rasterizer then looks the request up, or opens the fonts, checks the
 * size and renders. One mutex covers the cache and the fonts.
 */
#include "platform/ui/text_rasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace tg {

namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Bounds that keep a bad label from asking for an enormous picture.
constexpr int kMaxPixelSize = 1024;
constexpr size_t kMaxTextBytes = 16 * 1024;
constexpr int64_t kMaxPicturePixels = 4096LL * 4096LL;
constexpr int64_t kMaxPictureSide = 8192;
constexpr int64_t kMaxLines = 512;  // the wrapping renderer slows down badly beyond this
constexpr size_t kMaxCachedPictures = 256;
constexpr size_t kMaxCachedBytes = 64u << 20;

class TextRasterizer {
 public:
  // Fonts are closed before the library shuts down, and TTF_Quit is called only if this object's
  // own TTF_Init succeeded.
  ~TextRasterizer() {
    for (TTF_Font* f : {regular_, bold_})
      if (f) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
  }

  bool fontsAvailable() {
    std::lock_guard lock(mutex_);
    return open();
  }

  // Limits are applied before the lookup, so requests for 1024 and 2000 pixels share one cache
  // entry. The lock is held while rendering too, because render changes the size and alignment of
  // the shared fonts. Only successful pictures are cached; a refused text is tried again at the
  // next call.
  Picture rasterize(TextRequest r) {
    if (r.text.empty() || r.pixelSize <= 0) return nullptr;
    r.pixelSize = std::min(r.pixelSize, kMaxPixelSize);
    r.wrapWidthPixels = std::clamp(r.wrapWidthPixels, 0, 8192);
    if (r.text.size() > kMaxTextBytes) r.text = truncateUtf8(r.text, kMaxTextBytes);
    std::lock_guard lock(mutex_);
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
      if (it->request == r) {
        cache_.splice(cache_.begin(), cache_, it);  // most recently used first
        return it->picture;
      }
    if (!open()) return nullptr;
    Picture p = render(r);
    if (!p) return nullptr;
    cachedBytes_ += p->rgba.size();
    cache_.push_front(Entry{r, p});
    // The oldest entries go first. The size test keeps the newest picture even if it alone exceeds
    // the byte limit.
    while (cache_.size() > kMaxCachedPictures || (cachedBytes_ > kMaxCachedBytes && cache_.size() > 1)) {
      cachedBytes_ -= cache_.back().picture->rgba.size();
      cache_.pop_back();
    }
    return p;
  }

 private:
  struct Entry {
    TextRequest request;
    Picture picture;
  };

  // s[n] is the first byte dropped; while it is a continuation byte the cut moves back to the
  // start of that character. Cutting the three bytes of "aé" at 2 therefore leaves "a".
  static std::string truncateUtf8(const std::string& s, size_t maxBytes) {
    size_t n = std::min(maxBytes, s.size());
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;  // not inside a character
    return s.substr(0, n);
  }

  // Call with mutex_ held. The fonts are tried once and a failure is remembered. Both must open,
  // or no text is drawn at all.
  bool open() {
    if (triedOpen_) return regular_ && bold_;
    triedOpen_ = true;
    if (!TTF_WasInit()) {
      if (TTF_Init() != 0) return false;
      ttfStarted_ = true;
    }
    // The 48 here is only a starting size; render sets the wanted one before each use.
    regular_ = TTF_OpenFont(kRegularFont, 48);
    bold_ = TTF_OpenFont(kBoldFont, 48);
    return regular_ && bold_;
  }

  // Refuses pictures beyond kMaxPicturePixels before making them.
  bool sizeAcceptable(TTF_Font* font, const TextRequest& r) {
    const int64_t lineHeight = std::max(1, TTF_FontLineSkip(font));
    int64_t lines = 0, widest = 0;
    size_t start = 0;
    // With <= a final line break counts as one more, empty line: "a\n" is two lines.
    while (start <= r.text.size()) {
      size_t end = r.text.find('\n', start);
      if (end == std::string::npos) end = r.text.size();
      const std::string line = r.text.substr(start, end - start);
      int w = 0, h = 0;
      if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return false;
      if (r.wrapWidthPixels > 0 && w > r.wrapWidthPixels) {
        // A line of 1000 pixels wrapped at 300 counts as 1299 / 300 + 1 = 5 lines.
        lines += (w + r.wrapWidthPixels - 1) / r.wrapWidthPixels + 1;  // generous: wraps lose space
        w = r.wrapWidthPixels;
      } else {
        lines += 1;
      }
      widest = std::max<int64_t>(widest, w);
      if (lines > kMaxLines) return false;
      start = end + 1;
    }
    const int64_t height = lines * lineHeight;
    // The area limit is separate from the side limit: a picture 8192 wide may be at most 2048
    // high.
    return lines <= kMaxLines && widest <= kMaxPictureSide && height <= kMaxPictureSide &&
           widest * height <= kMaxPicturePixels;
  }

  // The widest line of the text at the font's size, in pixels; -1 when it cannot be measured.
  static int widestLine(TTF_Font* font, const std::string& text) {
    int widest = 0;
    for (size_t start = 0; start <= text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      int w = 0, h = 0;
      if (end > start && TTF_SizeUTF8(font, text.substr(start, end - start).c_str(), &w, &h) != 0) return -1;
      widest = std::max(widest, w);
      start = end + 1;
    }
    return widest;
  }

  // Works on a copy of the request, so a shrunk size does not reach the cache key: the same label
  // finds its picture again under the size it asked for.
  Picture render(TextRequest r) {
    TTF_Font* font = r.bold ? bold_ : regular_;
    if (TTF_SetFontSize(font, r.pixelSize) != 0) return nullptr;
    if (r.shrinkToFit && r.wrapWidthPixels > 0) {
      // Glyph widths do not scale exactly with the size: a step or two down more may be needed.
      for (int tries = 0; tries < 4; ++tries) {
        const int widest = widestLine(font, r.text);
        // Leaving at size 1 also keeps the clamp below from getting an upper bound of 0. A failed
        // measurement (-1) ends the shrinking here as well, and sizeAcceptable then measures for
        // itself.
        if (widest <= r.wrapWidthPixels || r.pixelSize <= 1) break;
        // A 600 pixel line at size 48 in a width of 400 gives 48 * 400 / 600 = 32. If it is still
        // too wide after four tries, the renderer wraps it.
        const int smaller = int(std::floor(double(r.pixelSize) * r.wrapWidthPixels / widest));
        r.pixelSize = std::clamp(smaller, 1, r.pixelSize - 1);
        if (TTF_SetFontSize(font, r.pixelSize) != 0) return nullptr;
      }
    }
    if (!sizeAcceptable(font, r)) return nullptr;
    TTF_SetFontWrappedAlign(font, r.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : r.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_CENTER);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* raw = TTF_RenderUTF8_Blended_Wrapped(font, r.text.c_str(), white, Uint32(r.wrapWidthPixels));
    if (!raw) return nullptr;  // nothing drawable (only line breaks, say)
    // RGBA32 fixes the byte order as R, G, B, A on every machine, which is why byte 3 of each
    // pixel is read as alpha below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) return nullptr;
    Picture p = ImageData::make(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
      // Rows are stepped by pitch, since a surface may pad them beyond four bytes per pixel.
      const uint8_t* row = src + size_t(y) * size_t(rgba->pitch);
      for (int x = 0; x < rgba->w; ++x) p->setPixel(x, y, 255, 255, 255, row[x * 4 + 3]);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return p;
  }

  std::mutex mutex_;
  bool triedOpen_ = false;
  bool ttfStarted_ = false;
  TTF_Font* regular_ = nullptr;
  TTF_Font* bold_ = nullptr;
  std::list<Entry> cache_;
  size_t cachedBytes_ = 0;
};

TextRasterizer& rasterizer() {
  static TextRasterizer r;
  return r;
}

}  // namespace

Picture rasterizeText(std::string_view text, int pixelSize, bool bold) {
  TextRequest r;
  r.text = std::string(text);
  r.pixelSize = pixelSize;
  r.bold = bold;
  return rasterizeText(r);
}

Picture rasterizeText(const TextRequest& request) { return rasterizer().rasterize(request); }

float minimumTextPixels(Vec2 screenPixels) {
  const float shortSide = std::min(screenPixels.x, screenPixels.y);
  // The two limits meet at a short side of 650 pixels: 1080 gives 21.6, while 540 gives 10.8 and
  // so the floor of 13.
  return std::max(kMinimumTextPixels, shortSide * kMinimumTextShortSideFraction);
}

int labelPixelSize(const Label& label, Vec2 screenPixels) {
  float px = label.fontSize() * RectTransform::scaleFactor(screenPixels);
  if (!(px > 0)) return 0;  // also NaN
  // Raised only after the zero test, so a label of size 0 stays undrawn instead of growing to the
  // minimum.
  px = std::max(px, minimumTextPixels(screenPixels));
  return std::max(1, int(std::lround(std::min(px, float(kMaxPixelSize)))));
}

Picture rasterizeLabel(const Label& label, Vec2 screenPixels) {
  TextRequest r;
  r.text = label.text();
  r.pixelSize = labelPixelSize(label, screenPixels);
  r.bold = label.bold();
  r.align = label.alignment();
  if (const RectTransform* rt = label.gameObject().get<RectTransform>()) {
    // A label inside a pulsing (scaled) element grows with it rather than being stretched.
    const float layoutHeight = rt->layoutRect(screenPixels).size().y;
    const ScreenRect shown = rt->screenRect(screenPixels);
    if (layoutHeight > 0 && shown.size().y > 0) {
      // A layout height of 100 shown at 120 gives 1.2, so 40 pixel text is rendered at 48.
      const float k = shown.size().y / layoutHeight;
      if (k != 1) r.pixelSize = std::max(1, int(std::lround(std::min(float(r.pixelSize) * k, float(kMaxPixelSize)))));
    }
    const float w = shown.size().x;
    // Widths under 1 or from 8192 up become 0, which turns off both wrapping and shrinking to fit.
    r.wrapWidthPixels = w >= 1 && w < 8192 ? int(w) : 0;
  }
  r.shrinkToFit = label.shrinksToFit();
  return rasterizeText(r);
}

bool textFontsAvailable() { return rasterizer().fontsAvailable(); }

}  // namespace tg
