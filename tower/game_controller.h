#pragma once
// The tower match controller, on the scene object tagged "GameController": it builds the
// tower and re-spawns pulled blocks on top, says which blocks may be pulled, runs the
// match (turns, coins, the bomb, the ground rule, the end), the songs and sound effects,
// the stability measures and the computer's turns. The screens behaviour
// (`interfaceController`, tag "interfaceController") is optional: without one, as in the
// headless rules tests, every screen call is skipped.
//
// The rules themselves are plain models in tower/rules/ (seats and turns, layout and pull
// limit, the bomb, the computer's floor rule, the match's end, the coins); this behaviour
// keeps the match's state in the fields the scene and the screens know, hands it to them
// and acts on the scene. Coins go through the wallet (services/wallet.h).
//
// The operations are split by behaviour over game_*.cpp files; the touch gestures live in
// touch_gestures.cpp.
#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object_handle.h"
#include "tower/game_config.h"
#include "platform/render/material.h"

namespace tg {

class AudioSource;
class Camera;
class PhysicsWorld;
class RigidBody;
class blockController;
class camController;
class interfaceController;
class turnController;
struct BlockSpot;

class gameController : public BehaviourOf<gameController> {
 public:
  // The computer's turn: its draws for a block it may take, and its wait before them.
  static constexpr int32_t kCpuAttempts = 1500;
  static constexpr double kCpuWaitGameSeconds = 1.5;
  // Where the camera rests while no match runs, and how it looks.
  static Vec3 restingCameraPosition() { return {-13, 0, -13}; }
  static Vec3 restingCameraEulerDegrees() { return {15, 45, 0}; }

  // --- fields, in the order the scene knows them; "scene" = set by the scene ---
  ObjectRef blockObj;                 // scene: the block template
  ObjectRef baseSurface;              // scene: the plinth the tower stands on; kept for the scene, read by nothing
  std::vector<ObjectRef> allBlocks;   // the current tower's blocks in placement order
  float gameSpeed = 3.5f;             // time scale; real seconds x gameSpeed = game seconds
  bool allowDrag = true;              // blocks may be pressed
  Ref<turnController> tc;             // a turn banner a scene may set (the tower scene does not); read by nothing
  ControlStatus controlStatus = ControlStatus::Waiting;
  GameStatus gameStatus = GameStatus::Config;
  float cameraMinFov = 50;            // degrees
  float cameraMaxFov = 75;            // degrees
  float cameraZoomSpeed = 0.25f;
  float cameraVerticalPercent = 40;   // a scene setting that nothing reads
  float cameraMinSlide = 2;           // percent of the screen height
  std::vector<ObjectRef> floorsModes; // scene: one decoration per gameMode value
  int32_t minGameTime = 75;           // earliest bomb, real seconds; game seconds after start-up
  int32_t maxGameTime = 150;          // latest bomb (exclusive), likewise
  float explosionRadius = 0;          // scene: the blast's reach, world units
  float expMinPower = 0.5f;
  float expMaxPower = 1;
  ObjectRef selectedBlock;            // the block last pressed
  float maxUnstability = 3.5f;        // summed block speed above which the advice shows
  ObjectRef unstableAdvice;           // scene
  int32_t lastPlayerMoved = 1;        // the seat that pressed a block last; read by nothing
  int32_t player = 0;                 // the seat whose turn it is, from 1
  int32_t floorsReached = 0;          // the floor that receives re-spawned blocks
  int32_t blocksDiscard = 0;          // turns completed in the match
  bool useAds = true;
  AudioClipPtr soundBomb;             // scene: the sound clips
  AudioClipPtr soundClick;
  AudioClipPtr soundClickBack;
  AudioClipPtr soundClickDenied;
  AudioClipPtr soundPickBlock;
  AudioClipPtr soundTicTac;
  AudioClipPtr soundBuy;
  AudioClipPtr soundCoinCount;
  std::vector<AudioClipPtr> soundSongs;  // played in turn
  Ref<AudioSource> songsPlayer;       // scene
  bool UsingPC = false;               // blocks are picked up with the mouse, without a touch
  float discardSpeedCPU = 5;          // world units per game second
  float diffY = -1;                   // last vertical slide, percent
  float diffX = -1;                   // last horizontal slide, percent
  int32_t orientation = 0;            // of floor floorsReached: 1 along z, 0 turned 90 degrees
  int32_t qtyInRow = 0;               // re-spawned blocks already on floor floorsReached
  float maxHeightAllowedToMove = 0;   // blocks strictly below this height may be pulled
  Ref<interfaceController> UI;        // found at start-up by tag; may stay empty
  float screenPercentX = 1;           // pixels per percent of the screen width
  float screenPercentY = 1;           // pixels per percent of the screen height
  float initX = -1;                   // where the current slide began, pixels; -1 none
  float initY = -1;
  float initH = -1;                   // the rig's percentHeight then; -1 none
  float explodeOn = -1;               // game time of the bomb; -1 or less: none
  bool ticTacDone = false;            // the bomb's warning has played
  int32_t songIndex = -1;

  // --- engine handlers ---
  void onFirstFrame() override;  // start-up
  void onFrame() override;       // the per-frame loop
  void requiredLinks(RequiredLinks& links) const override {
    links.fromScene("blockObj", blockObj)
        .fromScene("baseSurface", baseSurface)
        .fromScene("floorsModes", floorsModes)
        .holds("explosionRadius", explosionRadius > 0)
        .fromScene("unstableAdvice", unstableAdvice)
        .fromScene("soundBomb", soundBomb)
        .fromScene("soundClick", soundClick)
        .fromScene("soundClickBack", soundClickBack)
        .fromScene("soundClickDenied", soundClickDenied)
        .fromScene("soundPickBlock", soundPickBlock)
        .fromScene("soundTicTac", soundTicTac)
        .fromScene("soundBuy", soundBuy)
        .fromScene("soundCoinCount", soundCoinCount)
        .fromScene("soundSongs", soundSongs)
        .fromScene("songsPlayer", songsPlayer)
        .foundAtStart("UI", UI)
        .foundAtStart("effects", effects_);
  }

