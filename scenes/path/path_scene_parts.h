#pragma once
// Pieces of the path scene, built in code: the skin materials, the screens and panels, and
// the small behaviours of the scene itself (the way back, the layout for the window's shape).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object_handle.h"
#include "platform/core/scene.h"
#include "platform/render/material.h"

namespace tg {

class mapGenerator;
class controls;

inline constexpr int kPathSkinCount = 15;

// The ball materials: the plain one (coloured per skin 0 to 5) and the nine special ones
// for skins 6 to 14, each a pattern made in code under its skin's colour.
MaterialPtr makeStandardSkinMaterial();
std::vector<MaterialPtr> makeSpecialSkinMaterials();

// White pictures for the sound button: a speaker with sound waves (on), with a cross (off).
Picture makeSpeakerIcon();
Picture makeSpeakerOffIcon();

// Shows the on or off picture on its object's image, following the image's alpha (the sound
// switch dims the icon while sound is off).
class PathSoundIconPicture : public BehaviourOf<PathSoundIconPicture> {
 public:
  void onFirstFrame() override { onFrame(); }
  void onFrame() override;

 private:
  bool showingOn_ = true;
};

// On the skins panel's points line: a tap on a skin the points cannot pay for turns the line
// red for a moment, with the denied sound.
class PathPointsFlash : public BehaviourOf<PathPointsFlash> {
 public:
  void deny();
  void onFrame() override;

 private:
  double untilSeconds_ = 0;  // scene real time at which the colour returns; 0: not flashing
  Color normal_{1, 1, 1, 1};
};

// Closes the completion card's gap: while the double-points offer is hidden (after a skip,
// once the points are doubled, while a video is asked for) the card ends below "Play again"
// and the carousel moves up with it. The points line after a skip is in the card's plain
// text colour, not the green of points earned. On an object that is always active, so that
// the first frame of the panel already shows it right.
class PathCompletionCardFit : public BehaviourOf<PathCompletionCardFit> {
 public:
  Ref<mapGenerator> generator;
  ObjectRef card, offer, carousel, pointsLine;
  float offerBand = 200;  // reference pixels of the card's height that hold the offer
  Color skippedColour{0.38f, 0.41f, 0.48f, 1};

  void onFirstFrame() override;
  void onLateFrame() override { apply(); }

 private:
  void apply();
  Vec2 cardPosition_{0, 0}, cardSize_{0, 0}, carouselPosition_{0, 0};
  Color earnedColour_{1, 1, 1, 1};  // the points line's own
  int state_ = -1;  // 0 with the offer, 1 without, plus 2 after a skip; -1 before the first
};

// The play screen: level caption, retry, skins, skip, sound and back controls.
void buildPathHud(Scene& scene, mapGenerator& generator, controls& input);
// The panel shown on completion, named "Completion panel", with next, repeat and the
// double-points offer.
void buildPathCompletionPanel(Scene& scene, mapGenerator& generator);
// The skins panel with its 15 entries, the points line and the bonus-points offer.
void buildPathSkinsPanel(Scene& scene, mapGenerator& generator, const std::vector<MaterialPtr>& specialSkins);

// A reference-pixel button with a caption; `name` names the object.
GameObject& makePathButton(Scene& scene, GameObject& parent, const std::string& name, const std::string& caption,
                           Vec2 anchor, Vec2 position, Vec2 size, Color colour, std::function<void()> onClick,
                           float fontSize = 46);

}  // namespace tg
