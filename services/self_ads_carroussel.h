#pragma once
// The promotion panel for the publisher's other apps. While active it cycles through its
// entries (a clip, a name and a store package name each): it shows one entry's clip and name,
// fades both in, holds them, fades them out and goes on to the next, forever. The fades step
// with the clip's frames. A tap opens the current entry's store page.
//
// The cycle runs in real time, so the tower game's faster clock and a paused game (time
// scale 0) leave it alone. Exactly one cycle runs at a time: deactivating the panel ends it,
// and the entry it reached is kept for the next activation.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/video/video_clip.h"

namespace tg {

class Image;
class Label;
class VideoPlayer;

class selfAdsCarroussel : public BehaviourOf<selfAdsCarroussel> {
 public:
  // Parallel lists: entry i is URLs[i], videos[i] and names[i].
  std::vector<std::string> URLs;  // store package names
  std::vector<VideoClipPtr> videos;
  std::vector<std::string> names;
  float fadeDuration = 0.5f;  // real seconds of each fade, in and out
  float showDuration = 5;     // real seconds an entry is held fully visible
  Ref<VideoPlayer> vPlayer;   // plays the current entry's clip into iconHolder
  Ref<Image> iconHolder;      // fades with the name
  Ref<Label> nameHolder;

  void onActivated() override;
  void onDeactivated() override;
  void requiredLinks(RequiredLinks& links) const override {
    links.fromScene("videos", videos)
        .holds("entries", !URLs.empty() && URLs.size() == videos.size() && URLs.size() == names.size())
        .fromScene("vPlayer", vPlayer)
        .fromScene("iconHolder", iconHolder)
        .fromScene("nameHolder", nameHolder);
  }
  // Bound to the panel's control: the store page of the current entry.
  void OpenGame();

  int32_t currentIndex() const { return curIndex; }
  // Whether a cycle is running now.
  bool cycling() const;

  void remapReferences(const CopyMap& map) override;

 private:
  Sequence Cycle();
  void setAlpha(float alpha);
  // Whether the clip shows another frame than `shown` (then updated).
  bool newClipFrame(int& shown) const;

  bool cancelTransition = false;
  int32_t curIndex = 0;
  SequenceId cycle_ = 0;
};

}  // namespace tg
