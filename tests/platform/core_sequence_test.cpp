// Timed sequences and repeating timers.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/core/scene.h"

namespace tg {
namespace {

// Coroutine sequences and repeating timers run on a clock that advances 0.1 s a frame, and their
// progress is read from a log and from counters. Alive counts itself in its constructor and out in
// its destructor; as a local of a sequence it shows whether that coroutine's frame still exists,
// even when it is ended in the middle of a wait. Runner owns the sequences, and the fixture
// creates one before each test. Game-time waits and timers follow the time scale, whereas
// real-time waits do not.
struct Alive {
  int* count;
  explicit Alive(int* c) : count(c) { ++*count; }
  ~Alive() { --*count; }
};

// The using declarations at the end make the inherited start functions callable from the tests.
struct Runner : BehaviourOf<Runner> {
  std::vector<std::string> log;
  int liveFrames = 0;  // sequence frames alive, counted by their locals

  Sequence steps() {
    Alive alive(&liveFrames);
    log.push_back("start");
    co_await waitFrame();
    // Records the frame in which the wait ended, which lets a test tell a one-frame wait from a
    // longer one.
    log.push_back("frame " + std::to_string(time().frame));
    co_await waitSeconds(1.0);
    log.push_back("game");
  }
  Sequence realWait(double seconds) {
    Alive alive(&liveFrames);
    co_await waitRealSeconds(seconds);
    log.push_back("real");
  }
  Sequence gameWait(double seconds) {
    Alive alive(&liveFrames);
    co_await waitSeconds(seconds);
    log.push_back("game");
  }
  Sequence child() {
    log.push_back("child start");
    co_await waitFrame();
    log.push_back("child end");
  }
  // Awaiting a sequence runs it as part of this one, so the line after it is reached once the
  // child has finished.
  Sequence parent() {
    co_await child();
    log.push_back("parent after child");
  }
  using Behaviour::startSequence;
  using Behaviour::startRepeating;
};

struct SequenceFixture : ::testing::Test {
  Scene scene;
  ManualFrameClock clock{0.1};
  NoInput noInput;
  FrameLoop loop{scene, clock, noInput};
  Runner* runner = nullptr;
  void SetUp() override {
    runner = &scene.create("runner").add<Runner>();
    scene.finishBuild();
  }
};

TEST_F(SequenceFixture, RunsAtOnceToItsFirstWaitThenFrameByFrame) {
  loop.runFrame();  // frame 1
  runner->startSequence(runner->steps());
  EXPECT_EQ(runner->log, (std::vector<std::string>{"start"}));  // inside the start call
  loop.runFrame();                                                // frame 2: the one-frame wait ends
  EXPECT_EQ(runner->log.back(), "frame 2");
  // The one-second wait began in frame 2, at 0.2 s. Nine more frames reach 1.1 s, and the tenth
  // completes the second.
  loop.runFrames(9);  // 0.9 s of game time: not yet
  EXPECT_EQ(runner->log.back(), "frame 2");
  loop.runFrame();
  EXPECT_EQ(runner->log.back(), "game");
  EXPECT_EQ(runner->liveFrames, 0);
  EXPECT_EQ(scene.sequences().count(), 0u);
}

TEST_F(SequenceFixture, GameTimeWaitFreezesAtTimeScaleZeroWhileRealTimeWaitEnds) {
  scene.setTimeScale(0);
  runner->startSequence(runner->gameWait(0.5));
  runner->startSequence(runner->realWait(0.5));
  // Twenty frames are 2 s of real time but no game time, so the game wait still needs its full 0.5
  // s, or five frames, afterwards.
  loop.runFrames(20);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"real"}));
  scene.setTimeScale(1);
  loop.runFrames(5);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(SequenceFixture, SequenceEndsWithItsOwnerAndWithAnObjectItIsTiedTo) {
  GameObject& other = scene.create("other");
  const ObjectRef otherRef(&other);
  auto& owner2 = scene.create("owner2").add<Runner>();
  runner->startSequence(runner->gameWait(100));
  // The extra list ties the sequence to objects besides its owner; the end of any one of them ends
  // it, though owner2 lives on.
  owner2.startSequence(owner2.gameWait(100), {otherRef});
  EXPECT_EQ(runner->liveFrames, 1);
  EXPECT_EQ(owner2.liveFrames, 1);
  scene.destroy(&other);
  loop.runFrame();
  EXPECT_EQ(owner2.liveFrames, 0);  // ended and freed with the tied object
  EXPECT_EQ(runner->liveFrames, 1);
  scene.destroy(&runner->gameObject());
  loop.runFrame();
  // Checks the scene's count and not runner->liveFrames, because runner was destroyed at the end
  // of that frame.
  EXPECT_EQ(scene.sequences().count(), 0u);
  // A sequence tied to an object that is already gone never runs.
  EXPECT_EQ(owner2.startSequence(owner2.gameWait(1), {otherRef}), 0u);
}

TEST_F(SequenceFixture, AwaitedChildRunsAtOnceAndItsParentContinuesWhenItEnds) {
  runner->startSequence(runner->parent());
  EXPECT_EQ(runner->log, (std::vector<std::string>{"child start"}));
  loop.runFrame();
  // The child's end and the parent's next line fall in the same frame; no extra frame passes
  // between them.
  EXPECT_EQ(runner->log, (std::vector<std::string>{"child start", "child end", "parent after child"}));
}

TEST_F(SequenceFixture, TimerWithNoFirstDelayFiresInsideStartAndKeepsUpWithGameTime) {
  int fires = 0;
  runner->startRepeating([&] { ++fires; }, 0, 0.05);
  EXPECT_EQ(fires, 1);
  scene.setTimeScale(3.5);
  loop.runFrame();  // 0.35 game seconds: seven more periods fit
  EXPECT_EQ(fires, 8);
  loop.runFrames(9);  // 3.5 game seconds in all
  // Ten frames of 0.35 s are 3.5 s, or 70 periods of 0.05 s, plus the firing inside the start
  // call.
  EXPECT_EQ(fires, 71);
}

TEST_F(SequenceFixture, TimerCancelsItselfAndEndsWithItsObject) {
  int a = 0, b = 0;
  TimerId id = 0;
  // The callback reads id by reference, as the value is known only once startRepeating returns.
  // The first delay of 0.1 matters: with none, the callback would already run inside the call,
  // while id is still 0.
  id = runner->startRepeating(
      [&] {
        if (++a == 3) scene.timers().cancel(id);
      },
      0.1, 0.1);
  runner->startRepeating([&] { ++b; }, 0.1, 0.1);
  loop.runFrames(5);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 5);
  scene.destroy(&runner->gameObject());
  loop.runFrame();  // the object lives to the end of this frame
  // Read after the frame because timers run before destruction, so the timer may still fire once
  // in it.
  const int atDestruction = b;
  loop.runFrames(3);
  EXPECT_EQ(b, atDestruction);
  EXPECT_EQ(scene.timers().count(), 0u);
}

}  // namespace
}  // namespace tg
