// The frame: phase order, first frames, build order, time scale and clamping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/core/overlay.h"
#include "platform/core/scene.h"
#include "platform/core/scripted_input.h"

namespace tg {
namespace {

using Log = std::vector<std::string>;

// Handlers, scene systems, timers and sequences append short strings to one shared log, and the
// tests compare that log with the exact entries expected after a known number of frames. Recorder
// prefixes its entries with an id, so the order between objects shows as well as the order between
// phases. FrameFixture supplies the scene, the log and a hand-stepped clock. A test builds its
// objects, calls finishBuild and then steps the loop, often clearing the log first so that
// creation entries stay out of the frame's. The last two tests build scenes of their own and
// record touch phases or scene pointers instead.
struct Recorder : BehaviourOf<Recorder> {
  Recorder(Log* l, std::string i) : log(l), id(std::move(i)) {}
  Log* log;
  std::string id;
  void put(const std::string& what) { log->push_back(id + ":" + what); }
  void onCreated() override { put("created"); }
  void onActivated() override { put("activated"); }
  void onDeactivated() override { put("deactivated"); }
  void onFirstFrame() override { put("first"); }
  void onFrame() override { put("frame"); }
  void onLateFrame() override { put("late"); }
  void onPhysicsStep() override { put("physics"); }
};

// Both hooks write through log without a check, so a test must set the pointer before it runs a
// frame.
struct LoggingSystem : SceneSystem {
  explicit LoggingSystem(Scene&) {}
  Log* log = nullptr;
  void fixedStep(double) override { log->push_back("world step"); }
  void pointerEvents(const Input&) override { log->push_back("pointer"); }
};

// Members are built in the order they are declared, so loop has to stay below the scene, clock and
// input it is constructed from.
struct FrameFixture : ::testing::Test {
  Scene scene;
  ManualFrameClock clock{0.02};  // one physics tick per frame at time scale 1
  NoInput noInput;
  FrameLoop loop{scene, clock, noInput};
  Log log;
  // The id doubles as object name and log prefix, which lets a test find the object again with
  // findByName.
  Recorder& add(const std::string& id, GameObject* parent = nullptr) {
    return scene.create(id, parent).add<Recorder>(&log, id);
  }
};

// The log shows the order in which work happens, while phaseObserver also catches phases that log
// nothing here, such as Input, Destruction and Render.
TEST_F(FrameFixture, PhasesRunInTheDocumentedOrder) {
  add("a");
  auto& sys = scene.system<LoggingSystem>();
  sys.log = &log;
  scene.finishBuild();
  std::vector<FramePhase> phases;
  loop.phaseObserver = [&](FramePhase p) { phases.push_back(p); };
  struct Seq : BehaviourOf<Seq> {
    Log* log = nullptr;
    Sequence run() {
      for (;;) {
        // The wait comes before the first push, so starting the sequence logs nothing; its entry
        // appears when the frame resumes it.
        co_await waitFrame();
        log->push_back("sequence");
      }
    }
  };
  auto& s = scene.create("s").add<Seq>();
  s.log = &log;
  scene.sequences().start(s.run(), s.gameObject().id());
  // Due at 0.01 s and then at 0.03 s, so a single 0.02 s frame holds exactly one firing.
  scene.timers().start(s.gameObject().id(), [&] { log.push_back("timer"); }, 0.01, 0.02);
  // Drops the created and activated entries that finishBuild produced for "a".
  log.clear();
  loop.runFrame();
  const Log expected{"a:first", "a:physics", "world step", "pointer", "a:frame", "sequence", "timer", "a:late"};
  EXPECT_EQ(log, expected);
  const std::vector<FramePhase> order{FramePhase::Input,     FramePhase::FirstFrame, FramePhase::Physics,
                                      FramePhase::Pointer,   FramePhase::Frame,      FramePhase::Sequences,
                                      FramePhase::Timers,    FramePhase::LateFrame,  FramePhase::Destruction,
                                      FramePhase::Overlay,   FramePhase::Render};
  EXPECT_EQ(phases, order);
}

TEST_F(FrameFixture, BuildOrderFixesCreationAndFirstFrameOrder) {
  // Every object exists before the first onCreated: b's onCreated finds c, built after it.
  struct Finder : BehaviourOf<Finder> {
    bool found = false;
    // The result is stored rather than logged, so the expected logs hold x and y alone.
    void onCreated() override { found = scene().findByTag("late") != nullptr; }
  };
  add("x");
  auto& finder = scene.create("b").add<Finder>();
  scene.create("c").setTag("late");
  add("y");
  scene.finishBuild();
  EXPECT_TRUE(finder.found);
  // Creation goes object by object, with x created and activated before y is created. The frame
  // below goes phase by phase instead, with x and y both finishing one phase before either enters
  // the next.
  EXPECT_EQ(log, (Log{"x:created", "x:activated", "y:created", "y:activated"}));
  log.clear();
  loop.runFrame();
  EXPECT_EQ(log, (Log{"x:first", "y:first", "x:physics", "y:physics", "x:frame", "y:frame", "x:late", "y:late"}));
}

TEST_F(FrameFixture, ObjectMadeDuringAFrameStartsAtTheNextFrameBeforeItsFirstOnFrame) {
  struct Spawner : BehaviourOf<Spawner> {
    FrameFixture* f = nullptr;
    bool done = false;
    void onFrame() override {
      // Without this guard the second frame would add another "late" object, and its creation
      // entries would spoil the second comparison.
      if (done) return;
      done = true;
      f->add("late");
    }
  };
  scene.create("spawner").add<Spawner>().f = this;
  scene.finishBuild();
  loop.runFrame();
  EXPECT_EQ(log, (Log{"late:created", "late:activated"}));  // creation at once, nothing else this frame
  log.clear();
  loop.runFrame();
  EXPECT_EQ(log, (Log{"late:first", "late:physics", "late:frame", "late:late"}));
}

TEST_F(FrameFixture, InactiveObjectRunsNoHandlersAndStartsWhenActivated) {
  auto& r = add("p");
  // Hidden before finishBuild, so even onCreated is held back; it runs later, inside the
  // setActive(true) call.
  r.gameObject().setActive(false);
  scene.finishBuild();
  loop.runFrames(2);
  EXPECT_TRUE(log.empty());
  r.gameObject().setActive(true);
  EXPECT_EQ(log, (Log{"p:created", "p:activated"}));
  log.clear();
  loop.runFrame();
  EXPECT_EQ(log.front(), "p:first");
}

// Two ways of being hidden are covered: c is active itself but sits under an inactive parent,
// while d has its own flag off.
TEST_F(FrameFixture, WaitingBehavioursStartOnceShownHoweverManyQuietFramesWent) {
  GameObject& parent = scene.create("parent");
  parent.setActive(false);
  add("c", &parent);
  auto& d = add("d");
  d.gameObject().setActive(false);
  scene.finishBuild();
  loop.runFrames(30);
  EXPECT_TRUE(log.empty());
  // Keeps the first-frame entries and empties the log, so each check covers just what happened
  // since the previous one. Created, activated and deactivated entries are filtered out, which
  // matters for d's brief showing.
  auto firsts = [&] {
    Log out;
    for (const std::string& e : log)
      if (e.ends_with(":first")) out.push_back(e);
    log.clear();
    return out;
  };
  d.gameObject().setActive(true);
  d.gameObject().setActive(false);
  loop.runFrames(3);
  EXPECT_EQ(firsts(), Log{}) << "shown and hidden again before a frame: still waiting";
  parent.setActive(true);  // shows c through its parent
  loop.runFrame();
  EXPECT_EQ(firsts(), Log{"c:first"});
  loop.runFrames(10);
  d.gameObject().setActive(true);
  loop.runFrame();
  EXPECT_EQ(firsts(), Log{"d:first"});
}

// Handlers follow the combined state of an object and its parent, with the parent told before the
// child in both directions.
TEST_F(FrameFixture, ActivationFollowsTheParentsEffectiveState) {
  auto& parent = add("parent");
  add("child", &parent.gameObject());
  scene.finishBuild();
  log.clear();
  parent.gameObject().setActive(false);
  EXPECT_EQ(log, (Log{"parent:deactivated", "child:deactivated"}));
  log.clear();
  // The child's own flag changes nothing visible while its parent is off.
  scene.findByName("child")->setActive(false);
  // The flag must be back on before the parent returns, or the child would stay hidden and the
  // last expectation would lack its entry.
  scene.findByName("child")->setActive(true);
  EXPECT_TRUE(log.empty());
  parent.gameObject().setActive(true);
  EXPECT_EQ(log, (Log{"parent:activated", "child:activated"}));
}

// The half tick left over from a frame has to carry into the next: four frames of 2.5 ticks make
// 10, whereas dropping the fractions would give 8.
TEST_F(FrameFixture, PhysicsTicksFollowGameTimeAndStopAtTimeScaleZero) {
  add("a");
  scene.finishBuild();
  clock.setStep(0.05);  // 2.5 ticks of game time a frame at scale 1
  loop.runFrames(4);    // 0.2 s -> 10 ticks
  EXPECT_EQ(loop.physicsSteps(), 10u);
  scene.setTimeScale(0);
  // Compared for exact equality below, since a time scale of zero must add nothing at all. Real
  // time still runs: nine frames of 0.05 s make 0.45 s, above the 0.4 s bound.
  const double game = scene.time().gameSeconds;
  loop.runFrames(5);
  EXPECT_EQ(loop.physicsSteps(), 10u);
  EXPECT_EQ(scene.time().gameSeconds, game);
  EXPECT_EQ(scene.time().frameSeconds, 0);
  EXPECT_GT(scene.time().realSeconds, 0.4);
}

TEST_F(FrameFixture, LongFrameIsClampedAndPhysicsBacklogCapped) {
  scene.finishBuild();
  clock.setStep(5.0);  // a five-second stall
  loop.runFrame();
  EXPECT_DOUBLE_EQ(scene.time().realFrameSeconds, loop.settings().maxFrameSeconds);
  scene.setTimeScale(3.5);
  loop.runFrame();  // 0.35 game seconds would be 17 ticks; the cap holds
  // The 5 allows for the first frame, which at scale 1 turns its clamped 0.1 s into five 0.02 s
  // ticks; the second frame may add no more than the cap. physicsSteps counts over the loop's
  // whole life.
  EXPECT_LE(loop.physicsSteps(), 5u + unsigned(loop.settings().maxPhysicsStepsPerFrame));
}

// With 0.1 s frames, the events fall in frames 1, 2 and 4. Frame 3 has none and reads Stationary;
// in frames 5 and 6 the lookup returns null, so six frames yield four phases.
TEST(FrameInput, ScriptedTouchesArriveWithPhasesAndEndedIsReportedInItsFrame) {
  Scene scene;
  scene.finishBuild();
  ManualFrameClock clock(0.1);
  ScriptedInput script;
  InputEvent down{InputEvent::Kind::FingerDown, 7, {10, 20}};
  InputEvent move{InputEvent::Kind::FingerMove, 7, {15, 30}};
  InputEvent up{InputEvent::Kind::FingerUp, 7, {15, 30}};
  script.at(0.1, down).at(0.2, move).at(0.4, up);
  FrameLoop loop(scene, clock, script);
  std::vector<TouchPhase> phases;
  for (int i = 0; i < 6; ++i) {
    loop.runFrame();
    if (const Touch* t = scene.input().touchById(7)) phases.push_back(t->phase);
  }
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                                              TouchPhase::Ended}));
}

