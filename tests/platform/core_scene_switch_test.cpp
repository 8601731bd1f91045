// The step every runner takes after a frame: a scene that asks for another is replaced by it
// between two frames, built at the screen size of that moment; a name that is no scene
// leaves the scene running and the request dropped.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/running_scene.h"
#include "platform/core/scene.h"

namespace tg {
namespace {

// Asks for `next` in its scene's given frame, and logs the frames it sees.
struct Asker : BehaviourOf<Asker> {
  std::vector<std::string>* log = nullptr;
  std::string next;
  int askInFrame = 0;
  int frames = 0;
  void onFirstFrame() override { log->push_back(scene().name() + " first frame"); }
  void onFrame() override {
    log->push_back(scene().name() + " frame");
    if (++frames == askInFrame) scene().requestLoad(next);
  }
};

struct SceneSwitchTest : ::testing::Test {
  SceneSwitchTest() {
    for (const char* name : {"home", "away"})
      registry.add(name, [this](Scene& s) {
        Asker& a = s.create("asker").add<Asker>();
        a.log = &log;
        a.next = asks[s.name()];
        a.askInFrame = 2;
      });
  }

  std::vector<std::string> log;
  std::map<std::string, std::string> asks;  // scene name: what it asks for in its second frame
  SceneRegistry registry;
  ManualFrameClock clock{1.0 / 60.0};
  NoInput input;
  RunningScene running{registry, clock, input, FrameLoopSettings{}, nullptr};
};

TEST_F(SceneSwitchTest, TheSceneAskedForRunsFromTheNextFrameAtTheSizeOfTheMoment) {
  asks["home"] = "away";
  ASSERT_TRUE(running.load("home", 1080, 1920));
  running.runFrame();
  EXPECT_EQ(running.switchIfAsked(720, 1280), SceneSwitch::Stayed);
  running.runFrame();  // home asks here
  EXPECT_EQ(running.scene().name(), "home") << "no switch inside a frame";
  EXPECT_EQ(running.switchIfAsked(720, 1280), SceneSwitch::Switched);

  EXPECT_EQ(running.scene().name(), "away");
  EXPECT_EQ(running.scene().screenSize(), Vec2(720, 1280));
  EXPECT_TRUE(running.scene().requestedLoad().empty());
  EXPECT_EQ(running.scene().time().frame, 0u) << "a fresh frame loop";
  running.runFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"home first frame", "home frame", "home frame", "away first frame",
                                           "away frame"}));
}

TEST_F(SceneSwitchTest, ANameThatIsNoSceneIsDroppedAndTheSceneRunsOn) {
  asks["home"] = "nowhere";
  ASSERT_TRUE(running.load("home", 1080, 1920));
  running.loop().runFrames(2);
  EXPECT_EQ(running.switchIfAsked(1080, 1920), SceneSwitch::Refused);
  EXPECT_EQ(running.scene().name(), "home");
  EXPECT_TRUE(running.scene().requestedLoad().empty());
  EXPECT_EQ(running.switchIfAsked(1080, 1920), SceneSwitch::Stayed);
  running.runFrame();
  EXPECT_EQ(log.back(), "home frame");
  EXPECT_EQ(running.scene().time().frame, 3u);
}

TEST_F(SceneSwitchTest, LoadingAnUnknownSceneKeepsWhatRuns) {
  EXPECT_FALSE(running.load("nowhere", 1080, 1920));
  EXPECT_FALSE(running.running());
  ASSERT_TRUE(running.load("home", 1080, 1920));
  EXPECT_FALSE(running.load("nowhere", 1080, 1920));
  ASSERT_TRUE(running.running());
  EXPECT_EQ(running.scene().name(), "home");
}

}  // namespace
}  // namespace tg
