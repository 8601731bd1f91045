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

namespace tg {

namespace {

// Placement of block `place` (0..2) of floor `floor` for a floor orientation, from the
// template's scale: floors are sy apart, the blocks of a floor sz apart, and the tower's
// axis passes through (sz, y, sz).
struct Placement {
  Vec3 position;
  Vec3 eulerDegrees;
};
Placement towerPlacement(Vec3 s, int floor, int place, int floorOrientation) {
  const float f = float(floor), k = float(place);
  if (floorOrientation == 1) return {{s.z, s.y * f, s.z * k}, {0, 0, 0}};
  return {{s.z * k, s.y * f, s.z}, {0, 90, 0}};
}

MaterialPtr firstOf(const std::vector<MaterialPtr>& list) { return list.empty() ? nullptr : list.front(); }

void setFaceMaterial(GameObject& blockTemplate, std::string_view face, const MaterialPtr& m) {
  if (GameObject* f = blockTemplate.findChild(face))
    if (auto* r = f->get<MeshRenderer>()) r->setSharedMaterial(m);
}

}  // namespace

void gameController::RefreshInitialScene(MaterialPtr blockMatF1, MaterialPtr blockMatF2, MaterialPtr blockMatF3) {
  // Rebuilding takes the tower away under a running match: the players went back to setup,
  // so that match ends here, unpaid, and nothing of it (the computer's turn, a held block)
  // reaches into the new tower.
  if (gameStatus == GameStatus::Playing) AbandonMatch();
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

GameObject* gameController::placeBlock(int floor, int place, int floorOrientation) {
  GameObject* tpl = blockObj.get();
  if (!tpl) return nullptr;
  const Vec3 s = tpl->transform().localScale();
  const Placement p = towerPlacement(s, floor, place, floorOrientation);
  GameObject& block = scene().instantiate(*tpl, p.position, quatFromEulerDegrees(p.eulerDegrees));
  if (auto* bc = block.get<blockController>()) {
    bc->floorIndex = floor;
    bc->floorPos = place + 1;
  }
  allBlocks.emplace_back(&block);
  return &block;
}

void gameController::createTower() {
  allBlocks.clear();
  int n = MatchSetup::Config.initFloors;
  if (n <= 0) n = kDefaultFloors;
  GameObject* tpl = blockObj.get();
  if (!tpl) return;
  const float sy = tpl->transform().localScale().y;
  for (int f = 0; f < n; ++f) {
    for (int k = 0; k < 3; ++k) placeBlock(f, k, orientation);
    orientation = 1 - orientation;
    maxHeightAllowedToMove = sy * float(f) - kLockedFloorsBelowTop * sy;
  }
  floorsReached = n;
}

void gameController::NewSpawnAtTop() { startSequence(spawnAtTop()); }

Sequence gameController::spawnAtTop() {
  if (GameObject* tpl = blockObj.get()) {
    const float sy = tpl->transform().localScale().y;
    if (qtyInRow >= 3) {
      floorsReached += 1;
      orientation = 1 - orientation;
      qtyInRow = 0;
    }
    GameObject* block = placeBlock(floorsReached, qtyInRow, orientation);
    qtyInRow += 1;
    maxHeightAllowedToMove = block->transform().position().y - kLockedFloorsBelowTop * sy;
  }
  co_await waitFrame();
}

void gameController::DestroyMe(GameObject* obj) {
  if (!obj) return;
  const ObjectRef ref(obj);
  allBlocks.erase(std::remove(allBlocks.begin(), allBlocks.end(), ref), allBlocks.end());
  scene().destroy(obj);
}

bool gameController::blockAllowed(const GameObject* block) const {
  return block && block->transform().position().y < maxHeightAllowedToMove;
}

void gameController::InitNewGame() {
  ++matchSerial_;
  if (MatchSetup::Config.mode == gameMode::Boom)
    explodeOn = float(time().gameSeconds + double(randomSource().range(minGameTime, maxGameTime)));
  else
    explodeOn = -1;
  gameStatus = GameStatus::Playing;
  player = 1;
  if (MatchSetup::Config.players == 1 && !MatchSetup::Config.playAlone) MatchSetup::Config.players = 2;
  blocksDiscard = 0;
  qtyInRow = 0;
  // The floors the tower was built with (a count of 0 or less builds the default height).
  floorsReached = MatchSetup::Config.initFloors > 0 ? MatchSetup::Config.initFloors : kDefaultFloors;
  ticTacDone = false;
}

void gameController::AbandonMatch() {
  if (gameStatus != GameStatus::Playing) return;
  gameStatus = GameStatus::Finished;
  ++matchSerial_;  // a computer turn still running lets its block go and ends
}

}  // namespace tg
