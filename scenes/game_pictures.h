#pragma once
// The launcher's pictures of the games: a still of each game's own scene, drawn by the
// program itself in a short headless run (a throwaway data folder, so the player's saved
// progress is never touched, and a fixed seed). Made when the launcher first asks, in the
// background, and kept for the rest of the process. Game thread only.
#include <string>

#include "core/behaviour.h"
#include "core/image_data.h"

namespace tg {

class Image;

class GamePictures {
 public:
  GamePictures() = delete;
  // The program that draws the stills; while it is empty nothing is drawn (tests, headless
  // runs), and the launcher shows its plain cards.
  static void setProgram(std::string path);
  // Starts drawing the still of `game` unless it exists or is being drawn.
  static void request(const std::string& game, int widthPixels, int heightPixels);
  // The still once it is drawn; null before that and when drawing it failed.
  static Picture get(const std::string& game);
  // Ends the runs still going and forgets every picture.
  static void reset();
};

// Shows a game's still in `target` as soon as it is there, fading it in (real time).
class GamePictureView : public BehaviourOf<GamePictureView> {
 public:
  std::string game;
  Ref<Image> target;
  int widthPixels = 420;   // the still's size
  int heightPixels = 560;
  float fadeSeconds = 0.35f;

  void onFirstFrame() override;
  void onFrame() override;
  void remapReferences(const CopyMap& map) override;

 private:
  bool shown_ = false;
  float alpha_ = 0;
};

}  // namespace tg
