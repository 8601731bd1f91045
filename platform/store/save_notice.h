#pragma once
// Tells the player, in the overlay above every scene (the launcher and both games alike),
// when progress cannot be saved, and once more when it is saved again. A strip along the top
// edge, which takes no input, shows the problem while it lasts ("Progress can't be saved:
// the disk is full") and "Progress saved" for a few seconds after it ends.
#include <functional>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object_handle.h"
#include "platform/store/save_problem.h"

namespace tg {

class Label;
class Image;

// The player's words for a problem; "Progress saved" for None.
std::string saveNoticeText(SaveProblem problem);

class SaveNotice : public BehaviourOf<SaveNotice> {
 public:
  // Asked every frame, in real time; the store's problem().
  std::function<SaveProblem()> problem;
  double savedSeconds = 3;  // how long "Progress saved" stays up

  void onFrame() override;

  // What the strip shows now; "" while it is hidden.
  std::string shownText() const;

 private:
  friend ObjectRef openSaveNotice(std::function<SaveProblem()> problem);
  void show(SaveProblem shownProblem);

  ObjectRef strip_;
  Ref<Image> backdrop_;
  Ref<Label> text_;
  SaveProblem shown_ = SaveProblem::None;
  bool showingSaved_ = false;
  double savedLeft_ = 0;
};

// Puts the notice into the overlay scene, hidden until `problem` answers other than None.
ObjectRef openSaveNotice(std::function<SaveProblem()> problem);

}  // namespace tg
