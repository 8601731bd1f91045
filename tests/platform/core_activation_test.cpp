// Activation events pair up: onCreated once, when the object is first active; onActivated
// and onDeactivated strictly alternate, onActivated first, only on real changes, whatever the
// handlers themselves do to the object.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/core/scene.h"

namespace tg {
namespace {

using Log = std::vector<std::string>;

// Logs its events; optional actions run inside onCreated, onActivated or onDeactivated.
struct Probe : BehaviourOf<Probe> {
  Probe(Log* l, std::string i) : log(l), id(std::move(i)) {}
  Log* log;
  std::string id;
  std::function<void(Probe&)> inCreated, inActivated, inDeactivated;
  void onCreated() override {
    log->push_back(id + ":created");
    if (inCreated) inCreated(*this);
  }
  void onActivated() override {
    log->push_back(id + ":activated");
    if (inActivated) inActivated(*this);
  }
  void onDeactivated() override {
    log->push_back(id + ":deactivated");
    if (inDeactivated) inDeactivated(*this);
  }
};

struct ActivationCase {
  const char* name;
  // Builds the scene (before finishBuild) and returns what happens after it.
  std::function<std::function<void()>(Scene&, Log&)> arrange;
  Log expected;  // every event, from finishBuild on
};
void PrintTo(const ActivationCase& c, std::ostream* os) { *os << c.name; }

struct ActivationEvents : ::testing::TestWithParam<ActivationCase> {};

TEST_P(ActivationEvents, PairUp) {
  Scene scene;
  ManualFrameClock clock{1.0 / 60};
  NoInput noInput;
  FrameLoop loop{scene, clock, noInput};
  loop.setUseOverlay(false);
  Log log;
  const std::function<void()> then = GetParam().arrange(scene, log);
  scene.finishBuild();
  loop.runFrame();
  if (then) then();
  loop.runFrame();
  EXPECT_EQ(log, GetParam().expected);
}

Probe& probe(Scene& s, Log& log, const std::string& id, GameObject* parent = nullptr) {
  return s.create(id, parent).add<Probe>(&log, id);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActivationEvents,
    ::testing::Values(
        // A panel that hides and shows itself while it sets up.
        ActivationCase{"HidesAndShowsItselfInOnCreated",
                       [](Scene& s, Log& log) -> std::function<void()> {
                         probe(s, log, "a").inCreated = [](Probe& p) {
                           p.gameObject().setActive(false);
                           p.gameObject().setActive(true);
                         };
                         return {};
                       },
                       {"a:created", "a:activated"}},
        // A prompt that hides its own panel until it is needed, then is shown and hidden.
        ActivationCase{"HidesItselfInOnCreatedThenShownAndHidden",
                       [](Scene& s, Log& log) -> std::function<void()> {
                         Probe& a = probe(s, log, "a");
                         a.inCreated = [](Probe& p) { p.gameObject().setActive(false); };
                         return [p = &a] {
                           p->gameObject().setActive(true);
                           p->gameObject().setActive(false);
                         };
                       },
                       {"a:created", "a:activated", "a:deactivated"}},
        // The second behaviour of an object its first one hid is created only once shown.
        ActivationCase{"SecondBehaviourOfAnObjectHiddenByTheFirst",
                       [](Scene& s, Log& log) -> std::function<void()> {
                         GameObject& o = s.create("o");
                         o.add<Probe>(&log, "a").inCreated = [](Probe& p) { p.gameObject().setActive(false); };
                         o.add<Probe>(&log, "b");
                         return [p = &o] { p->setActive(true); };
                       },
                       {"a:created", "a:activated", "b:created", "b:activated"}},
        // A child under a parent hidden by the parent's onCreated is not created either.
        ActivationCase{"ChildOfAParentHiddenInItsOnCreated",
                       [](Scene& s, Log& log) -> std::function<void()> {
                         Probe& parent = probe(s, log, "parent");
                         probe(s, log, "child", &parent.gameObject());
                         parent.inCreated = [](Probe& p) { p.gameObject().setActive(false); };
                         return [p = &parent] { p->gameObject().setActive(true); };
                       },
                       {"parent:created", "parent:activated", "child:created", "child:activated"}},
        // A behaviour that refuses to be hidden: the children follow where it ends up.
        ActivationCase{"ShowsItselfAgainInOnDeactivated",
                       [](Scene& s, Log& log) -> std::function<void()> {
                         Probe& parent = probe(s, log, "parent");
                         probe(s, log, "child", &parent.gameObject());
                         parent.inDeactivated = [](Probe& p) { p.gameObject().setActive(true); };
                         return [p = &parent, scene = &s] {
                           p->gameObject().setActive(false);
                           EXPECT_TRUE(scene->findByName("child")->activeInHierarchy());
                         };
                       },
                       {"parent:created", "parent:activated", "child:created", "child:activated",
                        "parent:deactivated", "parent:activated"}},
        // Hidden again inside its onActivated: the events still alternate.
        ActivationCase{"HidesItselfInOnActivated",
                       [](Scene& s, Log& log) -> std::function<void()> {
                         Probe& a = probe(s, log, "a");
                         a.gameObject().setActive(false);
                         a.inActivated = [](Probe& p) { p.gameObject().setActive(false); };
                         return [p = &a] { p->gameObject().setActive(true); };
                       },
                       {"a:created", "a:activated", "a:deactivated"}},
        // A behaviour added while its object is inactive waits to be shown.
        ActivationCase{"AddedWhileInactive",
                       [](Scene& s, Log& log) -> std::function<void()> {
                         GameObject& o = s.create("o");
                         o.setActive(false);
                         return [p = &o, l = &log] {
                           p->add<Probe>(l, "late");
                           p->setActive(true);
                           p->setActive(true);
                         };
                       },
                       {"late:created", "late:activated"}}),
    [](const ::testing::TestParamInfo<ActivationCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tg
