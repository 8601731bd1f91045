#include "services/self_ads_carroussel.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/core/platform_services.h"
#include "platform/core/scene.h"
#include "platform/sys/link_opener.h"
#include "platform/sys/settings.h"
#include "platform/ui/ui_elements.h"
#include "platform/video/video_player.h"

namespace tg {

namespace {

template <class T>
Ref<T> remapped(const Ref<T>& ref, const CopyMap& map) {
  const ObjectRef to = map.remap(ref.object());
  if (to == ref.object()) return ref;
  GameObject* o = to.get();
  return Ref<T>(o ? o->get<T>() : nullptr);
}

}  // namespace

void selfAdsCarroussel::onActivated() {
  cancelTransition = false;
  // A cycle of an earlier activation may still be asleep in its hold; it must not wake up
  // beside the new one.
  if (cycle_ != 0) scene().sequences().stop(cycle_);
  cycle_ = 0;
  setAlpha(0);
  if (URLs.empty()) return;
  if (URLs.size() != videos.size() || URLs.size() != names.size()) return;
  if (!iconHolder || !nameHolder || !vPlayer) return;
  cycle_ = startSequence(Cycle());
}

void selfAdsCarroussel::onDeactivated() {
  cancelTransition = true;
  // Sequences go on while their object is inactive: end this one now rather than at its next
  // step, so a quick reactivation cannot find it still holding an entry.
  if (cycle_ != 0) scene().sequences().stop(cycle_);
  cycle_ = 0;
}

bool selfAdsCarroussel::cycling() const { return cycle_ != 0 && scene().sequences().running(cycle_); }

void selfAdsCarroussel::OpenGame() {
  if (curIndex < 0 || size_t(curIndex) >= URLs.size()) return;
  linkOpener().open(storeDetailsLink(settings().storeLinkBase, URLs[size_t(curIndex)]));
}

void selfAdsCarroussel::setAlpha(float alpha) {
  // Only alpha changes: red, green and blue are read again each time.
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  if (Image* i = iconHolder.get()) i->setAlpha(alpha);
  if (Label* l = nameHolder.get()) l->setAlpha(alpha);
}

bool selfAdsCarroussel::newClipFrame(int& shown) const {
  // The fade steps with the clip's frames, so a step is drawn with the clip's new picture
  // rather than in a frame of its own. Without a clip it steps every frame.
  const VideoPlayer* p = vPlayer.get();
  if (!p || !p->clip()) return true;
  if (p->currentFrame() == shown) return false;
  shown = p->currentFrame();
  return true;
}

Sequence selfAdsCarroussel::Cycle() {
  for (;;) {
    if (VideoPlayer* p = vPlayer.get()) p->setClip(videos[size_t(curIndex)]);
    if (Label* l = nameHolder.get()) l->setText(names[size_t(curIndex)]);
    bool waited = false;
    float t = 0;
    int shownFrame = -1;
    while (t < fadeDuration) {
      if (cancelTransition) co_return;
      t += float(time().realFrameSeconds);
      if (newClipFrame(shownFrame) || t >= fadeDuration) setAlpha(t / fadeDuration);
      co_await waitFrame();
      waited = true;
    }
    if (showDuration > 0) {
      co_await waitRealSeconds(showDuration);
      waited = true;
    }
    // With nothing to wait for, an entry still lasts a frame: the game thread must not spin.
    if (!waited) co_await waitFrame();
    t = 0;
    shownFrame = -1;
    while (t < fadeDuration) {
      if (cancelTransition) co_return;
      t += float(time().realFrameSeconds);
      if (newClipFrame(shownFrame) || t >= fadeDuration) setAlpha(1 - t / fadeDuration);
      co_await waitFrame();
    }
    ++curIndex;
    if (size_t(curIndex) >= videos.size()) curIndex = 0;
    if (cancelTransition) co_return;
  }
}

void selfAdsCarroussel::remapReferences(const CopyMap& map) {
  vPlayer = remapped(vPlayer, map);
  iconHolder = remapped(iconHolder, map);
  nameHolder = remapped(nameHolder, map);
}

}  // namespace tg