// What a static service sees as the running scene: the game scene in each phase of its
// frame, the overlay in the overlay's, none between frames; and a scene's end actions run
// when it goes, in the order given.
TEST(RunningScene, IsTheSceneWhoseFrameRunsAndItsEndActionsRunWhenItGoes) {
  struct Look : BehaviourOf<Look> {
    std::vector<const Scene*>* seen = nullptr;
    void onFirstFrame() override { seen->push_back(Scene::running()); }
    void onFrame() override { seen->push_back(Scene::running()); }
    void onLateFrame() override { seen->push_back(Scene::running()); }
  };
  // Declared outside the inner block because the overlay scene outlives it and its Look still
  // points at inOverlay until resetOverlayScene runs.
  std::vector<const Scene*> inGame, inOverlay;
  Log ended;
  {
    // The inner block sets the moment of the scene's end: its closing brace destroys the scene,
    // and the end actions write to ended, which must still exist then.
    Scene scene;
    scene.create("Looker").add<Look>().seen = &inGame;
    scene.finishBuild();
    overlayScene().create("Overlay looker").add<Look>().seen = &inOverlay;
    ManualFrameClock clock{1.0 / 60.0};
    NoInput noInput;
    FrameLoop loop{scene, clock, noInput};
    loop.runFrames(2);
    EXPECT_EQ(Scene::running(), nullptr);
    scene.whenEnded([&] { ended.push_back("first"); });
    scene.whenEnded([&] { ended.push_back("second"); });
    EXPECT_TRUE(ended.empty());
    // One first frame plus onFrame and onLateFrame in two frames: 1 + 2 × 2 = 5.
    ASSERT_EQ(inGame.size(), 5u);
    for (const Scene* s : inGame) EXPECT_EQ(s, &scene);
    ASSERT_FALSE(inOverlay.empty());
    for (const Scene* s : inOverlay) EXPECT_EQ(s, &overlayScene());
  }
  EXPECT_EQ(ended, (Log{"first", "second"}));
  resetOverlayScene();
}

}  // namespace
}  // namespace tg
