#pragma once
// The rating panel as the games place it: a card over a dimmed screen with five star controls
// (one to five) and a "Not now" control. It hides itself at its creation and shows only when
// its check allows (services/rate_us.h); it must therefore be built active.
#include <cstdint>
#include <string>

#include "platform/core/scene.h"

namespace tg {

struct RatingPanelSettings {
  std::string packageName = "org.teeterglide.app";  // the app's store package name
  int32_t minValueRating = 4;                        // stars from which the store page opens
  int32_t hoursWaitingForRate = 24;                  // hours after the first start
};

// A full-screen object named "RatingPanel" carrying the rateUs behaviour; its star controls
// are "Star1" to "Star5" and its dismiss control "NotNow". Build it after the screen it
// covers, so it is drawn and hit above it.
GameObject& buildRatingPanel(Scene& scene, GameObject* parent = nullptr, const RatingPanelSettings& settings = {});

}  // namespace tg
