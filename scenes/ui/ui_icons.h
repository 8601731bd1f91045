#pragma once
// Small white icons drawn in code for interface buttons (tint them with the image colour):
// a speaker, a music note, a padlock, a coin, a pause sign, a back arrow, a film strip, and a
// disc, a ring with a gap and a tick (the tower's mark on a held block).
#include "platform/core/image_data.h"
#include "platform/core/math.h"

namespace tg {

Picture speakerIcon();
Picture musicIcon();
Picture lockIcon();
Picture coinIcon();
Picture pauseIcon();
Picture backArrowIcon();
Picture filmIcon();
Picture discIcon();
Picture openRingIcon();
Picture tickIcon();

}  // namespace tg
