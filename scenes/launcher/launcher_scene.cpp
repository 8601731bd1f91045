#include "scenes/launcher/launcher_scene.h"

#include "scenes/launcher/game_pictures.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "scenes/ui/ui_builders.h"
#include "scenes/ui/ui_widgets.h"

namespace tg {

namespace {

constexpr Vec2 kCardSize{1000, 600};
constexpr Vec2 kPictureSize{420, 560};  // reference pixels, and the still's pixels

struct GameCard {
  const char* game;     // the scene it opens
  const char* control;  // its control's name and caption
  const char* title;
  const char* howToPlay;
  Color colour;  // the control's and the picture frame's
  Vec2 position;
  float zoom = 1;  // the picture: the game's screen drawn this much larger, cut around focus
  Vec2 focus{0.5f, 0.5f};
};

// Portrait: the cards one above the other. Landscape: side by side and larger, since the
// layout's reference canvas is portrait and would leave them small in the middle.
class LauncherLayout : public BehaviourOf<LauncherLayout> {
 public:
  ObjectRef cards[2];
  ObjectRef heading;  // title and tagline, larger in landscape

  void requiredLinks(RequiredLinks& links) const override {
    links.fromScene("cards", std::vector<ObjectRef>(std::begin(cards), std::end(cards))).fromScene("heading", heading);
  }

  void onFrame() override {
    const Vec2 screen = scene().screenSize();
    const int landscape = screen.x > screen.y ? 1 : 0;
    if (landscape == applied_) return;
    applied_ = landscape;
    const Vec2 portrait[2] = {{0, 290}, {0, -370}};
    const Vec2 wide[2] = {{-780, -90}, {780, -90}};
    if (GameObject* h = heading.get()) {
      const float k = landscape ? 1.3f : 1.0f;
      h->transform().setLocalScale({k, k, 1});
    }
    for (int i = 0; i < 2; ++i) {
      GameObject* card = cards[i].get();
      if (!card) continue;
      auto* rect = card->get<RectTransform>();
      rect->anchoredPosition = landscape ? wide[i] : portrait[i];
      rect->changed();
      const float k = landscape ? 1.45f : 1.0f;
      card->transform().setLocalScale({k, k, 1});
    }
  }

 private:
  int applied_ = -1;
};

GameObject& makeGameCard(Scene& scene, GameObject& screen, const GameCard& c) {
  Scene* s = &scene;
  const std::string game = c.game;
  auto open = [s, game] { s->requestLoad(game); };

  GameObject& card = makeCard(scene, &screen, std::string(c.title) + " card", {0.5f, 0.5f}, c.position, kCardSize,
                               Color{0.07f, 0.09f, 0.14f, 0.55f});
  card.add<Button>().onClick = open;  // the whole card opens the game

  // The frame shows the game's colour until its picture arrives (a launcher opened again has it
  // from the first frame), then the picture fades in; no stand-in shows through it meanwhile.
  const float pictureX = -kCardSize.x / 2 + 20 + kPictureSize.x / 2;
  GameObject& frame = scene.create("Picture frame", &card);
  frame.add<RectTransform>().at({0.5f, 0.5f}, {pictureX, 0}, kPictureSize);
  frame.add<Image>().setColor(Color{c.colour.r * 0.6f, c.colour.g * 0.6f, c.colour.b * 0.6f, 1});
  GameObject& picture = scene.create("Picture", &frame);
  picture.add<RectTransform>().stretch();
  Image& still = picture.add<Image>();
  still.setColor(Color{1, 1, 1, 0});
  GamePictureView& view = picture.add<GamePictureView>();
  view.game = c.game;
  view.target = &still;
  view.widthPixels = int(kPictureSize.x);
  view.heightPixels = int(kPictureSize.y);
  view.zoom = c.zoom;
  view.focus = c.focus;

  const float textLeft = pictureX + kPictureSize.x / 2 + 30;
  const float textWidth = kCardSize.x / 2 - 30 - textLeft;
  const float textX = textLeft + textWidth / 2;
  GameObject& title = scene.create("Name", &card);
  title.add<RectTransform>().at({0.5f, 0.5f}, {textX, 248}, {textWidth, 90});
  makeLabel(scene, title, c.title, 80, Color{1, 0.96f, 0.86f, 1}, true);
  GameObject& how = scene.create("How to play", &card);
  how.add<RectTransform>().at({0.5f, 0.5f}, {textX, 28}, {textWidth, 340});
  makeLabel(scene, how, c.howToPlay, 36, Color{0.9f, 0.93f, 1, 0.95f});
  makeButton(scene, card, "Play", {textX, -228}, {360, 116}, c.colour, open).setName(c.control);
  return card;
}

}  // namespace

void buildLauncherScene(Scene& scene) {
  makeGradientBackdrop(scene, Color{0.16f, 0.2f, 0.3f, 1}, Color{0.42f, 0.62f, 0.85f, 1});

  GameObject& screen = scene.create("Launcher");
  screen.add<RectTransform>().stretch();

  GameObject& heading = scene.create("Heading", &screen);
  heading.add<RectTransform>().at({0.5f, 1}, {0, -220}, {1000, 260});
  GameObject& title = scene.create("Title", &heading);
  title.add<RectTransform>().at({0.5f, 1}, {0, -75}, {1000, 150});
  makeLabel(scene, title, "Teeter & Glide", 110, Color{1, 0.95f, 0.82f, 1}, true);
  GameObject& tagline = scene.create("Tagline", &heading);
  tagline.add<RectTransform>().at({0.5f, 1}, {0, -185}, {1000, 70});
  makeLabel(scene, tagline, "Two small games on one device", 44, Color{0.92f, 0.95f, 1, 0.9f});

  LauncherLayout& layout = screen.add<LauncherLayout>();
  layout.heading = &heading;
  layout.cards[0] = &makeGameCard(scene, screen,
           GameCard{"tower", "Tower", "Tower",
                    "Hold a block until it lifts, drag it out and let go once it turns green. "
                    "Take turns and keep the tower standing.",
                    Color{0.72f, 0.45f, 0.22f, 1}, {0, 290}, 2.0f, {0.5f, 0.22f}});
  layout.cards[1] = &makeGameCard(scene, screen,
           GameCard{"path", "Path", "Path",
                    "Swipe, or press the arrow keys, to slide the ball to the next wall. "
                    "Cross every colour tile to clear the level.",
                    Color{0.22f, 0.6f, 0.45f, 1}, {0, -370}, 1.4f, {0.5f, 0.52f}});

  GameObject& hint = scene.create("Keys", &screen);
  // Wider than the portrait screen, so the one line never wraps where the text has a floor size.
  hint.add<RectTransform>().at({0.5f, 0}, {0, 110}, {2000, 60});
#if defined(__EMSCRIPTEN__)
  // A page is closed by its browser; Esc there only steps back.
  makeLabel(scene, hint, "Esc steps back out of a game", 34, Color{0.9f, 0.93f, 1, 0.75f});
#else
  makeLabel(scene, hint, "Esc steps back out of a game; Esc here quits", 34, Color{0.9f, 0.93f, 1, 0.75f});
#endif
}

}  // namespace tg
