#include "services/show_text_for_seconds.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/ui/ui_elements.h"

namespace tg {

void showTextForSeconds::onFirstFrame() { text = gameObject().get<Label>(); }

Label* showTextForSeconds::label() {
  // Called before the first frame (by a behaviour created in the same frame): look now.
  if (!text) text = gameObject().get<Label>();
  return text.get();
}

void showTextForSeconds::setAlpha(float alpha) {
  // Red, green and blue are read again each time: something else may change them meanwhile.
  if (Label* l = label()) l->setAlpha(std::clamp(alpha, 0.0f, 1.0f));
}

void showTextForSeconds::ShowIt(std::string textToShow, float fadeInDuration, float timeToShow,
                                float fadeOutDuration) {
  Label* l = label();
  if (!l) return;
  l->setText(std::move(textToShow));
  setAlpha(0);
  startSequence(flash(fadeInDuration, timeToShow, fadeOutDuration));
}

Sequence showTextForSeconds::flash(float fadeInDuration, float timeToShow, float fadeOutDuration) {
  float t = 0;
  while (t < fadeInDuration) {
    t += static_cast<float>(time().frameSeconds);
    setAlpha(t / fadeInDuration);
    co_await waitFrame();
  }
  co_await waitSeconds(timeToShow);
  t = 0;
  while (t < fadeOutDuration) {
    t += static_cast<float>(time().frameSeconds);
    setAlpha(1 - t / fadeOutDuration);
    co_await waitFrame();
  }
}

}  // namespace tg