  // --- construction and re-spawning (game_construction.cpp) ---
  // Shows the mode's decoration, removes the old tower and builds a new one; empty
  // materials take the screens' first design (none without screens).
  void RefreshInitialScene(MaterialPtr blockMatF1, MaterialPtr blockMatF2, MaterialPtr blockMatF3);
  void createTower();
  // Resets the match counters and starts the match on the standing tower.
  void InitNewGame();
  // Whether `block` stands low enough to be pulled (strictly below the limit).
  bool blockAllowed(const GameObject* block) const;
  // One new block on top of the tower (a sequence of this controller).
  void NewSpawnAtTop();
  // Takes `obj` out of allBlocks and destroys it.
  void DestroyMe(GameObject* obj);
  // Ends a running match without paying anything, as when the players go back to setup.
  void AbandonMatch();

  // --- turns, coins, the bomb and the end (game_turns.cpp, game_match_end.cpp) ---
  // A block was pulled free: pays the turn's coins unless ignorePoints, passes the turn,
  // starts the computer's turn when the next seat is the computer's.
  void TurnFinished(bool ignorePoints);
  void GameOver();
  void CheckGameFinished();
  // Whether the seat whose turn it is belongs to the computer.
  bool computersTurn() const;

  // --- a player's hand on a block (called by blockController) ---
  // The player pressed `block`: it is the selected block, and the seat the one that moved.
  void selectBlock(GameObject& block);
  // A block was picked up and is carried: the camera gestures stand still.
  void startMovingBlock();
  // The carried block was let go: gestures may start again.
  void stopMovingBlock();
  // A press the rules refused: the denied sound and, for a block of the two top floors
  // (`tooHigh`), the reason on the game screen, since a first start is silent.
  void pressRefused(bool tooHigh);
  // The seat whose hand (or the computer's) took a block last in this match; 0 before any.
  int32_t seatThatMovedLast() const { return lastMover_; }

  // --- songs and sounds (game_sounds.cpp) ---
  void CheckSong();
  void audioClick();
  void audioClickBack();
  void audioClickDenied();
  void audioPickBlock();
  void audioBuy();
  void audioCoinCount();

  // --- stability (game_stability.cpp) ---
  float currentInstability() const;
  float currentInstabilityAvg() const;
  bool isBalancing() const;
  void CheckStability();
  // The greatest speed (units or radians a second) among the blocks still in the tower: the
  // finish screen waits for a fallen tower to come to rest.
  float fastestBlockSpeed() const;

  // --- the computer opponent (turn_cpu.cpp) ---
  // Whether the computer may choose `block`: it may be pulled, is not fading or held, and
  // its floor (counting the blocks neither fading nor held) is full, or holds its middle
  // block and this one side block.
  bool cpuMayChoose(const GameObject* block) const;
  // Whether a computer turn is running.
  bool cpuTurnRunning() const;
  // The block the running computer turn has chosen (from before its wait until it lets go);
  // empty when none runs.
  ObjectRef cpuChoice() const;

  // The match, counted up by every rebuild and every new match; a sequence that outlives
  // its match compares it and stops.
  uint64_t matchSerial() const { return matchSerial_; }
  // The controller's own source for sound effects (found at start-up).
  AudioSource* effectsSource() const;

  // --- touch gestures: implemented in touch_gestures.cpp (tower-play side) ---
  // Declarations below this line up to the end of the section belong to the gesture code;
  // it may add its own here.
 private:
  void Controls();
  bool FingerTouchingUI(Vec2 position) const;
  // --- end of the touch-gesture section ---

 private:
  void PlayAudio(const AudioClipPtr& clip);
  Sequence spawnAtTop();
  Sequence TurnCPU(uint64_t serial);
  // Up to kCpuAttempts random draws for a block the computer may take; empty if none fits.
  ObjectRef cpuDraw() const;
  // Brings the camera level with the block the computer goes for.
  void keepInView(GameObject* block);
  void placeRestingCamera();
  GameObject* placeBlock(const BlockSpot& spot);

  // The resting blocks' summed speed and count (game_stability.cpp), read every frame by the
  // stability readout: kept while no body's speed can have changed (the world's motion
  // stamp), the block list is the same and no block changed whether it counts.
  struct RestingSpeeds {
    struct Block {
      ObjectRef ref;
      const blockController* controller = nullptr;
      const RigidBody* body = nullptr;
      bool alive = false;
      bool counted = false;
    };
    const PhysicsWorld* world = nullptr;
    uint64_t objectsStamp = 0;  // the scene's, when last compared
    uint64_t motionStamp = 0;
    std::vector<Block> blocks;
    float sum = 0;
    int counted = 0;
  };
  const RestingSpeeds& restingSpeeds() const;
  mutable RestingSpeeds restingSpeeds_;

  // The camera placeRestingCamera placed last and its transform's version right after:
  // while both hold, placing it again changes nothing.
  Ref<Camera> restingCamera_;
  uint64_t restingCameraVersion_ = 0;

  Ref<AudioSource> effects_;
  uint64_t matchSerial_ = 0;
  SequenceId cpuTurn_ = 0;
  int32_t lastMover_ = 0;
  ObjectRef cpuChoice_;
};

}  // namespace tg
