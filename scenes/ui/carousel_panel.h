#pragma once
// The promotion carousel as the setup screens place it: a card with the current entry's
// moving picture and name, which opens that entry's store page when tapped. Three entries,
// each a clip made in code, a name and a package name.
#include "platform/core/scene.h"

namespace tg {

// An object named "Carousel" (with selfAdsCarroussel and its control) under `parent`, `size`
// reference pixels at `position` from the point `anchor` of the parent (fractions of it). A
// wide card puts the picture beside the name, a tall one above it.
GameObject& buildCarouselPanel(Scene& scene, GameObject& parent, Vec2 anchor, Vec2 position,
                               Vec2 size = {860, 240});

}  // namespace tg
