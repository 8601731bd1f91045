#pragma once
// Flashes a text: fades the object's label in, holds it, fades it out, in game time.
#include <string>

#include "platform/core/behaviour.h"

namespace tg {

class Label;

class showTextForSeconds : public BehaviourOf<showTextForSeconds> {
 public:
  Ref<Label> text;  // the label on this object, found before the first frame

  // Sets the text, makes it transparent and starts a flash (durations in game seconds; a
  // duration of 0 skips its phase). A flash already running on the label goes on as well.
  void ShowIt(std::string textToShow, float fadeInDuration, float timeToShow, float fadeOutDuration);

  void onFirstFrame() override;
  void requiredLinks(RequiredLinks& links) const override { links.foundAtStart("text", text); }

 private:
  Label* label();
  Sequence flash(float fadeInDuration, float timeToShow, float fadeOutDuration);
  void setAlpha(float alpha);
};

}  // namespace tg
