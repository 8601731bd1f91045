/*
 * Builds a hidden strip in the overlay scene and shows, rewords or hides it according to the
 * problem polled each frame. The SaveNotice sits on the root object and only the strip below it is
 * switched on and off. Between frames, shown_ holds the problem last displayed and showingSaved_
 * tells whether the success message is counting down.
 */
#include "platform/store/save_notice.h"

#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/core/overlay.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"

namespace tg {

namespace {
constexpr Color kProblemColour{0.62f, 0.14f, 0.12f, 1};
constexpr Color kSavedColour{0.13f, 0.42f, 0.22f, 1};
constexpr float kStripHeight = 150;
}  // namespace

std::string saveNoticeText(SaveProblem problem) {
  switch (problem) {
    case SaveProblem::None: return "Progress saved";
    case SaveProblem::Locked: return "Progress can't be saved right now: another program is using the save file";
    case SaveProblem::DiskFull: return "Progress can't be saved: the disk is full";
    case SaveProblem::Unwritable: return "Progress can't be saved: the save file can't be written";
  }
  return "Progress can't be saved";
}

void SaveNotice::show(SaveProblem shownProblem) {
  GameObject* strip = strip_.get();
  if (!strip) return;
  strip->setActive(true);
  if (Image* b = backdrop_.get()) b->setColor(shownProblem == SaveProblem::None ? kSavedColour : kProblemColour);
  if (Label* t = text_.get()) t->setText(saveNoticeText(shownProblem));
}

void SaveNotice::onFrame() {
  // With no function set, the store counts as having no problem.
  const SaveProblem now = problem ? problem() : SaveProblem::None;
  if (now != SaveProblem::None) {
    // Told once while it lasts; only a change of cause changes the words.
    if (now != shown_ || showingSaved_) show(now);
    shown_ = now;
    // Ends a running countdown, so it cannot hide the strip while the new problem lasts.
    showingSaved_ = false;
    return;
  }
  // Runs once per recovery, because shown_ is cleared here. The countdown starts on the next
  // frame: 3 seconds at half a second a frame hides the strip on the sixth.
  if (shown_ != SaveProblem::None) {
    show(SaveProblem::None);
    shown_ = SaveProblem::None;
    showingSaved_ = true;
    savedLeft_ = savedSeconds;
    return;
  }
  if (!showingSaved_) return;
  savedLeft_ -= time().realFrameSeconds;
  if (savedLeft_ > 0) return;
  showingSaved_ = false;
  if (GameObject* strip = strip_.get()) strip->setActive(false);
}

std::string SaveNotice::shownText() const {
  const GameObject* strip = strip_.get();
  const Label* t = text_.get();
  // A hidden strip keeps its last words, so its active state decides, not the label.
  return strip && t && strip->activeSelf() ? t->text() : std::string();
}

ObjectRef openSaveNotice(std::function<SaveProblem()> problem) {
  Scene& scene = overlayScene();
  GameObject& root = scene.create("SaveNotice");
  GameObject& strip = scene.create("SaveNoticeStrip", &root);
  // Both anchors and the pivot lie at the top edge. The anchors already span the full width, so
  // sizeDelta adds no width and gives only the height.
  RectTransform& rect = strip.add<RectTransform>();
  rect.anchorMin = {0, 1};
  rect.anchorMax = {1, 1};
  rect.pivot = {0.5f, 1};
  rect.anchoredPosition = {0, 0};
  rect.sizeDelta = {0, kStripHeight};
  Image& backdrop = strip.add<Image>();
  backdrop.setColor(kProblemColour);
  GameObject& label = scene.create("SaveNoticeText", &strip);
  label.add<RectTransform>().stretch(24);
  Label& text = label.add<Label>();
  text.setFontSize(42);
  text.setBold(true);
  text.setColor(Color{1, 1, 1, 1});
  // Stays hidden until onFrame first meets a problem, so a start without trouble shows nothing.
  strip.setActive(false);

  SaveNotice& notice = root.add<SaveNotice>();
  notice.problem = std::move(problem);
  notice.strip_ = ObjectRef(&strip);
  notice.backdrop_ = &backdrop;
  notice.text_ = &text;
  return ObjectRef(&root);
}

}  // namespace tg
