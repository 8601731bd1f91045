#pragma once
// The path game's controlling behaviour, one per path scene (tag "mapGenerator"): it makes
// each level by a random walk (the generator), runs the level flow from set-up to completion
// and retry, fits the camera over the grid, and keeps the skins shop and the rewarded
// bonuses. Its operations are split over files by behaviour: map_generator_walk.cpp,
// map_generator_level_flow.cpp, map_generator_camera_fit.cpp, map_generator_skins.cpp and
// map_generator_rewards.cpp.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object_handle.h"
#include "path/path_grid.h"
#include "path/pos.h"
#include "platform/render/material.h"
#include "platform/sys/random.h"

namespace tg {

class controls;

class mapGenerator : public BehaviourOf<mapGenerator> {
 public:
  // --- values the scene sets ---
  int32_t breakPathChance = 10;  // percent, per walk step, of dropping a wall ahead
  int32_t minimalSizeMap = 35;   // least share of path cells, percent of all cells
  float camSpeed = 5;            // camera climb, world units per second of game time
  ObjectRef block;               // templates: wall, colour tile, floor tile, ball, marker cube
  ObjectRef colorFloor;
  ObjectRef emptyFloor;
  ObjectRef playerObj;
  ObjectRef transpHelperCube;
  std::vector<Color> colors;     // level colours; an empty list uses kDefaultLevelColor
  ObjectRef backImg;             // background tinted with the level colour
  ObjectRef panelCompleted;
  ObjectRef panelCompletedText;  // labels
  ObjectRef pointsEarned;
  bool Simulation = false;       // preview mode: the walk is shown step by step
  float SimulationDelay = 0.05f; // game seconds per walk step in preview mode
  ObjectRef levelLbl;
  int32_t forcedLvl = 0;         // above 0: every start plays this level
  ObjectRef RequestSkipButton;   // a button
  AudioClipPtr soundCompleted;
  Ref<controls> controles;
  bool useAds = true;
  float gameSpeed = 1;           // game time scale set at start
  ObjectRef panelSkins;
  AudioClipPtr soundBuy;
  std::vector<ObjectRef> allSkins;  // skin entries in skin order, children "selected", "locked", "buy"
  ObjectRef skinsUserPoints;
  ObjectRef panelRewardedX2;     // the double-points offer (on the completion panel)
  ObjectRef panelAddPoints;      // the bonus-points offer
  MaterialPtr surfaceMat;        // material of the colour tiles

  static constexpr Color kDefaultLevelColor{0.2f, 0.6f, 0.95f, 1};

  // --- state ---
  PathGrid allPos;               // the grid of the current level
  int32_t PrevDir = -1;          // direction of the walk's current straight run
  int32_t sizeX = 8;
  int32_t sizeZ = 6;
  POS cp;                        // the walker's current cell
  ObjectRef player;              // the ball of the current level
  Color rndColor{0, 0, 0, 0};
  int32_t pointsOnHold = 0;      // points of the last completed level

  void onFirstFrame() override;
  void onFrame() override;
  void requiredLinks(RequiredLinks& links) const override {
    links.fromScene("block", block)
        .fromScene("colorFloor", colorFloor)
        .fromScene("emptyFloor", emptyFloor)
        .fromScene("playerObj", playerObj)
        .fromScene("transpHelperCube", transpHelperCube)
        .fromScene("backImg", backImg)
        .fromScene("panelCompleted", panelCompleted)
        .fromScene("panelCompletedText", panelCompletedText)
        .fromScene("pointsEarned", pointsEarned)
        .fromScene("levelLbl", levelLbl)
        .fromScene("RequestSkipButton", RequestSkipButton)
        .fromScene("soundCompleted", soundCompleted)
        .fromScene("controles", controles)
        .fromScene("panelSkins", panelSkins)
        .fromScene("soundBuy", soundBuy)
        .fromScene("allSkins", allSkins)
        .fromScene("skinsUserPoints", skinsUserPoints)
        .fromScene("panelRewardedX2", panelRewardedX2)
        .fromScene("panelAddPoints", panelAddPoints)
        .fromScene("surfaceMat", surfaceMat);
  }

