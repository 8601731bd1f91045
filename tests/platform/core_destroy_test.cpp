// Destruction takes effect at the destroy call for everything that runs: physics (ticks,
// contacts, queries), sequences and timers. Only the object itself waits for the end of the
// frame to leave.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace tg {
namespace {

// Drives a scene frame by frame, destroys objects at awkward moments and counts what still reaches
// them. The first half puts copies of one block template on a fixed ground and reads contact
// counters, queries and body statistics. The second half runs coroutines and a timer on one
// behaviour while another behaviour, or the coroutine itself, destroys the owner, its parent or an
// object the sequence is tied to. The counters sit behind shared pointers, so a test can hold them
// after the behaviour that raises them is gone.
struct ContactLog : BehaviourOf<ContactLog> {
  std::shared_ptr<int> begins = std::make_shared<int>(0);
  std::shared_ptr<int> ends = std::make_shared<int>(0);
  void onContactBegin(GameObject&) override { ++*begins; }
  void onContactEnd(GameObject&) override { ++*ends; }
};

// A tower's block resting on a plinth, as a rebuild finds it.
struct BlockOnGround : ::testing::Test {
  Scene scene;
  ManualFrameClock clock{1.0 / 60};
  NoInput noInput;
  FrameLoop loop{scene, clock, noInput};
  GameObject* ground = nullptr;
  GameObject* blockTemplate = nullptr;
  ContactLog* groundLog = nullptr;

