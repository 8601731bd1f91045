// The launcher: its controls open the games, it keeps nothing, and its pictures are stills
// of the games' own scenes drawn by the real program.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "scenes/launcher/game_pictures.h"
#include "tests/scenes/shipped_scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"

namespace tg {
namespace {

struct LauncherRun : ShippedScene {
  explicit LauncherRun(const std::string& sceneName = "launcher") { load(sceneName); }
  // Taps the centre of the object named `name` and returns the scene the screen then asks for.
  std::string tapAndFollow(const std::string& name) {
    GameObject* button = scene->findByName(name);
    EXPECT_TRUE(button) << name;
    if (!button) return {};
    const ScreenRect r = button->get<RectTransform>()->screenRect(scene->screenSize());
    script.tap(scene->time().realSeconds + 0.1, (r.min + r.max) * 0.5f);
    for (int i = 0; i < 30 && scene->requestedLoad().empty(); ++i) loop->runFrame();
    return scene->requestedLoad();
  }
};

TEST(Launcher, EachControlOpensItsGame) {
  struct Case {
    const char* control;
    const char* opens;
  } cases[] = {{"Tower", "tower"}, {"Path", "path"}, {"Tower card", "tower"}, {"Path card", "path"}};
  for (const Case& c : cases) EXPECT_EQ(LauncherRun().tapAndFollow(c.control), c.opens) << c.control;
}

TEST(Launcher, KeepsNoPreferenceKey) {
  LauncherRun run;
  run.loop->runFrames(120);
  run.tapAndFollow("Path");
  EXPECT_EQ(run.platform.store().keys(), std::vector<std::string>{});
}

// Distinct colours in a picture: a real still has many, a plain card one or two.
size_t colours(const ImageData& p) {
  std::set<uint32_t> seen;
  for (size_t i = 0; i + 3 < p.rgba.size(); i += 4)
    seen.insert(uint32_t(p.rgba[i]) << 16 | uint32_t(p.rgba[i + 1]) << 8 | p.rgba[i + 2]);
  return seen.size();
}

TEST(Launcher, ShowsAStillOfEachGameDrawnByTheProgram) {
  GamePictures::setProgram(TG_BINARY);
  LauncherRun run;
  std::vector<Image*> pictures;
  for (GameObject* o : run.scene->objects())
    if (o->name() == "Picture") pictures.push_back(o->get<Image>());
  ASSERT_EQ(pictures.size(), 2u);
  // The stills come from runs of the real program beside this one: wait for them in real time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  auto ready = [&] { return pictures[0]->picture() && pictures[1]->picture() && pictures[1]->color().a == 1; };
  while (!ready() && std::chrono::steady_clock::now() < deadline) {
    run.loop->runFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(ready());
  for (Image* p : pictures) {
    EXPECT_EQ(p->picture()->width, 420);
    EXPECT_EQ(p->picture()->height, 560);
    EXPECT_GT(colours(*p->picture()), 20u) << "a drawn scene, not a plain card";
  }
  EXPECT_EQ(run.platform.store().keys(), std::vector<std::string>{}) << "the stills' runs keep their data apart";
  // Back from a game: the launcher opens again with both pictures whole from its first frame,
  // however long its frames take; and no stand-in letter is ever shown over a card.
  run.load("launcher");
  run.loop->runFrame();
  std::vector<const Image*> shownAgain;
  for (GameObject* o : run.scene->objects())
    if (o->name() == "Picture") shownAgain.push_back(o->get<Image>());
  ASSERT_EQ(shownAgain.size(), 2u);
  for (const Image* p : shownAgain) {
    EXPECT_TRUE(p->picture());
    EXPECT_FLOAT_EQ(p->color().a, 1.0f) << "not faded in over frames a loaded machine makes long";
  }
  for (GameObject* o : run.scene->objects())
    if (const Label* l = o->get<Label>()) {
      EXPECT_GT(l->text().size(), 1u) << "a stand-in letter: " << l->text();
    }
  GamePictures::reset();
  GamePictures::setProgram("");
}

}  // namespace
}  // namespace tg
