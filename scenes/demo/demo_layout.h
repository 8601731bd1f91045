#pragma once
// The demo's layout follows the window: in portrait the two panels sit above and below the
// tower; in landscape they stand at either side, at their reference proportions, and the
// camera comes closer so the tower fills the height between them.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object_handle.h"

namespace tg {

class DemoLayout : public BehaviourOf<DemoLayout> {
 public:
  ObjectRef camera;
  ObjectRef topPanel;
  ObjectRef bottomPanel;
  Vec3 lookAt{1, 4.6f, 1};         // where the builder aimed the camera (portrait)
  float landscapeDistance = 17.5f;  // world units from landscapeLookAt to the camera
  Vec3 landscapeLookAt{1, 6.2f, 1};

  void onFirstFrame() override { apply(); }
  void onFrame() override { apply(); }
  void requiredLinks(RequiredLinks& links) const override {
    links.fromScene("camera", camera).fromScene("topPanel", topPanel).fromScene("bottomPanel", bottomPanel);
  }
  void remapReferences(const CopyMap& map) override {
    camera = map.remap(camera);
    topPanel = map.remap(topPanel);
    bottomPanel = map.remap(bottomPanel);
  }

 private:
  void apply();
  int orientation_ = -1;  // 0 portrait, 1 landscape; -1 before the first layout
  struct Place {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 position{0, 0};
  };
  Place topPortrait_, bottomPortrait_;
  Vec3 direction_{0, 0, -1};  // from lookAt towards the camera
  float portraitDistance_ = 26.6f;
};

}  // namespace tg
