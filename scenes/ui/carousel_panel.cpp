/*
 * Builds a card that promotes other games: a picture that a video player draws into, a name and a
 * button over the whole card. The card's proportions choose between a stacked and a side-by-side
 * arrangement. The entries of a fixed table are then copied into the carousel component, which
 * also receives the player, the picture and the label it works with.
 */
#include "scenes/ui/carousel_panel.h"

#include <algorithm>

#include "services/self_ads_carroussel.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "scenes/ui/ui_builders.h"
#include "scenes/ui/ui_widgets.h"
#include "platform/video/video_library.h"
#include "platform/video/video_player.h"

namespace tg {

namespace {

constexpr Color kCard{0.1f, 0.12f, 0.17f, 1};  // opaque: it may sit over a dimmed screen
constexpr Color kName{1, 1, 1, 1};
constexpr Color kCaption{0.75f, 0.82f, 0.95f, 1};

// `clip` is the key for the video library, and `package` goes into the carousel's `URLs`.
struct Entry {
  const char* clip;
  const char* name;
  const char* package;
};
constexpr Entry kEntries[] = {
    {"blockTower", "Stack Sprint", "org.teeterglide.stacksprint"},
    {"ballPath", "Roll & Clear", "org.teeterglide.rollclear"},
    {"colourWaves", "Colour Drift", "org.teeterglide.colourdrift"},
};

}  // namespace

GameObject& buildCarouselPanel(Scene& scene, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject& panel = makeCard(scene, &parent, "Carousel", anchor, position, size, kCard);
  selfAdsCarroussel& carousel = panel.add<selfAdsCarroussel>();
  // The click handler holds a handle and checks it on each click, so it does nothing once the
  // carousel is gone.
  const Ref<selfAdsCarroussel> self(&carousel);
  panel.add<Button>().onClick = [self] {
    if (selfAdsCarroussel* c = self.get()) c->OpenGame();
  };

  // The tower's 340 x 300 card is tall, since 300 is more than 340 * 0.6 = 204.
  const bool tall = size.y > size.x * 0.6f;
  GameObject& icon = scene.create("Icon", &panel);
  GameObject& name = scene.create("Name", &panel);
  Label& nameLabel = name.add<Label>();
  nameLabel.setBold(true);
  nameLabel.setColor(kName);
  if (tall) {
    // For 340 x 300 the side is min(300, 190) = 190: the picture ends 210 below the top, and the
    // name takes 10 to 80 above the bottom, leaving 10 between them. The floor of 40 keeps a very
    // small card from getting a negative side.
    const float side = std::max(std::min(size.x - 40, size.y - 110), 40.0f);
    icon.add<RectTransform>().at({0.5f, 1}, {0, -20 - side / 2}, {side, side});
    name.add<RectTransform>().at({0.5f, 0}, {0, 45}, {size.x - 20, 70});
    nameLabel.setFontSize(38);
  } else {
    const float side = std::max(size.y - 40, 40.0f);
    icon.add<RectTransform>().at({0, 0.5f}, {20 + side / 2, 0}, {side, side});
    const float textWidth = size.x - side - 60;
    // The text starts 20 past the picture, at 40 + side from the left; half the width is taken off
    // because the anchor is the card's centre. At 600 x 200 the side is 160, the text 380 wide and
    // its centre 90, so it runs from 200 to 580.
    const float textCentre = 40 + side + textWidth / 2 - size.x / 2;
    GameObject& caption = scene.create("Caption", &panel);
    caption.add<RectTransform>().at({0.5f, 0.5f}, {textCentre, size.y * 0.22f}, {textWidth, size.y * 0.3f});
    makeLabel(scene, caption, "More games", 34, kCaption);
    name.add<RectTransform>().at({0.5f, 0.5f}, {textCentre, -size.y * 0.12f}, {textWidth, size.y * 0.42f});
    nameLabel.setFontSize(52);
  }
  Image& picture = icon.add<Image>();
  VideoPlayer& player = panel.add<VideoPlayer>();
  player.setTarget(&picture);

  // The three lists are filled in step, so one index gives the package, clip and name of the same
  // game.
  for (const Entry& e : kEntries) {
    carousel.URLs.emplace_back(e.package);
    carousel.videos.push_back(VideoLibrary::get(e.clip));
    carousel.names.emplace_back(e.name);
  }
  carousel.vPlayer = &player;
  carousel.iconHolder = &picture;
  carousel.nameHolder = &nameLabel;
  return panel;
}

}  // namespace tg
