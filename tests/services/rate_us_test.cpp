// The rating panel as the games place it, in a running headless scene: when its check at
// creation shows it, what each star does, and that hiding itself in its own start-up leaves
// the activation events of everything on and under it in order.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include "platform/core/frame_clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/scene.h"
#include "platform/core/scripted_input.h"
#include "services/preference_keys.h"
#include "services/rate_us.h"
#include "scenes/ui/rating_panel.h"
#include "tests/support/test_platform.h"
#include "platform/sys/date_text.h"
#include "platform/ui/rect_transform.h"

namespace tg {
namespace {

using std::chrono::duration;
using std::chrono::duration_cast;
using std::chrono::system_clock;

// Counts the handlers the platform calls on its object.
class EventProbe : public BehaviourOf<EventProbe> {
 public:
  // All three stay 0 while the object has never been active, which lets a test tell "never
  // started" from "started and then hidden".
  int created = 0, activated = 0, deactivated = 0;
  void onCreated() override { ++created; }
  void onActivated() override { ++activated; }
  void onDeactivated() override { ++deactivated; }
};

// Holds a platform, a scene and a frame loop around one rating panel. The panel decides whether to
// show while it starts up, so a test must store the install date, rating and network state before
// it calls open(); later changes have no effect on that decision.
class RatingPanel : public ::testing::Test {
 protected:
  RatingPanel() { loop.setUseOverlay(false); }

  // Takes fractions of an hour: 23.9 becomes 86,040 seconds, six minutes short of a day. The cast
  // to the clock's own tick type is needed because subtracting a floating-point duration would
  // give a time point of another type.
  void installedHoursAgo(double hours) {
    const auto ago = duration_cast<system_clock::duration>(duration<double, std::ratio<3600>>(hours));
    platform.store().setString(keys::kInstallDate, formatDateText(platform.clock().now() - ago));
  }
  // Builds the panel over a plain screen and runs the first frame.
  void open(RatingPanelSettings settings = {}) {
    GameObject& screen = scene.create("Screen");
    screen.add<RectTransform>().stretch();
    panel = &buildRatingPanel(scene, nullptr, settings);
    // The probes go on before finishBuild, so they are in place when the start-up handlers run and
    // miss no activation.
    panelProbe = &panel->add<EventProbe>();
    cardProbe = &panel->findChild("Card")->add<EventProbe>();
    scene.finishBuild();
    loop.runFrame();
  }
  bool shown() const { return panel->activeInHierarchy(); }
  // Taps the centre of the named control, 0.05 seconds or three frames ahead of the scene's time,
  // then runs 12 frames (0.2 seconds) so that the tap is delivered and handled. A failed ASSERT
  // here leaves only this helper, not the calling test.
  void tap(const std::string& control) {
    GameObject* o = scene.findByName(control);
    ASSERT_TRUE(o) << control;
    const ScreenRect r = o->get<RectTransform>()->screenRect(scene.screenSize());
    script.tap(scene.time().realSeconds + 0.05, (r.min + r.max) * 0.5f);
    loop.runFrames(12);
  }