  void SetUp() override {
    loop.setUseOverlay(false);
    ground = &scene.create("ground");
    // Centred at -0.5 and 1 high, the ground has its top at y = 0. A block 0.5 high placed at y =
    // 0.25 therefore just touches it, with no drop and no overlap.
    ground->transform().setPosition({0, -0.5f, 0});
    ground->transform().setLocalScale({10, 1, 10});
    ground->add<BoxCollider>();
    groundLog = &ground->add<ContactLog>();
    // The template is not one of scene.objects(); only the copies made by instantiate are, and
    // only they enter physics.
    blockTemplate = &scene.createTemplate("block");
    blockTemplate->transform().setLocalScale({1.5f, 0.5f, 0.5f});
    blockTemplate->add<BoxCollider>();
    blockTemplate->add<RigidBody>();
    scene.finishBuild();
  }
  GameObject& placeBlock() { return scene.instantiate(*blockTemplate, {0, 0.25f, 0}, Quat(1, 0, 0, 0)); }
  PhysicsWorld& world() { return scene.system<PhysicsWorld>(); }
};

TEST_F(BlockOnGround, ABlockReplacedInTheSameFrameIsNotKickedUp) {
  GameObject& old = placeBlock();
  // Two game seconds let the block settle. The asserts below fix the starting state: a sleeping
  // body with a single contact begun.
  loop.runFrames(120);
  ASSERT_TRUE(old.get<RigidBody>()->isSleeping());
  ASSERT_EQ(*groundLog->begins, 1);

  // Destroyed and copied again to the same place before the next physics phase.
  scene.destroy(&old);
  // For the rest of this frame both objects exist at the same spot. If the old body still took
  // part, the two would overlap fully and the solver would push the new one away.
  GameObject& fresh = placeBlock();
  EXPECT_TRUE(world().overlapSphereObjects({0, 0.25f, 0}, 0.1f) == std::vector<GameObject*>{&fresh})
      << "a query finds only the new block";
  const std::optional<RaycastHit> hit = world().raycast({0, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object, &fresh);
  // The old object leaves only at the end of the frame, so the reference may still be used here,
  // but not after the loop below has run.
  EXPECT_EQ(world().openContactsOf(old), 0);

  float highest = 0, fastest = 0;
  for (int i = 0; i < 60; ++i) {
    loop.runFrame();
    highest = std::max(highest, fresh.transform().position().y);
    fastest = std::max(fastest, glm::length(fresh.get<RigidBody>()->velocity()));
  }
  // Leaves 0.01 above the placed height of 0.25 for solver jitter.
  EXPECT_LT(highest, 0.26f) << "the new block stays where it was put";
  EXPECT_LT(fastest, 0.05f);
  EXPECT_EQ(*groundLog->ends, 1) << "the old block's contact ended once";
  // The counter is a running total: one begin from the old block and one from the new.
  EXPECT_EQ(*groundLog->begins, 2) << "the new block's contact began once";
}

TEST_F(BlockOnGround, ABodyThatLeftTakesNoPartInTheTicksBeforeTheEndOfTheFrame) {
  // Destroyed in a tick's contact report: the remaining ticks of the frame neither step nor
  // report it, and its one end comes by the end of the frame.
  struct DestroyOnLanding : BehaviourOf<DestroyOnLanding> {
    std::shared_ptr<int> begins = std::make_shared<int>(0);
    std::shared_ptr<int> ends = std::make_shared<int>(0);
    void onContactBegin(GameObject&) override {
      ++*begins;
      scene().destroy(&gameObject());
    }
    void onContactEnd(GameObject&) override { ++*ends; }
  };
  GameObject& falling = scene.instantiate(*blockTemplate, {0, 1.5f, 0}, Quat(1, 0, 0, 0));
  auto& d = falling.add<DestroyOnLanding>();
  // Copied out because the behaviour goes with its object, and the counts are read after that.
  const std::shared_ptr<int> begins = d.begins, ends = d.ends;
  const ObjectRef ref(&falling);
  scene.setTimeScale(4);  // several ticks a frame
  // The reference can still be asked once the object has left, while falling cannot. The limit of
  // 120 frames ends the loop if the block never lands.
  for (int i = 0; i < 120 && !ref.gone(); ++i) loop.runFrame();
  EXPECT_TRUE(ref.gone());
  EXPECT_EQ(*begins, 1);
  EXPECT_EQ(*ends, 1);
  // Both sides of a contact get their own report, so the ground must count the same single begin
  // and end as the block.
  EXPECT_EQ(*groundLog->begins, 1);
  EXPECT_EQ(*groundLog->ends, 1);
  EXPECT_EQ(world().stats().openContacts, 0);
}

TEST_F(BlockOnGround, ADestroyedObjectIsNotPutBackByChangingIt) {
  GameObject& old = placeBlock();
  loop.runFrames(5);
  scene.destroy(&old);
  // Game code touching what it just destroyed must not bring its body back.
  old.get<BoxCollider>()->setEnabled(false);
  old.get<BoxCollider>()->setEnabled(true);
  old.get<RigidBody>()->setKinematic(true);
  old.setActive(false);
  old.setActive(true);
  EXPECT_TRUE(world().overlapSphere({0, 0.25f, 0}, 0.1f).empty());
  // The ground has a collider but no RigidBody, so it is not counted here.
  EXPECT_EQ(world().stats().bodies, 0);
}

TEST_F(BlockOnGround, ACopyMadeUnderAnObjectBeingDestroyedGoesWithIt) {
  GameObject& tower = scene.create("tower");
  loop.runFrame();
  scene.destroy(&tower);
  GameObject& late = scene.instantiate(*blockTemplate, {0, 0.25f, 0}, Quat(1, 0, 0, 0), &tower);
  const ObjectRef lateRef(&late);
  // The mark is taken from the parent at once, without a destroy call for the copy itself.
  EXPECT_TRUE(late.isBeingDestroyed());
  EXPECT_TRUE(world().overlapSphere({0, 0.25f, 0}, 0.1f).empty()) << "it never enters physics";
  loop.runFrame();
  EXPECT_TRUE(lateRef.gone());
  EXPECT_TRUE(scene.objects() == std::vector<GameObject*>{ground});
}

// --- sequences and timers ---

struct Fader : BehaviourOf<Fader> {
  // Borrowed from the test, which must set it before a sequence gets as far as logging.
  std::vector<std::string>* log = nullptr;
  Sequence fadeThenSpawn(double seconds) {
    co_await waitSeconds(seconds);
    log->push_back("spawn");
  }
  Sequence selfDestroyThenZeroWait() {
    co_await waitSeconds(1);
    scene().destroy(&gameObject());
    // Even a wait of zero is a point where the sequence can be dropped. If it went straight on,
    // the line below would log.
    co_await waitSeconds(0);
    log->push_back("after zero wait");
  }
  Sequence child() {
    co_await waitSeconds(1);
    // The child ends normally just after this, so what is tested is whether its end resumes the
    // waiting parent.
    scene().destroy(&gameObject());
  }
  Sequence parentOfSelfDestroyingChild() {
    co_await child();
    log->push_back("parent went on");
  }
  Sequence destroyThenStartChild() {
    co_await waitSeconds(1);
    scene().destroy(&gameObject());
    // Here the owner is already destroyed when the child starts, so neither the child's line nor
    // the parent's may be logged.
    co_await fadeThenSpawn(0);
    log->push_back("parent went on");
  }
  using Behaviour::startRepeating;
  using Behaviour::startSequence;
};

// Destroys its target in its onFrame at a given frame: the frame phase runs before the
// sequences and timers phases, as a rebuild does.
struct Rebuilder : BehaviourOf<Rebuilder> {
  // Stays empty in the cases that destroy their own object; the destroy call at the chosen frame
  // then has nothing to act on.
  ObjectRef target;
  uint64_t atFrame = 0;
  void onFrame() override {
    if (time().frame == atFrame) scene().destroy(target);
  }
};

struct DestroyCase {
  const char* name;
  // Sets the case up; returns what the rebuilder destroys (nothing: the case destroys itself).
  std::function<ObjectRef(Scene&, Fader&)> arrange;
};
void PrintTo(const DestroyCase& c, std::ostream* os) { *os << c.name; }

struct SequenceAfterDestroy : ::testing::TestWithParam<DestroyCase> {};

TEST_P(SequenceAfterDestroy, NeverResumes) {
  Scene scene;
  // Ten frames of 0.1 make the 1 second that the waits last.
  ManualFrameClock clock{0.1};
  NoInput noInput;
  FrameLoop loop{scene, clock, noInput};
  loop.setUseOverlay(false);
  GameObject& holder = scene.create("holder");
  Fader& fader = scene.create("block", &holder).add<Fader>();
  std::vector<std::string> log;
  fader.log = &log;
  auto& rebuilder = scene.create("rebuilder").add<Rebuilder>();
  scene.finishBuild();
  // Runs after finishBuild, so sequences start on an object that is already live.
  rebuilder.target = GetParam().arrange(scene, fader);
  // The waits end at 1 game second, frame 10; the destroy comes in that frame's onFrame.
  rebuilder.atFrame = 10;
  int fires = 0;
  // First due after 1 second, in the same frame as the waits, so the timer too meets a destroy
  // made just before it.
  fader.startRepeating([&] { ++fires; }, 1.0, 1.0);
  const ObjectRef faderObject(&fader.gameObject());
  loop.runFrames(15);
  // The message is evaluated only on failure, when the log has an entry, so front() is never
  // called on an empty vector.
  EXPECT_TRUE(log.empty()) << log.front();
  // When only the tied tower is destroyed, the fader lives on and its timer may fire, so the count
  // is not checked.
  if (faderObject.gone()) {
    EXPECT_EQ(fires, 0) << "a timer of a destroyed object does not fire either";
  }
  // The sequences must be removed, not just left suspended.
  EXPECT_EQ(scene.sequences().count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SequenceAfterDestroy,
    ::testing::Values(
        DestroyCase{"OwnerDestroyedInTheFrameItsWaitEnds",
                    [](Scene&, Fader& f) {
                      f.startSequence(f.fadeThenSpawn(1));
                      return ObjectRef(&f.gameObject());
                    }},
        DestroyCase{"ParentOfOwnerDestroyed",
                    [](Scene&, Fader& f) {
                      f.startSequence(f.fadeThenSpawn(1));
                      // Destroys the holder, so the fader goes as a child and is never named in a
                      // destroy call.
                      return ObjectRef(f.transform().parent());
                    }},
        DestroyCase{"TiedObjectDestroyed",
                    [](Scene& s, Fader& f) {
                      GameObject& tower = s.create("tower");
                      // The second argument lists further objects the sequence depends on: losing
                      // the tower ends it although its owner remains.
                      f.startSequence(f.fadeThenSpawn(1), {ObjectRef(&tower)});
                      return ObjectRef(&tower);
                    }},
        DestroyCase{"OwnerDestroysItselfThenWaitsZero",
                    [](Scene&, Fader& f) {
                      f.startSequence(f.selfDestroyThenZeroWait());
                      return ObjectRef();
                    }},
        DestroyCase{"ChildDestroysTheOwner",
                    [](Scene&, Fader& f) {
                      f.startSequence(f.parentOfSelfDestroyingChild());
                      return ObjectRef();
                    }},
        DestroyCase{"ChildStartedAfterTheOwnersDestroy",
                    [](Scene&, Fader& f) {
                      f.startSequence(f.destroyThenStartChild());
                      return ObjectRef();
                    }},
        DestroyCase{"StartedAfterDestroyWasAsked",
                    [](Scene& s, Fader& f) {
                      GameObject& tower = s.create("tower");
                      s.destroy(&tower);
                      // The owner is still live here, so only the tie to the destroyed tower can
                      // stop this sequence. The second start below has no tie and is stopped by
                      // its owner's destroy instead.
                      f.startSequence(f.fadeThenSpawn(0), {ObjectRef(&tower)});
                      s.destroy(&f.gameObject());
                      f.startSequence(f.fadeThenSpawn(0));
                      return ObjectRef();
                    }}),
    [](const ::testing::TestParamInfo<DestroyCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tg
