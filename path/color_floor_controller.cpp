/*
 * Handles one tile's contact with the player. The tile takes its sound index from controls and
 * advances it there, and MovePlayer zeroes it at the start of a slide, so tiles share one sequence
 * without knowing each other. The tagged tiles still in the scene decide completion, so a tile
 * must count them before it destroys itself.
 */
#include "path/color_floor_controller.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/audio/audio_source.h"
#include "path/controls.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/platform_services.h"
#include "platform/core/scene.h"
#include "path/map_generator.h"
#include "services/preference_keys.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/store/preference_store.h"
#include "path/path_tags.h"

namespace tg {

namespace {
std::string lowerCase(std::string s) {
  // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values,
  // which is undefined.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}
}  // namespace

void colorFloorController::findControls() {
  if (GameObject* o = scene().findByTag(tags::kPlayerController)) controles = o->get<controls>();
}

void colorFloorController::onFirstFrame() { findControls(); }

void colorFloorController::onContactBegin(GameObject& other) {
  if (lowerCase(other.tag()) != tags::kPlayerLowerCase) return;
  if (!controles) findControls();
  controls* c = controles.get();
  const int32_t index = c ? c->bubbleIndex : 0;
  // An empty list plays nothing rather than reading before its start.
  if (!soundsBubbles.empty() && prefs().getInt(keys::kSoundOn) == 1) {
    // Past the end of the list the last sound repeats: with 5 clips, index 7 plays clip 4.
    const size_t i = size_t(std::clamp<int32_t>(index, 0, int32_t(soundsBubbles.size()) - 1));
    if (Camera* cam = Camera::main(scene()))
      if (AudioSource* source = cam->gameObject().get<AudioSource>()) source->playOneShot(soundsBubbles[i]);
  }
  // Counts with the sound off too, so switching it on mid-slide continues at the right clip.
  if (c) ++c->bubbleIndex;
  if (GameObject* effect = colorEffect.get()) {
    // Colours the template itself, before the copy is made from it below.
    if (ParticleBurst* burst = effect->get<ParticleBurst>())
      if (const MeshRenderer* r = gameObject().getInChildren<MeshRenderer>(); r && r->sharedMaterial())
        burst->setStartColor(r->sharedMaterial()->color());
    scene().instantiate(*effect, transform().position(), effect->transform().rotation());
  }
  // This tile included; a tile consumed earlier in the frame is no longer found.
  if (scene().findAllByTag(tags::kFloorColor).size() == 1)
    if (GameObject* o = scene().findByTag(tags::kMapGenerator))
      if (mapGenerator* m = o->get<mapGenerator>()) m->PartidaCompletada(true);
  scene().destroy(&gameObject());
}

}  // namespace tg
