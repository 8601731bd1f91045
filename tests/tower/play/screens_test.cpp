// The tower game's screens on the real scene: setup bounds, the tutorial, the finish screen
// and its coins, the rewarded doubling, the design shop, the way back and the sound switches.
#include "platform/ads/mediation_ad_sdk.h"
#include "platform/audio/audio_log.h"
#include "platform/audio/audio_source.h"
#include "tests/support/scripted_ad_sdks.h"
#include "tests/tower/play/tower_play_fixture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_rasterizer.h"
#include "platform/ui/ui_elements.h"
#include "tower/game_config.h"

namespace tg {
namespace {

using Screens = TowerPlay;

std::string text(Scene& scene, const char* name) {
  GameObject* o = scene.findByName(name);
  return o && o->get<Label>() ? o->get<Label>()->text() : std::string("<none>");
}

TEST_F(Screens, TheSetupScreenOpensWithTheDefaultsAndDesignOne) {
  open();
  EXPECT_TRUE(shown("panelConfig"));
  EXPECT_FALSE(shown("panelJuego"));
  EXPECT_EQ(text(scene(), "Floors value"), "12");
  EXPECT_EQ(text(scene(), "Players value"), "1");
  EXPECT_EQ(text(scene(), "Design number"), "1");
  EXPECT_TRUE(shown("playAlonePanel"));
  EXPECT_FALSE(shown("Locked")) << "design 1 is owned from the first start";
  // Three blocks to a floor: the default 12 floors make 36.
  EXPECT_EQ(gc()->allBlocks.size(), 36u);
}

// One control and the bound it must not pass. The step is a pointer to a member taking a signed
// change, so one test body serves both floors and players.
struct BoundCase {
  const char* name;
  void (interfaceController::*step)(int32_t);
  // Counted from the defaults of 12 floors and 1 player: -2 gives 10 floors, 14 gives 26, and 0
  // leaves the single player, already at the lower bound.
  int toBound;         // the step that brings the value to its bound
  const char* button;  // the control that would step past it
  const char* label;
  const char* value;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the bytes of the struct.
void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class SetupBounds : public TowerPlay, public ::testing::WithParamInterface<BoundCase> {};

// Steps past the bounds are refused with the denied sound; steps within them click.
TEST_P(SetupBounds, StepsStopAtTheBoundWithTheDeniedSound) {
  const BoundCase& c = GetParam();
  open();
  (ui()->*c.step)(c.toBound);
  // The direct step may change the floor count and so rebuild the tower. These frames let that
  // pass before the tower is noted, so that it is not taken for the work of the press below.
  frames(2);
  // Drops any sound the step above made, so the counts below belong to the press alone.
  AudioLog::instance().clear();
  const size_t towerBefore = gc()->allBlocks.size();
  // The count alone could not show a rebuild, since a new tower of the same height has as many
  // blocks. A reference to one block can, because it would be gone afterwards.
  const ObjectRef firstBlock = gc()->allBlocks.front();
  tap(c.button);
  EXPECT_EQ(text(scene(), c.label), c.value);
  EXPECT_EQ(AudioLog::instance().count("denied"), 1u);
  EXPECT_EQ(AudioLog::instance().count("click"), 0u);
  frames(1);
  EXPECT_EQ(gc()->allBlocks.size(), towerBefore);
  EXPECT_FALSE(firstBlock.gone()) << "a press that changes nothing does not rebuild the tower";
}

// The last argument turns each case's name into the end of the test's name, so the names must be
// unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Setup, SetupBounds,
                         ::testing::Values(BoundCase{"FloorsAtTen", &interfaceController::setFloors, -2, "Floors minus", "Floors value", "10"},
                                           BoundCase{"FloorsAtTwentySix", &interfaceController::setFloors, 14, "Floors plus", "Floors value", "26"},
                                           BoundCase{"PlayersAtOne", &interfaceController::setPlayer, 0, "Players minus", "Players value", "1"},
                                           BoundCase{"PlayersAtSix", &interfaceController::setPlayer, 5, "Players plus", "Players value", "6"}),
                         [](const ::testing::TestParamInfo<BoundCase>& p) { return std::string(p.param.name); });

TEST_F(Screens, MorePlayersHideAndClearPlayingAlone) {
  open();
  tap("Play alone");
  EXPECT_TRUE(MatchSetup::Config.playAlone);
  tap("Players plus");
  EXPECT_FALSE(shown("playAlonePanel"));
  EXPECT_FALSE(MatchSetup::Config.playAlone);
  // Going back to one player brings the panel back but not the earlier choice: it was cleared when
  // the second player joined, and has to be made again.
  tap("Players minus");
  EXPECT_TRUE(shown("playAlonePanel"));
  EXPECT_FALSE(MatchSetup::Config.playAlone);
  EXPECT_FALSE(scene().findByName("Play alone")->get<Toggle>()->isOn()) << "the toggle shows what the match will use";
}

// The setup screen says who will play each seat, and the game screen whose turn it is.
TEST_F(Screens, TheSeatsAreNamedOnSetupAndTheTurnInTheMatch) {
  open();
  EXPECT_EQ(text(scene(), "Seats"), "You \u00b7 Computer");
  tap("Play alone");
  EXPECT_EQ(text(scene(), "Seats"), "You");
  // Play alone is switched off again, which gives seat 2 back to the computer before players are
  // added.
  tap("Play alone");
  tap("Players plus");
  EXPECT_EQ(text(scene(), "Seats"), "You \u00b7 Computer") << "two players: seat 2 is the computer's";
  // With two people in the match "You" would be ambiguous, so they are named by seat. The computer
  // keeps seat 2, which is why the numbers go from 1 to 3.
  tap("Players plus");
  EXPECT_EQ(text(scene(), "Seats"), "Player 1 \u00b7 Computer \u00b7 Player 3");
  tap("Start");
  frames(2);
  EXPECT_EQ(text(scene(), "Player"), "Player 1's turn");
  // Ends the first seat's turn directly, without pulling a block, so the turn passes to seat 2.
  gc()->TurnFinished(false);
  frames(2);
  EXPECT_EQ(text(scene(), "Player"), "Computer's turn");
}

TEST_F(Screens, ChangingFloorsRebuildsTheTowerAtOnce) {
  open();
  tap("Floors plus");
  frames(1);
  // One floor more than the default 12: 13 floors of three blocks.
  EXPECT_EQ(gc()->allBlocks.size(), 39u);
  EXPECT_EQ(MatchSetup::Config.initFloors, 13);
}

TEST_F(Screens, TheTutorialOpensOnlyForTheFirstMatch) {
  open(1080, 1920, /*tutorialDone=*/false);
  tap("Start");
  EXPECT_TRUE(shown("panelTutorial"));
  // Time stands still while the tutorial is open. Closing it sets the match's own scale of 3.5.
  EXPECT_DOUBLE_EQ(scene().time().timeScale, 0);
  EXPECT_EQ(platform_.store().getInt(keys::kTutorialDone), 0) << "written when closed, not when shown";
  tap("Got it");
  EXPECT_FALSE(shown("panelTutorial"));
  EXPECT_DOUBLE_EQ(scene().time().timeScale, 3.5);
  EXPECT_EQ(platform_.store().getInt(keys::kTutorialDone), 1);
  // Ends the first match directly to reach the finish screen. The next match finds the tutorial
  // marked as done, so it starts running at once.
  gc()->GameOver();
  frames(2);
  tap("Play again");
  EXPECT_FALSE(shown("panelTutorial"));
  EXPECT_DOUBLE_EQ(scene().time().timeScale, 3.5);
}

TEST_F(Screens, TheFinishScreenShowsTheResultAndCountsTheFloorCoins) {
  open();
  startMatch();
  gameController* g = gc();
  // Only floors above the starting height count as built, so 12 + 3 reached is reported as 3. At 8
  // coins a floor that makes 24, and 7 blocks at 2 coins make 14.
  g->floorsReached = MatchSetup::Config.initFloors + 3;
  g->blocksDiscard = 7;
  platform_.store().setInt(keys::kCoins, 14);  // the turns' coins, paid during play
  AudioLog::instance().clear();
  g->unstableAdvice->setActive(true);  // the tower was wobbling when it fell
  g->GameOver();
  frames(1);
  EXPECT_FALSE(g->unstableAdvice->activeSelf()) << "the advice goes with the match";
  EXPECT_TRUE(shown("panelFinish"));
  EXPECT_FALSE(shown("panelJuego"));
  EXPECT_EQ(text(scene(), "Finish blocks"), "You moved 7 blocks = 14");
  EXPECT_EQ(text(scene(), "Finish floors"), "You built 3 floors = 24");
  // The whole match's earnings, 14 + 24. The block coins are already in the balance, so the count
  // below adds only the 24.
  EXPECT_EQ(ui()->coinsOnHold(), 38);
  EXPECT_TRUE(shown("Double coins"));
  EXPECT_TRUE(shown("Double video"));
  // 1 game second before the count, then 0.8 a floor: 3.4 game seconds, under a real second.
  seconds(1.2);
  EXPECT_EQ(coins(), 14 + 24);
  // One sound for each floor counted, not for each coin.
  EXPECT_EQ(AudioLog::instance().count("coinCount"), 3u);
  EXPECT_EQ(text(scene(), "Finish coins"), "38");
}

TEST_F(Screens, ADoubledRewardIsPaidOnce) {
  auto network = std::make_shared<ScriptedMediationAdSdk>();
  network->rewardedAvailable = true;
  // Installed before the scene opens and the ads are initialised, so both find the scripted
  // network.
  setMediationAdSdk(network);
  open();
  MediationAds::InitializeAds();
  startMatch();
  gameController* g = gc();
  // With ads on, a reward has to wait for the video's outcome; with them off, RequestRewarded pays
  // at once.
  g->useAds = true;
  g->floorsReached = MatchSetup::Config.initFloors + 2;
  g->blocksDiscard = 5;
  g->GameOver();
  seconds(1.5);  // the floor count is done
  // Noted after the floor coins are paid, so any later difference comes from the doubling alone.
  const int before = coins();
  tap("Double coins");
  EXPECT_EQ(network->rewardedShows, 1);
  EXPECT_FALSE(scene().findByName("Double coins")->get<Button>()->interactable());
  ui()->RequestRewarded(0);  // a second request while one is waiting
  EXPECT_EQ(network->rewardedShows, 1);
  // The video is watched to the end: the ad service writes the outcome.
  platform_.store().setInt(keys::kRewardStatus, 1);
  // Gives the game time to notice the stored outcome and pay for it.
  seconds(1);
  // The doubling pays the match's earnings once more: 2 floors at 8 and 5 blocks at 2, 26 in all.
  EXPECT_EQ(coins(), before + 2 * 8 + 5 * 2);
  EXPECT_FALSE(shown("Double coins"));
  EXPECT_FALSE(shown("Double video"));
  // With ads off this request would be paid on the spot, so an unchanged balance shows that the
  // match's doubling is remembered apart from the button, which is already hidden.
  g->useAds = false;
  ui()->RequestRewarded(0);  // even called again, the match's coins were doubled already
  seconds(1);
  EXPECT_EQ(coins(), before + 26);
  // The network is installed through a free function and not held by the fixture, so it is taken
  // out by hand. The test of free coins without a video counts on there being none.
  setMediationAdSdk(nullptr);
}

// A balance near the top of the 32-bit range stops there: through the floor count, the
// doubling and the fixed reward, none wraps it round to a negative balance.
TEST_F(Screens, ABalanceNearTheTopStopsThereThroughTheCountAndTheRewards) {
  constexpr int32_t kTop = 2147483647;
  open();
  startMatch();
  gameController* g = gc();
  g->floorsReached = MatchSetup::Config.initFloors + 3;
  g->blocksDiscard = 4;
  // Room for two whole floors and one coin: the balance goes to kTop - 9, then kTop - 1, and the
  // third 8 would pass the top by 7.
  platform_.store().setInt(keys::kCoins, kTop - 17);
  AudioLog::instance().clear();
  g->GameOver();
  seconds(1.2);  // the count of three floors, 8 coins each
  EXPECT_EQ(AudioLog::instance().count("coinCount"), 3u);
  EXPECT_EQ(coins(), kTop) << "the third floor's coins stop at the top";
  EXPECT_EQ(text(scene(), "Finish coins"), std::to_string(kTop));
  // The match earned 3 * 8 + 4 * 2 = 32 coins, none of which fit. The balance cannot show that the
  // request was handled, so the hidden button is checked instead.
  ui()->RequestRewarded(0);  // doubled at once: no ads in this run
  frames(2);
  EXPECT_FALSE(shown("Double coins")) << "the doubling was paid";
  EXPECT_EQ(coins(), kTop);
  ui()->RequestRewarded(1);  // the fixed reward
  frames(2);
  EXPECT_EQ(coins(), kTop);
}

TEST_F(Screens, ADesignIsBoughtWithExactlyFiveHundredCoins) {
  open();
  tap("Design next");
  EXPECT_EQ(text(scene(), "Design number"), "2");
  EXPECT_TRUE(shown("Locked"));
  EXPECT_TRUE(shown("panelBuyDesign"));
  // A locked design can be looked at but not played with, so Start stays disabled until it is
  // bought.
  EXPECT_FALSE(scene().findByName("Start")->get<Button>()->interactable());
  platform_.store().setInt(keys::kCoins, 499);
  tap("panelBuyDesign");
  EXPECT_EQ(coins(), 499) << "too few coins: nothing";
  platform_.store().setInt(keys::kCoins, 500);
  AudioLog::instance().clear();
  tap("panelBuyDesign");
  EXPECT_EQ(coins(), 0);
  // The screen numbers designs from 1 but the store and the material lists count from 0, so design
  // 2 is SKIN1 here and index 1 below.
  EXPECT_EQ(platform_.store().getInt("SKIN1"), 1);
  EXPECT_EQ(AudioLog::instance().count("buy"), 1u);
  EXPECT_FALSE(shown("Locked"));
  EXPECT_FALSE(shown("panelBuyDesign"));
  EXPECT_TRUE(scene().findByName("Start")->get<Button>()->interactable());
  // The tower wears the new design.
  GameObject* block = gc()->allBlocks.front().get();
  EXPECT_EQ(block->findChild("F1_1")->get<MeshRenderer>()->sharedMaterial(), ui()->blocksMatF1[1]);
}

TEST_F(Screens, ATenDigitCoinBalanceStaysInsideEveryCoinBox) {
  if (!textFontsAvailable()) GTEST_SKIP() << "DejaVu fonts are not installed";
  // The largest 32-bit balance, ten digits long, stored before opening so that the labels show it
  // from the start.
  platform_.store().setInt(keys::kCoins, 2147483647);
  open(720, 1280);
  const Vec2 screen = scene().screenSize();
  for (Label* label : {ui()->userCoins.get(), ui()->coinsLbl.get(), ui()->userCoins2.get()}) {
    ASSERT_NE(label, nullptr);
    SCOPED_TRACE(label->gameObject().name());
    EXPECT_EQ(label->text(), "2147483647");
    const ScreenRect box = label->gameObject().get<RectTransform>()->screenRect(screen);
    // Measures the text as it is really drawn, which is why the test needs the fonts.
    const Picture drawn = rasterizeLabel(*label, screen);
    ASSERT_NE(drawn, nullptr);
    // The box's size is cut down to whole pixels, so one pixel is allowed for the lost fraction.
    EXPECT_LE(drawn->width, int(box.size().x) + 1);
    EXPECT_LE(drawn->height, int(box.size().y) + 1) << "on one line, not wrapped out of its box";
  }
}

// The offer looks disabled while the coins are short; a press on it then is refused aloud
// and says how many coins are missing; a purchase sounds and shows the new balance.
TEST_F(Screens, TheShopSaysWhatIsMissingAndWhatIsLeft) {
  open();
  platform_.store().setInt(keys::kCoins, 120);
  tap("Design next");
  Button* offer = scene().findByName("panelBuyDesign")->get<Button>();
  EXPECT_FALSE(offer->interactable()) << "looks disabled below 500 coins";
  AudioLog::instance().clear();
  tap("panelBuyDesign");
  EXPECT_EQ(coins(), 120);
  EXPECT_EQ(AudioLog::instance().count("denied"), 1u);
  EXPECT_EQ(text(scene(), "Setup message"), "380 more coins needed");
  // The text alone could be set on a label that is fully transparent, so its opacity is checked as
  // well.
  EXPECT_GT(scene().findByName("Setup message")->get<Label>()->color().a, 0.5f);
  platform_.store().setInt(keys::kCoins, 520);
  // The offer follows the stored balance only as frames run, so the new coins need a moment to
  // enable it.
  frames(2);
  EXPECT_TRUE(offer->interactable());
  AudioLog::instance().clear();
  tap("panelBuyDesign");
  EXPECT_EQ(coins(), 20);
  EXPECT_EQ(AudioLog::instance().count("buy"), 1u);
  EXPECT_EQ(text(scene(), "Setup message"), "Design 2 is yours: 20 coins left");
}

TEST_F(Screens, TheSetupScreenHasTheSoundSwitchesToo) {
  platform_.store().setInt(keys::kSoundMusic, 0);
  open();
  Image* setupMusic = ui()->MusicImage2.get();
  ASSERT_TRUE(setupMusic);
  // A switch that is off shows its icon at a quarter opacity, one that is on at full opacity.
  EXPECT_FLOAT_EQ(setupMusic->color().a, 0.25f);
  tap("Setup music");
  EXPECT_EQ(platform_.store().getInt(keys::kSoundMusic), 1);
  EXPECT_FALSE(ui()->Music_Source->mute());
  EXPECT_FLOAT_EQ(setupMusic->color().a, 1.0f);
  // Both screens' icons stand for one stored setting, so a press on either must update the other.
  EXPECT_FLOAT_EQ(ui()->MusicImage->color().a, 1.0f) << "the options screen shows the same";
  tap("Setup sound effects");
  EXPECT_EQ(platform_.store().getInt(keys::kSoundEffects), 0);
  EXPECT_TRUE(ui()->SFX_Source->mute());
  EXPECT_FLOAT_EQ(ui()->SFXImage->color().a, 0.25f);
}

TEST_F(Screens, EscapeInAMatchPausesAndOnlyQuitToSetupLeavesIt) {
  open();
  startMatch();
  pressKey(Key::Escape);
  EXPECT_TRUE(shown("panelOptions")) << "Esc pauses the match";
  EXPECT_DOUBLE_EQ(scene().time().timeScale, 0);
  EXPECT_EQ(gc()->gameStatus, GameStatus::Playing) << "nothing of the match is thrown away";
  pressKey(Key::Escape);
  EXPECT_TRUE(shown("panelJuego")) << "Esc again resumes";
  EXPECT_DOUBLE_EQ(scene().time().timeScale, 3.5);
  pressKey(Key::Escape);
  tap("Resume");
  EXPECT_TRUE(shown("panelJuego")) << "the play button resumes too";
  pressKey(Key::Escape);
  tap("Quit to setup");
  EXPECT_TRUE(shown("panelConfig"));
  EXPECT_NE(gc()->gameStatus, GameStatus::Playing) << "the match left half-way has ended";
  // Quitting to setup stays within this scene; no other one is asked for.
  EXPECT_TRUE(scene().requestedLoad().empty());
  // What Escape does depends on the screen: it pauses a match, resumes from the options, and from
  // setup asks for the launcher.
  pressKey(Key::Escape);
  EXPECT_EQ(scene().requestedLoad(), "launcher");
}

TEST_F(Screens, EscapeOnTheFinishScreenGoesToSetup) {
  open();
  startMatch();
  gc()->GameOver();
  frames(2);
  ASSERT_TRUE(shown("panelFinish"));
  pressKey(Key::Escape);
  EXPECT_TRUE(shown("panelConfig"));
}

TEST_F(Screens, OptionsPauseAndResumeWithoutTheBanner) {
  open();
  startMatch();
  tap("Options");
  // The button leads to the same pause as Escape, and Escape closes it again whichever way it was
  // opened.
  EXPECT_TRUE(shown("panelOptions"));
  EXPECT_DOUBLE_EQ(scene().time().timeScale, 0);
  pressKey(Key::Escape);
  EXPECT_TRUE(shown("panelJuego"));
  EXPECT_DOUBLE_EQ(scene().time().timeScale, 3.5);
}

TEST_F(Screens, TheSoundSwitchesHoldFromTheStart) {
  // Both switches are stored before the scene opens, because the test is about what the game reads
  // at its start, with no press to correct it.
  platform_.store().setInt(keys::kSoundEffects, 1);
  platform_.store().setInt(keys::kSoundMusic, 0);
  open();
  EXPECT_FALSE(ui()->SFX_Source->mute());
  EXPECT_TRUE(ui()->Music_Source->mute()) << "music switched off stays off from the first song";
  EXPECT_FLOAT_EQ(ui()->MusicImage->color().a, 0.25f);
  startMatch();
  tap("Options");
  tap("Music");
  EXPECT_FALSE(ui()->Music_Source->mute());
  EXPECT_EQ(platform_.store().getInt(keys::kSoundMusic), 1);
  EXPECT_FLOAT_EQ(ui()->MusicImage->color().a, 1.0f);
}

}  // namespace
}  // namespace tg

