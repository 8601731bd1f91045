#pragma once
// Esc in the path game closes the skins panel when it is open, else goes back to the
// launcher.
#include "platform/core/behaviour.h"
#include "platform/core/object_handle.h"

namespace tg {

class PathEscapeKey : public BehaviourOf<PathEscapeKey> {
 public:
  ObjectRef skinsPanel;  // scene
  void onFrame() override;
  void requiredLinks(RequiredLinks& links) const override { links.fromScene("skinsPanel", skinsPanel); }
};

}  // namespace tg