  // --- generator ---
  // One generation run on sizeX x sizeZ from an empty grid: the walk, then the level's
  // objects, the camera fit and the ball made playable. In preview mode the walk shows step
  // by step.
  Sequence CreateMap();
  Direction ChooseDirection();
  POS SimulateNextPos(const POS& p, Direction d) const { return neighbourOf(p.x, p.z, d); }
  bool PositionIsBlocked(const POS& p) const { return allPos.isWall(p.x, p.z); }
  bool PositionAlreadyDone(const POS& p) const { return allPos.isPath(p.x, p.z); }
  bool IsPathPosition(int32_t x, int32_t z) const { return allPos.isPath(x, z); }
  void MarkAsFilled(int32_t x, int32_t z);
  void MarkAsDone(int32_t x, int32_t z) { allPos.markDone(x, z); }

  // --- level flow ---
  void GenerateNewMap();
  void PartidaCompletada(bool givePoints);
  void GoToNextLevel();
  void RepeatLevel();
  // Sets up the current level on a given grid instead of a generated one (everything of
  // GenerateNewMap but the walk): for tests, replays and hand-made levels.
  void LoadLevel(const PathGrid& grid);
  // Whether the current level is complete (its panel up) and not yet left.
  bool levelCompleted() const { return completed_; }
  // Completed by a skip, without points.
  bool levelSkipped() const { return completed_ && skipped_; }
  // Counts the times colour tiles were laid out (a new level, a retry): a change means every
  // tile of the level is back.
  uint32_t tileLayouts() const { return tileLayouts_; }
  // Generation runs the last GenerateNewMap needed.
  int generationRuns() const { return generationRuns_; }
  // While a preview run or its acceptance loop is still going.
  bool generating() const;
  // The draws that make the levels: a stream of the scene's own from the run's seed, so that
  // what else draws in between (another game, a later visit) does not change the levels.
  Random& levelDraws();

  // --- camera fit ---
  Sequence AdjustCameraToBlocks();

  // --- skins and rewards ---
  void ShowOrHidePanelSkins();
  void LoadSkins();
  void BuySkinLvl1(int32_t index);
  void BuySkinLvl2(int32_t index);
  void BuySkinLvl3(int32_t index);
  void BuySkinLvl4(int32_t index);
  void ChangeSkin(int32_t index);
  void RequestRewarded(int32_t type);

 private:
  Sequence PreviewAcceptance();
  Sequence CheckRewardedVideo();
  void buySkin(int32_t index, int32_t price);
  // Steps of a generation run after the walk: objects, camera fit, the ball playable.
  void buildLevel();
  // The level's colour and its grid walked by the acceptance loop, without objects; the
  // grid starts empty. Returns the generation runs it took.
  Color drawLevelColour();
  int walkLevel(PathGrid& grid, int32_t width, int32_t depth);
  // Makes the levels before `level`, unseen, as if they had been played from level 1.
  void replayEarlierLevels(int32_t level);
  // Steps of a new level before its grid is made: the old level's objects go, a new ball.
  void prepareLevel();
  void dressBall();
  void destroyLevelObjects();
  void finishLevelSetUp();
  void placeColorTiles();
  void completeIfNoTiles();
  void startCameraFit();
  void showDoubleOffer();
  void setActive(const ObjectRef& o, bool active) const;
  void setText(const ObjectRef& label, const std::string& text) const;
  void playSound(const AudioClipPtr& clip) const;
  std::string pointsText() const;

  std::optional<Random> draws_;
  bool completed_ = false;
  bool skipped_ = false;
  uint32_t tileLayouts_ = 0;
  int generationRuns_ = 0;
  SequenceId preview_ = 0;
  SequenceId cameraFit_ = 0;
  float cameraStartHeight_ = 0;
  Vec2 fittedScreen_{0, 0};
};

}  // namespace tg
