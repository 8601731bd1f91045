#pragma once
#include "platform/core/scene.h"

namespace tg {

// "adsdemo": the demo's ad panel on a plain background that shows the banner at once and
// asks for a rewarded video as soon as one has loaded, so that both can be seen (and
// photographed) without a click.
void buildAdsDemoScene(Scene& scene);

}  // namespace tg
