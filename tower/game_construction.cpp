// The tower: building it, re-spawning pulled blocks on top, which blocks may be pulled,
// and the reset of the match counters when a match begins.
#include <algorithm>

#include "tower/block_controller.h"
#include "services/core.h"
#include "platform/core/platform_services.h"
#include "platform/core/scene.h"
#include "tower/game_controller.h"
#include "tower/interface_controller.h"
#include "platform/render/mesh_renderer.h"
#include "platform/sys/random.h"
#include "services/scene_tags.h"
#include "tower/game_config.h"
#include "tower/rules/bomb_timer.h"
#include "tower/rules/tower_layout.h"
#include "tower/rules/tower_seats.h"

namespace tg {

namespace {

MaterialPtr firstOf(const std::vector<MaterialPtr>& list) { return list.empty() ? nullptr : list.front(); }

// Changes the template, so the blocks instantiated from it afterwards carry the material.
void setFaceMaterial(GameObject& blockTemplate, std::string_view face, const MaterialPtr& m) {
  if (GameObject* f = blockTemplate.findChild(face))
    if (auto* r = f->get<MeshRenderer>()) r->setSharedMaterial(m);
}

}  // namespace

// Each null material falls back to the first entry of the interface's list for that face pair. If
// one is still null, because there is no interface or its list is empty, the template keeps the
// faces it has.
void gameController::RefreshInitialScene(MaterialPtr blockMatF1, MaterialPtr blockMatF2, MaterialPtr blockMatF3) {
  // Rebuilding takes the tower away under a running match: the players went back to setup,
  // so that match ends here, unpaid, and nothing of it (the computer's turn, a held block)
  // reaches into the new tower.
  if (gameStatus == GameStatus::Playing) AbandonMatch();
  // Needed even after AbandonMatch, which changes the serial just for a match in play; a rebuild
  // outside a match must also outdate whatever still holds the old number.
  ++matchSerial_;
  controlStatus = ControlStatus::Waiting;
  selectedBlock = ObjectRef();

  if (interfaceController* ui = UI.get()) {
    if (!blockMatF1) blockMatF1 = firstOf(ui->blocksMatF1);
    if (!blockMatF2) blockMatF2 = firstOf(ui->blocksMatF2);
    if (!blockMatF3) blockMatF3 = firstOf(ui->blocksMatF3);
  }
  const int mode = int(MatchSetup::Config.mode);
  for (size_t i = 0; i < floorsModes.size(); ++i)
    if (GameObject* decoration = floorsModes[i].get()) decoration->setActive(int(i) == mode);

  for (GameObject* old : scene().findAllByTag(tags::kBlock)) scene().destroy(old);

  GameObject* tpl = blockObj.get();
  if (tpl && blockMatF1 && blockMatF2 && blockMatF3) {
    setFaceMaterial(*tpl, "F1_1", blockMatF1);
    setFaceMaterial(*tpl, "F1_2", blockMatF1);
    setFaceMaterial(*tpl, "F2_1", blockMatF2);
    setFaceMaterial(*tpl, "F2_2", blockMatF2);
    setFaceMaterial(*tpl, "F3_1", blockMatF3);
    setFaceMaterial(*tpl, "F3_2", blockMatF3);
  }
  createTower();
}

// Returns null without a template. The layout is computed from the template's own scale, so
// resizing the template moves the spots with it. Spot places count from 0 and floorPos from 1:
// place 1 is stored as 2, the middle.
GameObject* gameController::placeBlock(const BlockSpot& spot) {
  GameObject* tpl = blockObj.get();
  if (!tpl) return nullptr;
  const TowerPlacement p = TowerLayout(tpl->transform().localScale()).placement(spot);
  GameObject& block = scene().instantiate(*tpl, p.position, p.rotation);
  if (auto* bc = block.get<blockController>()) {
    bc->floorIndex = spot.floor;
    bc->floorPos = spot.place + 1;
  }
  allBlocks.emplace_back(&block);
  return &block;
}

// The list is cleared even when there is no template to build from. The orientation member is the
// input for the new floors and is advanced after they are placed, so that the next spawned floor
// carries on from this tower.
void gameController::createTower() {
  allBlocks.clear();
  const int32_t n = TowerLayout::floorsToBuild(MatchSetup::Config.initFloors);
  GameObject* tpl = blockObj.get();
  if (!tpl) return;
  for (const BlockSpot& spot : TowerLayout::newTower(n, orientation)) placeBlock(spot);
  orientation = TowerLayout::orientationAfter(n, orientation);
  // Floors count from 0, so a tower of 12 has its top floor at index 11.
  maxHeightAllowedToMove = TowerLayout(tpl->transform().localScale()).pullLimitAfter(n - 1);
  floorsReached = n;
}

// The sequence runs on the controller, not on the freed block, which is destroyed right after
// asking for it.
void gameController::NewSpawnAtTop() { startSequence(spawnAtTop()); }

Sequence gameController::spawnAtTop() {
  if (GameObject* tpl = blockObj.get()) {
    // placeNext advances this local copy; writing the three values back makes the next spawn
    // continue from here. Skipping one of them would put later blocks in the wrong spot.
    TowerTop top{floorsReached, qtyInRow, orientation};
    const BlockSpot spot = top.placeNext();
    floorsReached = top.floorsReached;
    qtyInRow = top.qtyInRow;
    orientation = top.orientation;
    placeBlock(spot);
    // The pull limit follows the floor just built on, so it is refreshed with each spawned block.
    maxHeightAllowedToMove = TowerLayout(tpl->transform().localScale()).pullLimitAfter(spot.floor);
  }
  // The work is done before this wait, which also makes the function a coroutine, as its Sequence
  // return type requires.
  co_await waitFrame();
}

void gameController::DestroyMe(GameObject* obj) {
  if (!obj) return;
  const ObjectRef ref(obj);
  // The entry goes before the object does, so allBlocks keeps no reference to a block removed this
  // way.
  allBlocks.erase(std::remove(allBlocks.begin(), allBlocks.end(), ref), allBlocks.end());
  scene().destroy(obj);
}

// Judged by the block's present height, not its floorIndex, so a block that has slipped or been
// moved is measured where it is now. Null is refused.
bool gameController::blockAllowed(const GameObject* block) const {
  return block && TowerLayout::mayPull(block->transform().position().y, maxHeightAllowedToMove);
}

// Resets the counters but builds nothing: the tower and its orientation stay as createTower left
// them, so the tower must already stand. The player count is written back to the shared
// configuration, where other readers see the adjusted number.
void gameController::InitNewGame() {
  gameConfig& config = MatchSetup::Config;
  ++matchSerial_;
  explodeOn = BombTimer::armedAt(config.mode, time().gameSeconds, minGameTime, maxGameTime, randomSource());
  gameStatus = GameStatus::Playing;
  player = 1;
  config.players = TowerSeats::playersInMatch(config.players, config.playAlone);
  blocksDiscard = 0;
  lastMover_ = 0;
  qtyInRow = 0;
  // The floors the tower was built with.
  floorsReached = TowerLayout::floorsToBuild(config.initFloors);
  ticTacDone = false;
}

void gameController::AbandonMatch() {
  // A second call does nothing, so the serial changes once per abandoned match. Leaving Playing is
  // also what makes a block in the player's hand drop on its next onFrame.
  if (gameStatus != GameStatus::Playing) return;
  gameStatus = GameStatus::Finished;
  ++matchSerial_;  // a computer turn still running lets its block go and ends
}

}  // namespace tg
