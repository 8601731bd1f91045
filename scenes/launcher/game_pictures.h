#pragma once
// The launcher's pictures of the games: a still of each game's own scene, drawn by the
// program itself in a short headless run (a throwaway data folder, so the player's saved
// progress is never touched, and a fixed seed). Made when the launcher first asks, in the
// background, and kept for the rest of the process. Game thread only. Where there are no
// child processes (a page) a drawer given with setDrawer makes them instead, a little each
// frame.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/image_data.h"
#include "platform/core/math.h"

namespace tg {

class Image;

// A still being drawn in this process: advanced on every call, a frame's share at a time.
class StillDrawing {
 public:
  virtual ~StillDrawing() = default;
  // True once the still is drawn (or drawing it failed).
  virtual bool advance() = 0;
  // The still once advance() said so; null when drawing it failed.
  virtual Picture picture() const = 0;
};
// Starts drawing `game`'s still at the given size.
using StillDrawer = std::function<std::unique_ptr<StillDrawing>(const std::string& game, int widthPixels,
                                                                int heightPixels)>;

class GamePictures {
 public:
  GamePictures() = delete;
  // The program that draws the stills; while it is empty nothing is drawn (tests, headless
  // runs), and the launcher shows its plain cards.
  static void setProgram(std::string path);
  // Draws the stills in this process instead of the program.
  static void setDrawer(StillDrawer drawer);
  // Starts drawing the still of `game` unless it exists or is being drawn. With a zoom above
  // 1 the scene is drawn that much larger and the picture is the part around `focus`
  // (fractions of the screen from its top left), so a small subject fills the card.
  static void request(const std::string& game, int widthPixels, int heightPixels, float zoom = 1,
                      Vec2 focus = {0.5f, 0.5f});
  // The still once it is drawn; null before that and when drawing it failed.
  static Picture get(const std::string& game);
  // Ends the runs still going and forgets every picture.
  static void reset();
};

// Shows a game's still in `target`: at once when it was drawn before (the launcher opened
// again), else as soon as it is there, fading it in (real time).
class GamePictureView : public BehaviourOf<GamePictureView> {
 public:
  std::string game;
  Ref<Image> target;
  int widthPixels = 420;   // the still's size
  int heightPixels = 560;
  float zoom = 1;
  Vec2 focus{0.5f, 0.5f};
  float fadeSeconds = 0.35f;

  void onFirstFrame() override;
  void onFrame() override;
  void remapReferences(const CopyMap& map) override;
  void requiredLinks(RequiredLinks& links) const override {
    links.holds("game", !game.empty()).fromScene("target", target);
  }

 private:
  bool shown_ = false;
  float alpha_ = 0;
};

}  // namespace tg