namespace tg {
namespace {

TEST_F(Screens, AFreeCoinsPressWithoutAVideoSaysSoAndGivesTheButtonBack) {
  open();
  gc()->useAds = true;  // no network is installed: no video can be shown
  const int before = coins();
  tap("Free coins");
  // Long enough for the failed request to come back, clear the wait and show its message.
  seconds(1.5);
  EXPECT_EQ(coins(), before);
  // The button must not stay disabled after a failure, or the player could not ask again.
  EXPECT_TRUE(scene().findByName("Free coins")->get<Button>()->interactable());
  // In the setup card, where the press was, not in the middle of the screen.
  GameObject* shown = scene().findByName("Setup message");
  EXPECT_EQ(shown->transform().parent(), scene().findByName("Setup card"));
  Label* message = shown->get<Label>();
  EXPECT_GT(message->color().a, 0.5f);
  EXPECT_EQ(message->text(), "No reward: the video was skipped");
}

TEST_F(Screens, FreeCoinsWithoutAdsArePaidAtOnce) {
  open();
  const int before = coins();
  tap("Free coins");
  frames(2);
  // The fixed reward of 75 coins, paid without a video because ads are off here, unlike in the
  // test above.
  EXPECT_EQ(coins(), before + 75);
}

}  // namespace
}  // namespace tg
