// The ball's look (skin material, trail colour) and the sound switch with its icon.
#include "path/controls.h"
#include "services/core.h"
#include "platform/core/game_object.h"
#include "platform/core/platform_services.h"
#include "platform/core/scene.h"
#include "path/map_generator.h"
#include "services/preference_keys.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui_elements.h"
#include "path/path_tags.h"
#include "path/path_levels.h"

namespace tg {

void controls::onFirstFrame() {
  if (GameObject* o = scene().findByTag(tags::kMapGenerator)) mg = o->get<mapGenerator>();
  // The icon shows the stored switch from the start, not only after the first tap; this
  // start runs before the generator's, so the first-start values are written here first.
  Core::InitPreferences();
  showSoundState();
}

void controls::LoadPlayerSkin() {
  const mapGenerator* m = mg.get();
  GameObject* ball = m ? m->player.get() : nullptr;
  if (!ball) return;
  const int32_t s = prefs().getInt(keys::kSelectedSkin);
  Color colour = PathLevels::GetSkinColor(s);
  MaterialPtr material;
  if (s > 5 && size_t(s - 6) < allSpecialSkins.size()) {
    material = allSpecialSkins[size_t(s - 6)];
  } else {
    // Also for a stored number this build has no material for (another build's store, a
    // hand edit, a negative number): the plain material in skin 0's colour.
    if (s < 0 || s > 5) colour = PathLevels::GetSkinColor(0);
    material = standardSkin;
    if (material) material->setColor(colour);
  }
  if (MeshRenderer* r = ball->getInChildren<MeshRenderer>(); r && material) r->setSharedMaterial(material);
  if (TrailRenderer* trail = ball->getInChildren<TrailRenderer>()) {
    trail->setStartColor(colour);
    trail->material().setColor(colour);
  }
}

void controls::VolumeControl() {
  PreferenceStore& store = prefs();
  store.setInt(keys::kSoundOn, store.getInt(keys::kSoundOn) == 1 ? 0 : 1);
  showSoundState();
}

void controls::showSoundState() {
  GameObject* icon = soundImg.get();
  Image* image = icon ? icon->get<Image>() : nullptr;
  if (!image) return;
  image->setColor(Color{1, 1, 1, prefs().getInt(keys::kSoundOn) == 1 ? 1.0f : 0.5f});
}

}  // namespace tg