  // Members are built in this order and destroyed in reverse, so the platform exists before the
  // scene and outlives it. The loop is constructed from the scene, clock and script and must stay
  // below them.
  ScopedTestPlatform platform;
  Scene scene;
  ManualFrameClock clock{1.0 / 60};
  ScriptedInput script;
  FrameLoop loop{scene, clock, script};
  GameObject* panel = nullptr;
  EventProbe* panelProbe = nullptr;
  EventProbe* cardProbe = nullptr;
};

// ---- the check at creation ----

struct Check {
  const char* name;
  std::optional<double> installedHoursAgo;  // none: a first start, no "INSTALLDATE" yet
  // Empty when no rating is stored. Any stored score keeps the panel hidden, whether low or high.
  std::optional<int32_t> rateScore;
  bool network;
  bool shows;
};
void PrintTo(const Check& c, std::ostream* os) { *os << c.name; }

class RatingCheck : public RatingPanel, public ::testing::WithParamInterface<Check> {};

TEST_P(RatingCheck, ShowsOnlyWhenUnansweredOldEnoughAndOnline) {
  const Check& c = GetParam();
  // With no age given the key stays missing, which is what makes the panel treat this as a first
  // start and record the present time itself.
  if (c.installedHoursAgo) installedHoursAgo(*c.installedHoursAgo);
  if (c.rateScore) platform.store().setInt(keys::kRateScore, *c.rateScore);
  platform.reachability().set(c.network ? NetworkReachability::ReachableViaLocalAreaNetwork
                                        : NetworkReachability::NotReachable);
  open();
  EXPECT_EQ(shown(), c.shows);
  const auto installed = parseDateText(platform.store().getString(keys::kInstallDate));
  ASSERT_TRUE(installed) << "the first start is recorded when it was missing";
  if (!c.installedHoursAgo) {
    EXPECT_EQ(*installed, platform.clock().now());
  }
  // The check runs once: hours passing and the network coming back change nothing now.
  platform.clock().advance(std::chrono::hours(48));
  platform.reachability().set(NetworkReachability::ReachableViaLocalAreaNetwork);
  loop.runFrames(5);
  EXPECT_EQ(shown(), c.shows);
  // Showing the panel must not open the store page by itself; that takes a tap on a high enough
  // star.
  EXPECT_EQ(platform.links().openedLinks().size(), 0u);
}

// The age limit of 24 hours is inclusive: 23.9 stays hidden and 24.0 shows. The last three rows
// are 48 hours old, so age cannot be the reason they stay hidden; only the stored rating or the
// missing network can.
INSTANTIATE_TEST_SUITE_P(
    Conditions, RatingCheck,
    ::testing::Values(Check{"FirstStart", std::nullopt, std::nullopt, true, false},
                      Check{"Hours23point9", 23.9, std::nullopt, true, false},
                      Check{"Hours24", 24.0, std::nullopt, true, true},
                      Check{"AWeekOld", 24.0 * 7, std::nullopt, true, true},
                      Check{"RatedLowBefore", 48.0, 1, true, false},
                      Check{"RatedHighBefore", 48.0, 5, true, false},
                      Check{"NoNetwork", 48.0, std::nullopt, false, false}),
    [](const ::testing::TestParamInfo<Check>& p) { return std::string(p.param.name); });

TEST_F(RatingPanel, AnUnreadableInstallDateStopsTheCheckAndIsKept) {
  for (const char* text : {"the day before yesterday", ""}) {
    SCOPED_TRACE(text);
    // Each text gets its own platform and scene inside the loop, so nothing stored for one text
    // reaches the next. The scene is declared later and is therefore destroyed first.
    ScopedTestPlatform fresh;
    fresh.store().setString(keys::kInstallDate, text);
    Scene s;
    GameObject& p = buildRatingPanel(s);
    s.finishBuild();
    EXPECT_FALSE(p.activeInHierarchy());
    EXPECT_EQ(fresh.store().getString(keys::kInstallDate), text) << "an existing key is never rewritten";
  }
}

TEST_F(RatingPanel, TheHourThresholdIsTheScenes) {
  // 2.5 hours is over the 2 set here but far below the 24 used by default, so the panel shows only
  // if the setting is honoured.
  installedHoursAgo(2.5);
  RatingPanelSettings settings;
  settings.hoursWaitingForRate = 2;
  open(settings);
  EXPECT_TRUE(shown());
}

// ---- the answers ----

struct Answer {
  // One tap on the panel: the control's object name, the rating it should store, and whether it
  // should open the store link.
  const char* name;
  const char* control;
  std::optional<int32_t> stored;  // none: no answer
  bool opensStore;
};
void PrintTo(const Answer& a, std::ostream* os) { *os << a.name; }

class RatingAnswer : public RatingPanel, public ::testing::WithParamInterface<Answer> {};

TEST_P(RatingAnswer, StoresTheRatingHidesAndOpensTheStoreFromTheThreshold) {
  const Answer& a = GetParam();
  // Past the 24-hour limit, so the panel is up and can be tapped.
  installedHoursAgo(30);
  RatingPanelSettings settings;
  // The space is deliberate: it must come out as %20 in the link, which shows that the name is
  // encoded and not pasted in as it is.
  settings.packageName = "org.example.some game";
  open(settings);
  ASSERT_TRUE(shown());
  tap(a.control);
  EXPECT_FALSE(shown());
  if (a.stored) {
    EXPECT_EQ(platform.store().getInt(keys::kRateScore), *a.stored);
  } else {
    EXPECT_FALSE(platform.store().hasKey(keys::kRateScore)) << "dismissing is no answer";
  }
  const auto links = platform.links().openedLinks();
  if (a.opensStore) {
    EXPECT_EQ(links, (std::vector<std::string>{"https://store.example/apps/details?id=org.example.some%20game"}));
  } else {
    EXPECT_TRUE(links.empty());
  }
}

// Three and four stars sit on either side of the threshold: both are stored, but only four and up
// open the store. "NotNow" hides the panel without storing a rating.
INSTANTIATE_TEST_SUITE_P(Controls, RatingAnswer,
                         ::testing::Values(Answer{"OneStar", "Star1", 1, false}, Answer{"ThreeStars", "Star3", 3, false},
                                           Answer{"FourStars", "Star4", 4, true},
                                           Answer{"FiveStars", "Star5", 5, true},
                                           Answer{"NotNow", "NotNow", std::nullopt, false}),
                         [](const ::testing::TestParamInfo<Answer>& p) { return std::string(p.param.name); });

TEST_F(RatingPanel, AnAnswerIsFinalAndAnEmptyPackageStillMakesTheLink) {
  installedHoursAgo(30);
  RatingPanelSettings settings;
  settings.packageName = "";
  open(settings);
  tap("Star5");
  EXPECT_EQ(platform.links().openedLinks(), (std::vector<std::string>{"https://store.example/apps/details?id="}));
  // The next scene with a panel does not show it again.
  Scene next;
  // The second scene uses the same platform, so it sees an install date that is still old enough
  // and the stored 5; the rating alone keeps this panel hidden.
  GameObject& again = buildRatingPanel(next);
  next.finishBuild();
  EXPECT_FALSE(again.activeInHierarchy());
}

// ---- hiding itself in its own start-up ----

TEST_F(RatingPanel, HiddenAtStartUpNothingOnItRunsOrIsDeactivated) {
  open();  // a first start: stays hidden
  ASSERT_FALSE(shown());
  for (EventProbe* p : {panelProbe, cardProbe}) {
    // The panel hides itself early enough in its start-up that the other components on it and on
    // its card are never started at all.
    EXPECT_EQ(p->created, 0) << "never active, never created";
    EXPECT_EQ(p->activated, 0);
    EXPECT_EQ(p->deactivated, 0);
  }
}

TEST_F(RatingPanel, ShownAtStartUpEverythingOnItIsActivatedOnce) {
  installedHoursAgo(30);
  open();
  ASSERT_TRUE(shown());
  for (EventProbe* p : {panelProbe, cardProbe}) {
    EXPECT_EQ(p->created, 1);
    EXPECT_EQ(p->activated, 1) << "hidden and shown again within its start-up: one activation";
    EXPECT_EQ(p->deactivated, 0);
  }
  // Two stars is below the store threshold, so this tap just stores the rating and hides the
  // panel. The card below it is deactivated along with it, once each, matching the single
  // activation.
  tap("Star2");
  for (EventProbe* p : {panelProbe, cardProbe}) {
    EXPECT_EQ(p->activated, 1);
    EXPECT_EQ(p->deactivated, 1);
  }
}

}  // namespace
}  // namespace tg
