// The level flow: scene start, a new level around the generator, completion with its points,
// the next level and the retry of the same one.
#include <algorithm>
#include <limits>
#include <string>

#include "platform/audio/audio_source.h"
#include "path/controls.h"
#include "services/core.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/platform_services.h"
#include "platform/core/scene.h"
#include "path/map_generator.h"
#include "services/mediation_ads.h"
#include "path/path_rules.h"
#include "path/path_walker.h"
#include "services/preference_keys.h"
#include "services/wallet.h"
#include "platform/render/background_image.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/trail_renderer.h"
#include "services/rewarded_status.h"
#include "platform/store/preference_store.h"
#include "platform/sys/random.h"
#include "platform/ui/ui_elements.h"
#include "path/path_tags.h"
#include "path/path_levels.h"

namespace tg {

namespace {
constexpr Quat kIdentity{1, 0, 0, 0};
constexpr int kAcceptanceTries = 20;
// A scene that starts at a later level makes at most this many earlier ones first (about
// 40 ms for all of them): above that a level no longer matches the one reached by play.
constexpr int32_t kReplayedLevels = 1000;
constexpr const char* kLevelTags[] = {tags::kBlock, tags::kFloorColor, tags::kFloor, tags::kTransparentHelper};

int32_t level() { return PathLevels::CurrentLevel(); }
}  // namespace

void mapGenerator::onFirstFrame() {
  scene().setTimeScale(gameSpeed);
  Core::InitPreferences();
  PreferenceStore& store = prefs();
  store.setIntIfAbsent(keys::kLevel, 1);
  if (forcedLvl > 0) store.setInt(keys::kLevel, forcedLvl);
  if (Camera* cam = Camera::main(scene())) cameraStartHeight_ = cam->transform().position().y;
  replayEarlierLevels(level());
  GenerateNewMap();
  if (useAds) {
    writeRewardStatus(RewardedStatus::Failed);
    Core::InitializeAds();
    Core::ShowAdBanner();
    MediationAds::InitializeAds();
    MediationAds::PreloadInterstitial();
  }
}

bool mapGenerator::generating() const { return preview_ != 0 && scene().sequences().running(preview_); }

Random& mapGenerator::levelDraws() {
  if (!draws_) draws_.emplace(randomSource().seed());
  return *draws_;
}

Color mapGenerator::drawLevelColour() {
  return colors.empty() ? kDefaultLevelColor : colors[size_t(levelDraws().range(0, int(colors.size())))];
}

int mapGenerator::walkLevel(PathGrid& grid, int32_t width, int32_t depth) {
  PathWalker walker(grid, levelDraws());
  walker.breakPathChance = breakPathChance;
  walker.PrevDir = PrevDir;
  int runs = 0;
  for (int tries = kAcceptanceTries; tries >= 1 && grid.pathSharePercent() < minimalSizeMap; --tries) {
    walker.begin(width, depth);
    walker.runToEnd();
    ++runs;
  }
  PrevDir = walker.PrevDir;
  cp = walker.cp;
  return runs;
}

void mapGenerator::replayEarlierLevels(int32_t level) {
  // Each level is drawn from where the one before left the draws and the walk's direction.
  // Making the earlier levels first, unseen, gives a level opened directly the grid and
  // colour it has when reached by play: the same seed and level number give the same level.
  const int32_t first = int32_t(std::max<int64_t>(1, int64_t(level) - kReplayedLevels));
  PathGrid scratch;
  for (int32_t l = first; l < level; ++l) {
    drawLevelColour();
    scratch.clear();
    walkLevel(scratch, PathLevels::xSizeOf(l), PathLevels::zSizeOf(l));
  }
}

void mapGenerator::setActive(const ObjectRef& o, bool active) const {
  if (GameObject* g = o.get()) g->setActive(active);
}

void mapGenerator::setText(const ObjectRef& label, const std::string& text) const {
  if (GameObject* g = label.get())
    if (Label* l = g->get<Label>()) l->setText(text);
}

void mapGenerator::playSound(const AudioClipPtr& clip) const {
  if (!clip || prefs().getInt(keys::kSoundOn) != 1) return;
  if (Camera* cam = Camera::main(scene()))
    if (AudioSource* source = cam->gameObject().get<AudioSource>()) source->playOneShot(clip);
}

void mapGenerator::destroyLevelObjects() {
  for (const char* tag : kLevelTags)
    for (GameObject* o : scene().findAllByTag(tag)) scene().destroy(o);
}

void mapGenerator::prepareLevel() {
  writeRewardStatus(RewardedStatus::Failed);
  completed_ = false;
  setText(levelLbl, "Level " + std::to_string(level()));
  rndColor = drawLevelColour();
  allPos.clear();
  if (preview_) stopSequence(preview_);
  preview_ = 0;
  destroyLevelObjects();
  for (GameObject* o : scene().findAllByTag(tags::kPlayer)) scene().destroy(o);
  player = ObjectRef();
  if (GameObject* t = playerObj.get()) player = &scene().instantiate(*t, Vec3{1, 0, 1}, t->transform().rotation());
  if (surfaceMat) surfaceMat->setColor(rndColor);
  if (GameObject* t = colorFloor.get())
    if (auto* r = t->get<MeshRenderer>(); r && surfaceMat) r->setSharedMaterial(surfaceMat);
  if (GameObject* b = backImg.get()) {
    if (auto* bg = b->get<BackgroundImage>()) bg->setColor(rndColor);
    if (auto* img = b->get<Image>()) img->setColor(rndColor);
  }
  generationRuns_ = 0;
}

void mapGenerator::dressBall() {
  if (GameObject* pc = scene().findByTag(tags::kPlayerController))
    if (controls* c = pc->get<controls>()) c->LoadPlayerSkin();
}

void mapGenerator::GenerateNewMap() {
  prepareLevel();
  sizeX = PathLevels::GetXsize();
  sizeZ = PathLevels::GetZsize();
  if (Simulation) {
    // A preview run takes many frames: the acceptance loop waits for each run to finish
    // before it measures the path.
    preview_ = startSequence(PreviewAcceptance());
  } else {
    // Rejected walks are never seen, so only the grid is walked again; the accepted walk is
    // then built once, as its generation run would have built it.
    generationRuns_ = walkLevel(allPos, sizeX, sizeZ);
    if (generationRuns_ > 0) buildLevel();
    finishLevelSetUp();
  }
  dressBall();
}

void mapGenerator::LoadLevel(const PathGrid& grid) {
  prepareLevel();
  allPos = grid;
  sizeX = grid.sizeX();
  sizeZ = grid.sizeZ();
  cp = POS{1, 1};
  buildLevel();
  finishLevelSetUp();
  dressBall();
}

Sequence mapGenerator::PreviewAcceptance() {
  for (int tries = kAcceptanceTries; tries >= 1 && allPos.pathSharePercent() < minimalSizeMap; --tries) {
    allPos.clear();
    destroyLevelObjects();
    co_await CreateMap();
  }
  finishLevelSetUp();
}

void mapGenerator::finishLevelSetUp() { completeIfNoTiles(); }

void mapGenerator::completeIfNoTiles() {
  // A walk that never left the start cell leaves no tile to consume: such a level would
  // never end, so it counts as complete at once.
  int tiles = 0;
  for (const POS& p : allPos)
    if (p.done && !(p.x == 1 && p.z == 1)) ++tiles;
  if (tiles == 0) PartidaCompletada(true);
}

void mapGenerator::PartidaCompletada(bool givePoints) {
  // Once a level: the last tile and a rewarded skip may both arrive, and a skip asked for
  // while the panel is up must not take the points already earned.
  if (completed_) return;
  completed_ = true;
  skipped_ = !givePoints;
  if (useAds && Core::AllowInterstitial(0)) MediationAds::ShowPreloadedInterstitial();
  playSound(soundCompleted);
  if (controls* c = controles.get()) {
    c->canMove = false;
    c->WaitingMap = true;
  }
  setActive(panelCompleted, true);
  setText(panelCompletedText, "Level " + std::to_string(level()) + " completed!");
  const int32_t points = givePoints ? levelPoints(allPos.pathCount(), level()) : 0;
  pointsOnHold = points;
  // A skip earns nothing, and says so rather than show a zero award.
  setText(pointsEarned, givePoints ? "+" + std::to_string(points) + " points earned" : "Level skipped");
  Wallet::points(prefs()).add(pointsOnHold);
  showDoubleOffer();
}

void mapGenerator::showDoubleOffer() {
  // Offered only over a completed level that earned points not yet doubled.
  setActive(panelRewardedX2, completed_ && pointsOnHold > 0);
}

void mapGenerator::GoToNextLevel() {
  setActive(panelCompleted, false);
  const int32_t lvl = level();
  // Never back: another copy of the game on the same store may be further on already.
  if (lvl < std::numeric_limits<int32_t>::max()) prefs().raiseIntTo(keys::kLevel, lvl + 1);
  GenerateNewMap();
}

void mapGenerator::placeColorTiles() {
  ++tileLayouts_;
  GameObject* tile = colorFloor.get();
  if (!tile) return;
  for (const POS& p : allPos)
    if (p.done && !(p.x == 1 && p.z == 1)) scene().instantiate(*tile, Vec3{float(p.x), -0.5f, float(p.z)}, kIdentity);
}

void mapGenerator::RepeatLevel() {
  if (generating()) return;  // the preview is still making this level
  if (Core::AllowInterstitial(0) && useAds) MediationAds::ShowPreloadedInterstitial();
  controls* c = controles.get();
  // A slide in progress ends first, or the ball would go on towards its old stop cell.
  if (c) c->StopSlide();
  if (GameObject* b = player.get()) {
    b->transform().setPosition({1, 0, 1});
    // No streak across the grid from where the ball was.
    if (TrailRenderer* trail = b->getInChildren<TrailRenderer>()) trail->clear();
  }
  for (GameObject* o : scene().findAllByTag(tags::kFloorColor)) scene().destroy(o);
  placeColorTiles();
  // From the completion panel too: the panel goes and the ball may move again.
  setActive(panelCompleted, false);
  completed_ = false;
  if (c) {
    c->canMove = true;
    c->WaitingMap = false;
  }
  completeIfNoTiles();
}

}  // namespace tg
