// The sound button's two pictures, drawn smooth (several samples a pixel): a speaker with two
// sound waves while sound is on, the same speaker with a cross while it is off.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "scenes/path/path_scene_parts.h"
#include "platform/ui/ui_elements.h"

namespace tg {

namespace {

constexpr int kIconPixels = 128;
constexpr int kSamplesPerSide = 4;
constexpr float kStrokeWidth = 0.07f;  // of the icon's side

float distanceToSegment(float x, float y, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(x - ax - t * dx, y - ay - t * dy);
}

// The speaker: a small box and a cone opening to the right (coordinates 0..1, y down).
bool inSpeaker(float x, float y) {
  const float dy = std::fabs(y - 0.5f);
  if (x >= 0.12f && x <= 0.3f && dy <= 0.12f) return true;
  return x >= 0.28f && x <= 0.5f && dy <= 0.12f + (x - 0.28f) / 0.22f * 0.2f;
}

// An arc about the cone's mouth, ±48 degrees, with round ends.
bool inWave(float x, float y, float radius) {
  constexpr float cx = 0.44f, cy = 0.5f, halfAngle = 0.84f;  // radians
  const float half = kStrokeWidth / 2;
  const float angle = std::atan2(y - cy, x - cx);
  if (std::fabs(angle) <= halfAngle && std::fabs(std::hypot(x - cx, y - cy) - radius) <= half) return true;
  const float ex = cx + radius * std::cos(halfAngle), ey = radius * std::sin(halfAngle);
  return std::hypot(x - ex, y - (cy - ey)) <= half || std::hypot(x - ex, y - (cy + ey)) <= half;
}

bool inCross(float x, float y) {
  constexpr float cx = 0.76f, cy = 0.5f, arm = 0.12f;
  const float half = kStrokeWidth / 2;
  return distanceToSegment(x, y, cx - arm, cy - arm, cx + arm, cy + arm) <= half ||
         distanceToSegment(x, y, cx - arm, cy + arm, cx + arm, cy - arm) <= half;
}

template <class Inside>
Picture drawIcon(Inside inside) {
  Picture p = ImageData::make(kIconPixels, kIconPixels);
  constexpr int kSamples = kSamplesPerSide * kSamplesPerSide;
  for (int py = 0; py < kIconPixels; ++py)
    for (int px = 0; px < kIconPixels; ++px) {
      int hits = 0;
      for (int sy = 0; sy < kSamplesPerSide; ++sy)
        for (int sx = 0; sx < kSamplesPerSide; ++sx) {
          const float x = (float(px) + (float(sx) + 0.5f) / kSamplesPerSide) / kIconPixels;
          const float y = (float(py) + (float(sy) + 0.5f) / kSamplesPerSide) / kIconPixels;
          if (inside(x, y)) ++hits;
        }
      p->setPixel(px, py, 255, 255, 255, uint8_t(hits * 255 / kSamples));
    }
  return p;
}

}  // namespace

Picture makeSpeakerIcon() {
  static const Picture p =
      drawIcon([](float x, float y) { return inSpeaker(x, y) || inWave(x, y, 0.17f) || inWave(x, y, 0.3f); });
  return p;
}

Picture makeSpeakerOffIcon() {
  static const Picture p = drawIcon([](float x, float y) { return inSpeaker(x, y) || inCross(x, y); });
  return p;
}

void PathSoundIconPicture::onFrame() {
  Image* image = gameObject().get<Image>();
  if (!image) return;
  // The sound switch dims the icon while sound is off; the picture follows it.
  const bool on = image->color().a >= 1;
  if (on == showingOn_ && image->picture()) return;
  showingOn_ = on;
  image->setPicture(on ? makeSpeakerIcon() : makeSpeakerOffIcon());
}

}  // namespace tg
