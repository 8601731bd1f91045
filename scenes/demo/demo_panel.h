#pragma once
// The demo scene's interface panel: a title, buttons (one of them locked, to show the dimmed
// look) and a toggle, driving the demo controller.
#include "platform/core/scene.h"

namespace tg {

class DemoController;

void buildDemoPanel(Scene& scene, DemoController& controller);

}  // namespace tg
